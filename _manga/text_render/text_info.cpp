#include "_manga/text_render/text_info.h"

#include "_manga/core/maths.h"
#include "_manga/image/blt.h"
#include "_manga/image/dib1.h"
#include "_manga/image/image_view.h"
#include "_manga/image/tile_memory.h"
#include "_manga/resample/transform_image.h"
#include "_manga/text_render/font_win32.h"
#include "_manga/text_render/text_image_ops.h"
#include "platform/memory_available.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vask {
namespace {

// No pen position reaches beyond this (CFontWin32::DrawText).
const double kMaxPixelValue = double(1 << 28);
// The rows the coloured render adds below the lines.
const int32_t kColourExtraRows = 3;
static_assert(kMaxTextCharPixels + kColourExtraRows <= kMaxTextBoxPixels, "a line of the largest cell fits the box");
static_assert(kMaxTextCharPixels <= kMaxFontHeight, "the font layer makes the largest cell");
const int32_t kMaxEdgeWidth = 5000;
// A text may draw this many pixels on any page, and as many as this many pages.
const int64_t kTextPixelFloor = int64_t{1} << 23;
const int64_t kTextPagesLimit = 16;

// The pixels of a w x h image, 0 for an empty or negative side.
int64_t PixelCount(int64_t w, int64_t h)
{
    return w > 0 && h > 0 ? w * h : 0;
}

// A rectangle in 64 bits with the union rule of TRect::Include (an all-zero
// rectangle adds nothing; an all-zero union becomes the other one).
struct TBox64 {
    int64_t x = 0;
    int64_t y = 0;
    int64_t w = 0;
    int64_t h = 0;

    bool IsEmpty() const { return x == 0 && y == 0 && w == 0 && h == 0; }
    void Include(const TBox64& r)
    {
        if (r.IsEmpty())
            return;
        if (IsEmpty()) {
            *this = r;
            return;
        }
        if (r.x < x) {
            w += x - r.x;
            x = r.x;
        }
        if (r.y < y) {
            h += y - r.y;
            y = r.y;
        }
        w = std::max(w, r.x + r.w - x);
        h = std::max(h, r.y + r.h - y);
    }
};

// The measured lines and the text box they make (limited to the
// 20000-pixel box), with the box the lines need.
struct TTextLayout {
    std::vector<TRect> m_lines;
    int32_t m_boxW = 0;
    int32_t m_boxH = 0;
    int32_t m_lineSpacing = 0;
    int64_t m_neededW = 0;
    int64_t m_neededH = 0;

