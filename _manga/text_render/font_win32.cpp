/*
 * Measures strings and draws their glyphs with a platform font that is made and freed within each
 * DrawText call. BeginDraw makes and selects the font, DrawText walks the characters with a pen
 * position, and EndDraw restores the painter. The image methods measure on a scratch view first,
 * then draw on a white view and convert or copy its pixels. Colour travels through m_spec, so the
 * methods that need plain coverage set it to black while drawing and put it back afterwards.
 */
#include "_manga/text_render/font_win32.h"

#include "_manga/image/image_view.h"
#include "_manga/text_render/text_info.h"

#include <QPainter>
#include <QPaintDevice>

#include <algorithm>

namespace vask {
namespace {

// Pen positions beyond this distance from 0 end a string: no image holds
// them, and the sums stay far from the integer range.
const int64_t kMaxPenPosition = int64_t(1) << 28;

// The code point starting at unit i (a pair is one character, a lone
// surrogate stands for itself); i moves past it.
char32_t NextCodePoint(const WString& s, size_t& i)
{
    const char32_t c = s[i++];
    // The size test comes before s[i] is read, so a high surrogate at the end of the string is
    // returned as it is. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (s[i++] - 0xDC00);
    return c;
}

// Whether a cell lies at least partly inside the painter's device.
bool CellMayShow(QPainter* dc, int64_t x, int32_t y, int32_t w, int32_t h)
{
    const QPaintDevice* device = dc->device();
    // Under scaling or rotation the offset test below would not hold, so such cells count as
    // visible, as they do when no device gives a size.
    if (device == nullptr || dc->deviceTransform().type() > QTransform::TxTranslate)
        return true;
    const double dx = dc->deviceTransform().dx();
    const double dy = dc->deviceTransform().dy();
    // A cell 10 wide ending at 0 (x = -10, no offset) is skipped; at x = -9 one column still
    // shows.
    return x + dx < device->width() && x + dx + w > 0 && y + dy < device->height() && y + dy + h > 0;
}

// Spacing and colour are not passed on: DrawText adds the spacing to the pen, and BeginDraw hands
// the colour to the painter.
TLogFont LogFontOf(const TFontSpec& spec)
{
    TLogFont desc;
    desc.m_height = spec.m_height;
    desc.m_bold = spec.m_bold;
    desc.m_italic = spec.m_italic;
    desc.m_underline = spec.m_underline;
    desc.m_strikeOut = spec.m_strikeOut;
    desc.m_antiAlias = spec.m_antiAlias;
    desc.m_charSet = spec.m_charSet;
    desc.m_faceName = spec.m_faceName;
    return desc;
}

} // namespace

bool TFontSpec::operator==(const TFontSpec& other) const
{
    return m_source == other.m_source && m_faceName == other.m_faceName && m_charSet == other.m_charSet &&
           m_height == other.m_height && m_spacing == other.m_spacing && m_bold == other.m_bold &&
           m_italic == other.m_italic && m_underline == other.m_underline && m_strikeOut == other.m_strikeOut &&
           m_color == other.m_color && m_antiAlias == other.m_antiAlias;
}

CFontWin32::CFontWin32(const CTextInfo& text, int32_t dpi, int32_t& lineSpacing)
{
    m_spec.m_faceName = text.m_fontName;
    m_spec.m_charSet = text.m_charSet;
    m_spec.m_bold = text.m_bold;
    m_spec.m_italic = text.m_italic;
    m_spec.m_strikeOut = text.m_strike;
    m_spec.m_underline = text.m_under;
    m_spec.m_antiAlias = text.m_antiAlias;
    // ToPixel truncates and limits its result to 2^28 either way, so these casts stay in range.
    m_spec.m_height = static_cast<int32_t>(text.ToPixel(text.m_charSize, dpi));
    m_spec.m_spacing = static_cast<int32_t>(text.ToPixel(text.m_charMargin, dpi));
    lineSpacing = static_cast<int32_t>(text.ToPixel(text.m_lineMargin, dpi));
}

CFontWin32::~CFontWin32()
{
    DeleteFontHandle(m_font);
}

void CFontWin32::BeginDraw(QPainter* dc)
{
    // A stock source wins over the face name. Any other source with an empty name makes no font
    // here, and DrawText then takes the painter's.
    if (m_spec.m_source == FONT_SOURCE_DEFAULT_GUI || m_spec.m_source == FONT_SOURCE_SYSTEM) {
        DeleteFontHandle(m_font);
        m_font = CreateStockFontHandle(m_spec.m_source == FONT_SOURCE_SYSTEM ? STOCK_FONT_SYSTEM
                                                                              : STOCK_FONT_DEFAULT_GUI);
    } else if (!m_spec.m_faceName.empty()) {
        DeleteFontHandle(m_font);
        m_font = CreateFontHandle(LogFontOf(m_spec));
    }
    if (dc == nullptr)
        return;
    // EndDraw restores m_oldFont only if the flag says that one was saved here.
    if (m_font != nullptr) {
        m_oldFont = SelectFontHandle(dc, *m_font);
        m_hasOldFont = true;
    }
    m_oldBkMode = SetTransparentBackground(dc);
    SetTextColour(dc, m_spec.m_color & 0xFFFFFFu);
}

void CFontWin32::EndDraw(QPainter* dc)
{
    // The painter gets its old font back before the selected one is freed. Clearing m_font keeps
    // the destructor from freeing it again.
    if (m_hasOldFont && dc != nullptr)
        RestorePainterFont(dc, m_oldFont);
    m_hasOldFont = false;
    DeleteFontHandle(m_font);
    m_font = nullptr;
    if (dc != nullptr)
        RestoreBackgroundMode(dc, m_oldBkMode);
}

void CFontWin32::DrawText(QPainter* dc, const WString& s, int32_t x, int32_t y, TRect& out, bool draw)
{
    out.Clear();
    BeginDraw(dc);
    // Made just when BeginDraw left no font. EndDraw does not know this handle, so it is freed
    // separately below.
    CFontHandle* own = m_font == nullptr ? CreateFontHandleFromPainter(dc) : nullptr;
    const CFontHandle* font = m_font != nullptr ? m_font : own;
    const int32_t height = font != nullptr ? GetFontTextMetric(*font).m_height : 0;
    // Kept in 64 bits so that the advance added after the range check cannot overflow.
    int64_t pen = x;
    for (size_t i = 0; i < s.size() && pen > -kMaxPenPosition && pen < kMaxPenPosition;) {
        const char32_t c = NextCodePoint(s, i);
        int32_t width = 0;
        if (font != nullptr)
            GetCharCellWidth(*font, c, width);
        if (draw && font != nullptr && dc != nullptr && CellMayShow(dc, pen, y, width, height))
            DrawCharCell(dc, *font, c, static_cast<int32_t>(pen), y, width);
        const int32_t advance = m_spec.m_spacing + width;
        // With negative spacing the box keeps the full cell: width 10 and spacing -2 move the pen
        // by 8, yet the last character still counts 10.
        out.Include(TRect(static_cast<int32_t>(pen), y, m_spec.m_spacing >= 0 ? advance : width, height));
        pen += advance;
    }
    if (s.empty())
        out = TRect(x, y, 1, height);
    DeleteFontHandle(own);
    EndDraw(dc);
}

void CFontWin32::DrawTextToView(CImageViewWin32& view, const WString& s, int32_t x, int32_t y, TRect& out,
                                bool draw)
{
    DrawText(view.GetDC(), s, x, y, out, draw);
}

TRect CFontWin32::Measure(const WString& s, int32_t x, int32_t y)
{
    CImageViewWin32 scratch;
    TRect box;
    DrawTextToView(scratch, s, x, y, box, false);
    return box;
}

// Only the size of area is used; x and y are relative to the view, not to the target image.
void CFontWin32::DrawOnWhite(CImageViewWin32& view, const WString& s, const TRect& area, int32_t x, int32_t y)
{
    view.Resize(area.w, area.h);
    view.Fill(TPixel32{0xFFFFFFFFu});
    TRect drawn;
    DrawTextToView(view, s, x, y, drawn, true);
}

void CFontWin32::DrawTextToImage(CImage32& img, const WString& s, int32_t x, int32_t y, TRect& out, bool draw)
{
    out = Measure(s, x, y);
    if (!draw)
        return;
    // Only the part of the string's image that lands inside img is made.
    const int32_t extra = m_spec.m_italic ? m_spec.m_height / 2 : 0;
    // The italic room is added in 64 bits and capped at 2^30, so the cast cannot overflow.
    const TRect whole(out.x, out.y, static_cast<int32_t>(std::min<int64_t>(int64_t(1) << 30, int64_t(extra) + out.w)), out.h);
    TRect area;
    area.SetIntersect(whole, TRect(0, 0, img.m_width, img.m_height));
    if (area.w <= 0 || area.h <= 0)
        return;
    CImageViewWin32 view;
    const uint32_t color = m_spec.m_color;
    // Black on white makes the darkness of a pixel its coverage, whatever the text colour is.
    m_spec.m_color = 0xFF000000u;
    // An upright string's box 20 wide at x = -5 on a wider image gives an area at 0 of width 15;
    // the string is drawn at -5, which cuts its first 5 columns.
    DrawOnWhite(view, s, area, out.x - area.x, out.y - area.y);
    m_spec.m_color = color;
    view.PixelOperation(8, color);
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = 255;
    img.BltAll(ctx, area.x, area.y, view);
}

void CFontWin32::DrawTextOpaque(CImage32& img, const WString& s)
{
    const TRect box = Measure(s, 0, 0);
    CImageViewWin32 view;
    DrawOnWhite(view, s, box, 0, 0);
    view.PixelOperation(1, 0xFF000000u);
    img.Copy(view);
}

void CFontWin32::DrawTextToMask8(CImage8& img, const WString& s)
{
    const uint32_t color = m_spec.m_color;
    m_spec.m_color = 0xFF000000u;
    const TRect box = Measure(s, 0, 0);
    CImageViewWin32 view;
    DrawOnWhite(view, s, box, 0, 0);
    m_spec.m_color = color;
    img.Resize(view.m_width, view.m_height);
    // Only the red channel is read: white gives 0, black 255, and 0xFF404040 gives 255 - 64 = 191.
    for (int32_t y = 0; y < view.m_height; ++y)
        for (int32_t x = 0; x < view.m_width; ++x)
            img.SetPixelUnchecked(x, y, TPixel8{static_cast<uint8_t>(255 - ((view.GetPixelUnchecked(x, y).m_v >> 16) & 0xFF))});
}

} // namespace vask
