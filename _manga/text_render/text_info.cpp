#include "_manga/text_render/text_info.h"

#include "_manga/core/maths.h"
#include "_manga/image/blt.h"
#include "_manga/image/dib1.h"
#include "_manga/image/image_view.h"
#include "_manga/resample/transform_image.h"
#include "_manga/text_render/font_win32.h"
#include "_manga/text_render/text_image_ops.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vask {
namespace {

const double kMaxPixelSize = 5000.0;
const int64_t kMaxTextBox = 20000;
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

// The measured lines and the text box they make.
struct TTextLayout {
    std::vector<TRect> m_lines;
    int32_t m_boxW = 0;
    int32_t m_boxH = 0;
    int32_t m_lineSpacing = 0;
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
    box.h += extraHeight;
    layout.m_boxW = static_cast<int32_t>(std::max<int64_t>(INT32_MIN / 2, std::min(kMaxTextBox, box.w)));
    layout.m_boxH = static_cast<int32_t>(std::max<int64_t>(INT32_MIN / 2, std::min(kMaxTextBox, box.h)));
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

void Rotate(CImage32& dst, double angle, bool antiAlias)
{
    const CImage32 source(dst);
    double w = 0;
    double h = 0;
    GetRotatedBoundsSize(TRect(0, 0, source.m_width, source.m_height), angle, w, h);
    dst.Resize(static_cast<int32_t>(std::ceil(w)), static_cast<int32_t>(std::ceil(h)));
    dst.Fill(TPixel32{0});
    TransformImage<CImage32, CImage32>(dst, source, -angle, 1.0, antiAlias ? 1 : 0, nullptr, 0, 0, dst.m_width,
                                       dst.m_height, source.m_width * 0.5, source.m_height * 0.5, 0, 0);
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
    return std::trunc(std::max(-kMaxPixelSize, std::min(kMaxPixelSize, pixels)));
}

bool CTextInfo::Render32(CImage32& dst, int32_t dpi, int64_t maxPixels) const
{
    int32_t lineSpacing = 0;
    CFontWin32 font(*this, dpi, lineSpacing);
    font.SetColor(0xFF000000u);
    const int32_t margin = ClampEdgeWidth(m_edgePixel[0]) + ClampEdgeWidth(m_edgePixel[1]);
    CImageViewWin32 scratch;
    const TTextLayout layout = LayOut(*this, font, scratch.GetDC(), lineSpacing, 3);

    // The work image holds the box with its margins (the turn of a column
    // layout keeps its pixels), a rotation its bounds: neither may pass
    // maxPixels.
    const bool rotated = std::isfinite(m_rotRad) && m_rotRad != 0.0;
    const int64_t w = int64_t(layout.m_boxW) + 2 * margin;
    const int64_t h = int64_t(layout.m_boxH) + 2 * margin;
    if (PixelCount(w, h) > maxPixels)
        return false;
    if (rotated && w > 0 && h > 0) {
        double rw = 0;
        double rh = 0;
        GetRotatedBoundsSize(TRect(0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)), m_rotRad, rw, rh);
        if (PixelCount(static_cast<int64_t>(std::ceil(rw)), static_cast<int64_t>(std::ceil(rh))) > maxPixels)
            return false;
    }

    // dst serves as the work image: black glyphs over opaque white.
    dst.Resize(layout.m_boxW + 2 * margin, layout.m_boxH + 2 * margin);
    dst.Fill(TPixel32{0xFFFFFFFFu});
    ForEachLine(*this, layout, margin, [&](const WString& line, int32_t x, int32_t y) {
        TRect drawn;
        font.DrawTextToImage(dst, line, x, y, drawn, true);
    });
    if (margin == 0)
        dst.PixelOperation(8, m_color);
    else
        PaintEdges(*this, dst);
    if (m_column)
        RotateRight90(dst, nullptr);
    if (rotated)
        Rotate(dst, m_rotRad, m_antiAlias);
    return true;
}

bool CTextInfo::RenderMask(CImage1& dst, int32_t dpi, int64_t maxPixels) const
{
    int32_t lineSpacing = 0;
    CFontWin32 font(*this, dpi, lineSpacing);
    font.SetColor(0xFFFFFFFFu);
    CDibSection dib;
    dib.Create1(1, 1);
    const TTextLayout layout = LayOut(*this, font, GetDcPainter(dib.GetDC()), lineSpacing, 0);
    if (PixelCount(layout.m_boxW, layout.m_boxH) > maxPixels)
        return false;

    if (dib.Create1(layout.m_boxW, layout.m_boxH)) {
        QPainter* dc = GetDcPainter(dib.GetDC());
        ForEachLine(*this, layout, 0, [&](const WString& line, int32_t x, int32_t y) {
            TRect drawn;
            font.DrawText(dc, line, x, y, drawn, true);
        });
    }
    CImage1 mask;
    dib.ToImage1(mask);
    if (m_column)
        RotateRight90(mask, nullptr);
    // A copy whose spare bits after each row are clear, as the bitmap's are.
    dst.Resize(mask.m_width, mask.m_height);
    dst.Fill(false);
    dst.CopyAt(0, 0, mask);
    return true;
}

int64_t GetTextPixelLimit(int32_t pageWidth, int32_t pageHeight)
{
    return std::max(kTextPixelFloor, kTextPagesLimit * PixelCount(pageWidth, pageHeight));
}

} // namespace vask