    bool Fits() const { return m_neededW <= kMaxTextBoxPixels && m_neededH <= kMaxTextBoxPixels; }
};

int32_t ClampEdgeWidth(int32_t width)
{
    return std::max(0, std::min(kMaxEdgeWidth, width));
}

// Measures every line in the painter and builds the box; the render adds
// extraHeight to its height before the 20000-pixel limit.
TTextLayout LayOut(const CTextInfo& text, CFontWin32& font, QPainter* dc, int32_t lineSpacing, int32_t extraHeight)
{
    TTextLayout layout;
    layout.m_lineSpacing = lineSpacing;
    TBox64 box;
    int64_t y = 0;
    for (const WString& line : text.m_lines) {
        TRect r;
        font.DrawText(dc, line, 0, 0, r, false);
        layout.m_lines.push_back(r);
        TBox64 row;
        row.y = y;
        row.w = r.w;
        row.h = int64_t(r.h) + lineSpacing;
        box.Include(row);
        y += int64_t(r.h) + lineSpacing;
    }
    if (text.m_italic)
        box.w += font.GetHeight() / 2;
    if (lineSpacing < 0)
        box.h -= int64_t(lineSpacing) * static_cast<int64_t>(text.m_lines.size());
    layout.m_neededW = box.w;
    layout.m_neededH = box.h;
    box.h += extraHeight;
    layout.m_boxW = static_cast<int32_t>(std::max<int64_t>(INT32_MIN / 2, std::min<int64_t>(kMaxTextBoxPixels, box.w)));
    layout.m_boxH = static_cast<int32_t>(std::max<int64_t>(INT32_MIN / 2, std::min<int64_t>(kMaxTextBoxPixels, box.h)));
    return layout;
}

// Draws every line through draw(line, x, y) at its place with the margin.
template <class TDraw>
void ForEachLine(const CTextInfo& text, const TTextLayout& layout, int32_t margin, TDraw draw)
{
    int64_t y = margin;
    for (size_t i = 0; i < text.m_lines.size(); ++i) {
        if (y > INT32_MAX / 2 || y < INT32_MIN / 2)
            return;
        draw(text.m_lines[i], margin + GetLineAlignOffset(text.m_align, layout.m_boxW, layout.m_lines[i].w),
             static_cast<int32_t>(y));
        y += int64_t(layout.m_lines[i].h) + layout.m_lineSpacing;
    }
}

// 255 - luminance of every pixel.
void CoverageOf(const CImage32& work, CImage8& mask)
{
    mask.Resize(work.m_width, work.m_height);
    for (int32_t y = 0; y < work.m_height; ++y)
        for (int32_t x = 0; x < work.m_width; ++x)
            mask.SetPixelUnchecked(
                x, y, TPixel8{static_cast<uint8_t>(255 - GetLuminance(work.GetPixelUnchecked(x, y)))});
}

void PaintMask(CImage32& dst, const CImage8& mask, uint32_t color)
{
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = 255;
    ctx.m_color = TPixel32{color};
    BltWhole<CImage32, CImage8>(ctx, dst, 0, 0, mask);
}

// The drawn text (black on white) becomes its glyph coverage surrounded by
// the edges: outer, inner, then the text.
void PaintEdges(const CTextInfo& text, CImage32& dst)
{
    const int32_t inner = ClampEdgeWidth(text.m_edgePixel[0]);
    const int32_t outer = ClampEdgeWidth(text.m_edgePixel[1]);
    CImage8 mask;
    CoverageOf(dst, mask);
    dst.Fill(TPixel32{0});
    if (outer > 0) {
        CImage8 widened(mask);
        WidenAlpha8(widened, inner + outer);
        PaintMask(dst, widened, text.m_edgeColor[1]);
    }
    if (inner > 0) {
        CImage8 widened(mask);
        WidenAlpha8(widened, inner);
        PaintMask(dst, widened, text.m_edgeColor[0]);
    }
    PaintMask(dst, mask, text.m_color);
}

} // namespace

int32_t GetLineAlignOffset(int32_t align, int32_t boxW, int32_t lineW)
{
    if (align == 1)
        return boxW / 2 - lineW / 2;
    if (align == 2)
        return boxW - lineW;
    return 0;
}

void CTextInfo::SwapEdges()
{
    std::swap(m_edgeColor[0], m_edgeColor[1]);
    std::swap(m_edgePixel[0], m_edgePixel[1]);
}

double CTextInfo::ToPixel(double value, int32_t dpi) const
{
    if (!std::isfinite(value))
        return 0;
    const double pixels = m_unit == 0 ? InchToPixel(value / 72.0, dpi) : value;
    return std::trunc(std::max(-kMaxPixelValue, std::min(kMaxPixelValue, pixels)));
}

namespace {

// Whether a character size of so many pixels (ToPixel) may make a cell a
// text is drawn at; an em height (below 0) also needs its measured cell
// within the limit (IsCellDrawable).
bool IsCharPixelsDrawable(double pixels)
{
    return pixels >= -kMaxTextCharPixels && pixels <= kMaxTextCharPixels;
}

bool IsCellDrawable(int32_t cellHeight)
{
    return cellHeight <= kMaxTextCharPixels;
}

// The lines measured as the coloured render lays them out, without its rows.
TTextLayout MeasureLines(const CTextInfo& text, int32_t dpi)
{
    int32_t lineSpacing = 0;
    CFontWin32 font(text, dpi, lineSpacing);
    CImageViewWin32 scratch;
    return LayOut(text, font, scratch.GetDC(), lineSpacing, 0);
}

// Whether the character size at dpi makes a cell a text is drawn at.
bool IsCellSizeDrawable(const CTextInfo& text, int32_t dpi)
{
    const double pixels = text.ToPixel(text.m_charSize, dpi);
    if (!IsCharPixelsDrawable(pixels))
        return false;
    if (pixels >= 0)
        return true;
    int32_t lineSpacing = 0;
    CFontWin32 font(text, dpi, lineSpacing);
    CImageViewWin32 scratch;
    TRect cell;
    font.DrawText(scratch.GetDC(), WString(), 0, 0, cell, false);
    return IsCellDrawable(cell.h);
}

} // namespace

TTextSizeRefusal CTextInfo::GetSizeRefusal(const WString& name, int32_t dpi) const
{
    TTextSizeRefusal refusal;
    refusal.m_name = name;
    refusal.m_size = m_charSize;
    refusal.m_unit = m_unit;
    refusal.m_pixels = ToPixel(m_charSize, dpi);
    refusal.m_dpi = dpi;
    if (IsCellSizeDrawable(*this, dpi)) {
        const TTextLayout layout = MeasureLines(*this, dpi);
        refusal.m_boxWidth = layout.m_neededW;
        refusal.m_boxHeight = layout.m_neededH;
    }
    return refusal;
}

bool CTextInfo::IsSizeDrawable(int32_t dpi) const
{
    return IsCellSizeDrawable(*this, dpi) && MeasureLines(*this, dpi).Fits();
}

namespace {

// The sizes of one text's images: the work image the lines are drawn in
// (the box with its edge margins), the same turned upright for a column
// layout, and the finished image after the rotation.
struct TTextFrame {
    int32_t m_margin = 0;
    int32_t m_workW = 0;
    int32_t m_workH = 0;
    int32_t m_uprightW = 0;
    int32_t m_uprightH = 0;
    int32_t m_finalW = 0;
    int32_t m_finalH = 0;
    bool m_rotated = false;
};

// The fonts and measured lines of one render of a text, with the sizes of
// its images; draws any part of the finished image.
class CTextPainter {
public:
    // A size that is not drawn (CTextInfo::IsSizeDrawable) leaves every
    // image empty, unmeasured.
    CTextPainter(const CTextInfo& text, int32_t dpi, bool mask)
        : m_text(text), m_font(text, dpi, m_lineSpacing), m_mask(mask),
          m_drawable(IsCharPixelsDrawable(text.ToPixel(text.m_charSize, dpi)))
    {
        if (!m_drawable)
            return;
        if (mask) {
            m_font.SetColor(0xFFFFFFFFu);
            m_dib.Create1(1, 1);
            m_layout = LayOut(text, m_font, GetDcPainter(m_dib.GetDC()), m_lineSpacing, 0);
        } else {
            m_font.SetColor(0xFF000000u);
            m_frame.m_margin = ClampEdgeWidth(text.m_edgePixel[0]) + ClampEdgeWidth(text.m_edgePixel[1]);
            CImageViewWin32 scratch;
            m_layout = LayOut(text, m_font, scratch.GetDC(), m_lineSpacing, kColourExtraRows);
            m_frame.m_rotated = std::isfinite(text.m_rotRad) && text.m_rotRad != 0.0;
        }
        // Every line is as tall as the font's cell; lines beyond the box
        // would be cut at its edge.
        if ((!m_layout.m_lines.empty() && !IsCellDrawable(m_layout.m_lines[0].h)) || !m_layout.Fits()) {
            m_drawable = false;
            m_layout = TTextLayout();
            m_frame = TTextFrame();
            return;
        }
        TTextFrame& f = m_frame;
        f.m_workW = ClampSide(int64_t(m_layout.m_boxW) + 2 * f.m_margin);
        f.m_workH = ClampSide(int64_t(m_layout.m_boxH) + 2 * f.m_margin);
        f.m_uprightW = text.m_column ? f.m_workH : f.m_workW;
        f.m_uprightH = text.m_column ? f.m_workW : f.m_workH;
        f.m_finalW = f.m_uprightW;
        f.m_finalH = f.m_uprightH;
        if (f.m_rotated && f.m_uprightW > 0 && f.m_uprightH > 0) {
            double rw = 0;
            double rh = 0;
            GetRotatedBoundsSize(TRect(0, 0, f.m_uprightW, f.m_uprightH), text.m_rotRad, rw, rh);
            f.m_finalW = ClampSide(static_cast<int64_t>(std::ceil(rw)));
            f.m_finalH = ClampSide(static_cast<int64_t>(std::ceil(rh)));
        }
    }

    bool IsDrawable() const { return m_drawable; }
    const TTextFrame& GetFrame() const { return m_frame; }

    // The pixels the work images of a render of part hold at most.
    int64_t GetWorkPixels(const TRect& part) const
    {
        if (m_mask)
            return PixelCount(part.w, part.h);
        const TRect upright = m_frame.m_rotated ? SourceOfRotated(part) : part;
        const TRect work = Widened(ToWorkRect(upright));
        return std::max(PixelCount(part.w, part.h), PixelCount(work.w, work.h));
    }

    // dst becomes the part of the finished coloured image.
    void Render32(CImage32& dst, const TRect& part)
    {
        if (!m_frame.m_rotated) {
            RenderUpright(dst, part);
            return;
        }
        const TRect source = SourceOfRotated(part);
        CImage32 upright(0, 0);
        RenderUpright(upright, source);
        dst.Resize(part.w, part.h);
        dst.Fill(TPixel32{0});
        if (source.w <= 0 || source.h <= 0)
            return;
        // The samples of the whole rotation at the part's pixels: its
        // centre moved by the part's place, the source by the piece's.
        const double offsetX = part.x - m_frame.m_finalW / 2 + part.w / 2;
        const double offsetY = part.y - m_frame.m_finalH / 2 + part.h / 2;
        TransformImage<CImage32, CImage32>(dst, upright, -m_text.m_rotRad, 1.0, m_text.m_antiAlias ? 1 : 0,
                                           nullptr, 0, 0, dst.m_width, dst.m_height,
                                           m_frame.m_uprightW * 0.5 - source.x, m_frame.m_uprightH * 0.5 - source.y,
                                           offsetX, offsetY);
    }

    // dst becomes the part of the glyph mask.
    void RenderMask(CImage1& dst, const TRect& part)
    {
        const TRect work = ToWorkRect(part);
        // A bitmap that cannot be made leaves the 1 x 1 one of the measure.
        if (work.w > 0 && work.h > 0 && m_dib.Create1(work.w, work.h)) {
            QPainter* dc = GetDcPainter(m_dib.GetDC());
            ForVisibleLines(work, 0, [&](const WString& line, int32_t x, int32_t y) {
                TRect drawn;
                m_font.DrawText(dc, line, x, y, drawn, true);
            });
        }
        CImage1 mask;
        m_dib.ToImage1(mask);
        if (m_text.m_column)
            RotateRight90(mask, nullptr);
        // A copy whose spare bits after each row are clear, as the bitmap's are.
        dst.Resize(mask.m_width, mask.m_height);
        dst.Fill(false);
        dst.CopyAt(0, 0, mask);
    }

private:
    static int32_t ClampSide(int64_t side) { return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(INT32_MAX / 2, side))); }

    // The rectangle of the work image that turns into part of the upright
    // image (the column layout's quarter turn clockwise).
    TRect ToWorkRect(const TRect& part) const
    {
        if (!m_text.m_column)
            return part;
        return TRect(part.y, m_frame.m_workH - part.x - part.w, part.h, part.w);
    }

    // rect with the reach of the edges on every side, within the work image.
    TRect Widened(const TRect& rect) const
    {
        const int32_t m = m_frame.m_margin;
        if (m == 0 || rect.w <= 0 || rect.h <= 0)
            return rect;
        const int32_t x0 = std::max(0, rect.x - m);
        const int32_t y0 = std::max(0, rect.y - m);
        const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(m_frame.m_workW, int64_t(rect.x) + rect.w + m));
        const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(m_frame.m_workH, int64_t(rect.y) + rect.h + m));
        return TRect(x0, y0, x1 - x0, y1 - y0);
    }

    // The upright pixels the rotation samples for part (the corners mapped
    // back, two pixels more for the filter), within the upright image.
    TRect SourceOfRotated(const TRect& part) const
    {
        const double c = std::cos(-m_text.m_rotRad);
        const double s = std::sin(-m_text.m_rotRad);
        double u0 = INFINITY;
        double v0 = INFINITY;
        double u1 = -INFINITY;
        double v1 = -INFINITY;
        for (int32_t corner = 0; corner < 4; ++corner) {
            const double dx = (corner & 1 ? double(part.x) + part.w : part.x) - m_frame.m_finalW / 2;
            const double dy = (corner & 2 ? double(part.y) + part.h : part.y) - m_frame.m_finalH / 2;
            const double u = m_frame.m_uprightW * 0.5 + 0.5 + c * dx - s * dy;
            const double v = m_frame.m_uprightH * 0.5 + 0.5 + s * dx + c * dy;
            u0 = std::min(u0, u);
            v0 = std::min(v0, v);
            u1 = std::max(u1, u);
            v1 = std::max(v1, v);
        }
        const int64_t x0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(u0)) - 2);
        const int64_t y0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(v0)) - 2);
        const int64_t x1 = std::min<int64_t>(m_frame.m_uprightW, static_cast<int64_t>(std::ceil(u1)) + 2);
        const int64_t y1 = std::min<int64_t>(m_frame.m_uprightH, static_cast<int64_t>(std::ceil(v1)) + 2);
        if (x1 <= x0 || y1 <= y0)
            return TRect();
        return TRect(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                     static_cast<int32_t>(y1 - y0));
    }

    // dst becomes the part of the upright image: the glyphs in the colour
    // inside the edges.
    void RenderUpright(CImage32& dst, const TRect& part)
    {
        const TRect work = ToWorkRect(part);
        const TRect drawn = Widened(work);
        dst.Resize(std::max(0, drawn.w), std::max(0, drawn.h));
        // dst serves as the work image: black glyphs over opaque white.
        dst.Fill(TPixel32{0xFFFFFFFFu});
        ForVisibleLines(drawn, m_frame.m_margin, [&](const WString& line, int32_t x, int32_t y) {
            TRect box;
            m_font.DrawTextToImage(dst, line, x, y, box, true);
        });
        if (m_frame.m_margin == 0) {
            dst.PixelOperation(8, m_text.m_color);
        } else {
            PaintEdges(m_text, dst);
            if (!(drawn == work)) {
                const CImage32 widened(dst);
                dst.Resize(work.w, work.h);
                dst.CopyRectTo(0, 0, widened, work.x - drawn.x, work.y - drawn.y, work.w, work.h);
            }
        }
        if (m_text.m_column)
            RotateRight90(dst, nullptr);
    }

    // draw(line, x, y) for every line that may show in the rectangle of
    // the work image, at its place relative to the rectangle.
    template <class TDraw>
    void ForVisibleLines(const TRect& area, int32_t margin, TDraw draw) const
    {
        size_t i = 0;
        ForEachLine(m_text, m_layout, margin, [&](const WString& line, int32_t x, int32_t y) {
            // A glyph may reach a line's height beyond its own row.
            const int64_t reach = std::abs(int64_t(m_layout.m_lines[i].h)) + std::abs(int64_t(m_lineSpacing));
            ++i;
            if (int64_t(y) + 2 * reach < area.y || int64_t(y) - reach > int64_t(area.y) + area.h)
                return;
            draw(line, x - area.x, y - area.y);
        });
    }

    const CTextInfo& m_text;
    int32_t m_lineSpacing = 0;
    CFontWin32 m_font;
    bool m_mask;
    bool m_drawable;
    CDibSection m_dib;
    TTextLayout m_layout;
    TTextFrame m_frame;
};

// Parts of a large text are drawn in squares of this side, so that the
// reduction levels of the bitmap see whole blocks and the tiles are whole.
const int32_t kPartStep = 512;

// [a, b) widened to multiples of the step, within [0, size).
void AlignSpan(int64_t& a, int64_t& b, int64_t size)
{
    a = std::max<int64_t>(0, a - ((a % kPartStep) + kPartStep) % kPartStep);
    b = std::min<int64_t>(size, b + (kPartStep - ((b % kPartStep) + kPartStep) % kPartStep) % kPartStep);
}

// The part of the painter's image RenderTiles draws for the page: all of it
// within maxPixels, else the part the page touches.
TRect GetRenderPart(const CTextPainter& painter, const TRect& page, int64_t maxPixels)
{
    const TTextFrame& f = painter.GetFrame();
    const TRect whole(0, 0, f.m_finalW, f.m_finalH);
    return PixelCount(f.m_finalW, f.m_finalH) <= maxPixels ? whole : GetTextPagePart(page, f.m_finalW, f.m_finalH);
}

// dst becomes the painter's finished image at its full size: all of it
// within maxPixels, else only the part the page touches (render(flat,
// part) draws a part), the rest transparent.
template <class TTile, class TFlat, class TRender>
bool RenderTiles(CTextPainter& painter, TTile& dst, const TRect& page, int64_t maxPixels, TRect& drawn,
                 TRender render)
{
    const TTextFrame& f = painter.GetFrame();
    const TRect whole(0, 0, f.m_finalW, f.m_finalH);
    const TRect part = GetRenderPart(painter, page, maxPixels);
    if (!painter.IsDrawable() || painter.GetWorkPixels(part) > maxPixels)
        return false;
    TFlat flat;
    // The whole image is rendered as the flat render makes it, also when it is empty.
    if (part == whole || (part.w > 0 && part.h > 0))
        render(flat, part);
    if (part == whole) {
        dst.CopyFromImage(flat);
        drawn = TRect(0, 0, dst.m_width, dst.m_height);
    } else {
        dst.Resize(f.m_finalW, f.m_finalH);
        const TTile tiles(flat);
        dst.PasteTilesAt(part.x, part.y, tiles);
        drawn = part;
    }
    dst.Optimize();
    return true;
}

// The squares a whole image is drawn in: the flat work of one is 4 MB, and
// the upright pixels a turned one samples stay within the work limit of
// the smallest page.
const int32_t kWholeStep = 2 * kPartStep;

} // namespace

bool CTextInfo::Render32(CImage32& dst, int32_t dpi) const
{
    CTextPainter painter(*this, dpi, false);
    if (!painter.IsDrawable()) {
        dst.Resize(1, 1);
        dst.Fill(TPixel32{0});
        return false;
    }
    const TTextFrame& f = painter.GetFrame();
    painter.Render32(dst, TRect(0, 0, f.m_finalW, f.m_finalH));
    return true;
}

bool CTextInfo::RenderMask(CImage1& dst, int32_t dpi) const
{
    CTextPainter painter(*this, dpi, true);
    if (!painter.IsDrawable()) {
        dst.Resize(1, 1);
        dst.Fill(false);
        return false;
    }
    const TTextFrame& f = painter.GetFrame();
    painter.RenderMask(dst, TRect(0, 0, f.m_finalW, f.m_finalH));
    return true;
}

bool CTextInfo::Render32(CImageTile32& dst, int32_t dpi, const TRect& page, int64_t maxPixels, TRect& drawn) const
{
    CTextPainter painter(*this, dpi, false);
    return RenderTiles<CImageTile32, CImage32>(painter, dst, page, maxPixels, drawn,
                                               [&](CImage32& flat, const TRect& part) { painter.Render32(flat, part); });
}

bool CTextInfo::CanRender32(int32_t dpi, const TRect& page, int64_t maxPixels) const
{
    const CTextPainter painter(*this, dpi, false);
    return painter.IsDrawable() && painter.GetWorkPixels(GetRenderPart(painter, page, maxPixels)) <= maxPixels;
}

bool CTextInfo::RenderMask(CImageTile1& dst, int32_t dpi, const TRect& page, int64_t maxPixels, TRect& drawn) const
{
    CTextPainter painter(*this, dpi, true);
    return RenderTiles<CImageTile1, CImage1>(painter, dst, page, maxPixels, drawn,
                                             [&](CImage1& flat, const TRect& part) { painter.RenderMask(flat, part); });
}

bool CTextInfo::Render32Whole(CImageTile32& dst, int32_t dpi, int64_t maxPixels, uint64_t maxBytes) const
{
    CTextPainter painter(*this, dpi, false);
    const TTextFrame& f = painter.GetFrame();
    if (!painter.IsDrawable()) {
        dst.Clear();
        return false;
    }
    if (!dst.Resize(f.m_finalW, f.m_finalH))
        return false;
    // Over the empty image the OR is a copy that makes no tile for no ink.
    const TPaintContext32 copy(PAINT_OR);
    uint64_t held = 0;
    for (int32_t y = 0; y < dst.m_height; y += kWholeStep) {
        for (int32_t x = 0; x < dst.m_width; x += kWholeStep) {
            const TRect part(x, y, std::min(kWholeStep, dst.m_width - x), std::min(kWholeStep, dst.m_height - y));
            if (painter.GetWorkPixels(part) > maxPixels) {
                dst.Clear();
                return false;
            }
            CImage32 flat;
            painter.Render32(flat, part);
            // Only the tiles that hold ink are made.
            const CImageTile32 square(flat);
            held += GetTileMemory(square);
            const bool made = flat.m_pixels != nullptr && square.m_width == part.w && square.m_height == part.h;
            if (!made || held > maxBytes || !dst.BltAll(copy, x, y, square)) {
                dst.Clear();
                return false;
            }
        }
    }
    return true;
}

uint64_t GetWholeTextBudget()
{
    TMemoryStatus status;
    return GetMemoryStatus(status) ? status.m_availPhys / 2 : 0;
}

int64_t GetTextPixelLimit(int32_t pageWidth, int32_t pageHeight)
{
    return std::max(kTextPixelFloor, kTextPagesLimit * PixelCount(pageWidth, pageHeight));
}

TRect GetTextPagePart(const TRect& page, int32_t width, int32_t height)
{
    int64_t x0 = std::max<int64_t>(0, page.x);
    int64_t y0 = std::max<int64_t>(0, page.y);
    int64_t x1 = std::min<int64_t>(width, int64_t(page.x) + std::max(0, page.w));
    int64_t y1 = std::min<int64_t>(height, int64_t(page.y) + std::max(0, page.h));
    if (x1 <= x0 || y1 <= y0)
        return TRect();
    AlignSpan(x0, x1, width);
    AlignSpan(y0, y1, height);
    return TRect(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                 static_cast<int32_t>(y1 - y0));
}

bool IsTextPartEnough(const TRect& drawn, const TRect& page, int32_t width, int32_t height)
{
    if (drawn.EqualsSize(width, height))
        return true;
    const TRect needed = GetTextPagePart(page, width, height);
    return needed.IsEmpty() || (!drawn.IsEmpty() && drawn.ContainsRect(needed));
}

} // namespace vask
