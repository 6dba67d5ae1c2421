// The parameter record of one text: its lines, font face and character set,
// style flags, size, spacing, alignment, vertical layout, rotation,
// anti-aliasing, colour and two coloured edges. Text layers, text objects,
// the text dialog and the project file share it. It turns itself into a
// coloured 32-bit image (Render32) or a 1-bit glyph mask (RenderMask),
// measuring and drawing through the font record (font_win32.h).
//
// Sizes given in points become whole pixels at the render resolution
// (ToPixel). A text is drawn at its character size up to kMaxTextCharPixels
// pixels, and not at all beyond (IsSizeDrawable): never smaller than asked.
// Its lines are laid out in a box of at most 20000 x 20000 pixels before the
// edge margins, and lines that need more are not drawn either, never cut at
// the box's edge; edge widths count from 0 to 5000 pixels.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

// Where a line lineW wide starts in a text box boxW wide: 0 for alignment 0
// (and unknown ones), boxW / 2 - lineW / 2 for 1 (each half truncated),
// boxW - lineW for 2.
int32_t GetLineAlignOffset(int32_t align, int32_t boxW, int32_t lineW);

// The sides of the box a text's lines are laid out in, before the edges.
const int32_t kMaxTextBoxPixels = 20000;

// The largest character cell in pixels a text is drawn at: one line of it
// with the three rows the coloured render adds fills the 20000-pixel box.
const int32_t kMaxTextCharPixels = 19997;

// A text left undrawn for its size, as a warning names it: the name of its
// layer, the size and unit it is set in (0 points, 1 pixels), and that size
// in pixels at the resolution it was to be drawn at. For a text of a size
// that is drawn, the box its lines need, beyond the 20000-pixel box; both 0
// when the size itself is refused.
struct TTextSizeRefusal {
    WString m_name;
    double m_size = 0.0;
    int32_t m_unit = 0;
    double m_pixels = 0.0;
    int32_t m_dpi = 0;
    int64_t m_boxWidth = 0;
    int64_t m_boxHeight = 0;
};

// The most pixels a text renders whole for a page of the size: 16 pages,
// and at least 2^23 pixels on any page. A text box is limited only by its
// 20000-pixel sides, its edges and its rotation, so a larger text draws
// only its part on the page (CTextInfo::Render32 into tiles).
int64_t GetTextPixelLimit(int32_t pageWidth, int32_t pageHeight);

// What drawing texts far larger than the page whole may take: half the
// memory the system has available now, 0 when that cannot be read.
uint64_t GetWholeTextBudget();

// The part of a text's width x height image that a page (a rectangle in the
// image's coordinates) touches, widened outward to multiples of 512 pixels
// within the image; the empty rectangle when the page shows none of it.
TRect GetTextPagePart(const TRect& page, int32_t width, int32_t height);

// Whether the drawn part of a width x height text image (the whole image, or
// a part GetTextPagePart gave) holds all that the page now shows of it.
bool IsTextPartEnough(const TRect& drawn, const TRect& page, int32_t width, int32_t height);

class CTextInfo {
public:
    CTextInfo() = default;
    CTextInfo(const CTextInfo&) = default;
    // Copies every field, the lines included.
    CTextInfo& operator=(const CTextInfo&) = default;

    void SetFont(const WString& face, int32_t charSet)
    {
        m_fontName = face;
        m_charSet = charSet;
    }
    void AddLine(const WString& text) { m_lines.push_back(text); }
    int32_t GetLineCount() const { return static_cast<int32_t>(m_lines.size()); }
    // The caller keeps i within 0 .. count - 1.
    WString GetLine(int32_t i) const { return m_lines[static_cast<size_t>(i)]; }
    // Line 0, or an empty string without lines.
    WString GetFirstLine() const { return m_lines.empty() ? WString() : m_lines[0]; }
    // Exchanges the colours and the widths of the two edges.
    void SwapEdges();

    // The value in whole pixels at dpi: points (unit 0) are value / 72 x
    // dpi, pixels as they are; truncated toward zero and limited to -2^28
    // .. 2^28 (no pen position reaches beyond); a value that is not finite
    // gives 0.
    double ToPixel(double value, int32_t dpi) const;
    // Whether the character size at dpi is one a text is drawn at: a cell of
    // at most kMaxTextCharPixels pixels (a size below 0, an em height, makes
    // the taller cell of its face), and the lines fit the box of
    // kMaxTextBoxPixels a side. Every render below refuses the others.
    bool IsSizeDrawable(int32_t dpi) const;
    // The refusal of this text's size at dpi under the name.
    TTextSizeRefusal GetSizeRefusal(const WString& name, int32_t dpi) const;

    // Replaces dst with the rendered text at dpi dots per inch: the glyphs in
    // m_color (alpha from the coverage) inside the edges, turned upright for
    // a column layout, then rotated by m_rotRad. False, dst a clear 1 x 1
    // image, for a size that is not drawn (IsSizeDrawable).
    bool Render32(CImage32& dst, int32_t dpi) const;
    // Replaces dst with the glyph mask at dpi dots per inch (1 where a glyph
    // covers the pixel), turned for a column layout; rotation, edges and
    // colour do not apply. False, dst a clear 1 x 1 image, as above.
    bool RenderMask(CImage1& dst, int32_t dpi) const;
    // The same images into tiles at their full size. One of more than
    // maxPixels pixels is drawn only in the part the page touches
    // (GetTextPagePart; page in the image's coordinates), its other tiles
    // left transparent, so that what it costs follows the page; drawn = the
    // part drawn (the whole image, a part, or empty). The pixels drawn are
    // those of the flat render. False, dst untouched, for a size that is not
    // drawn, and when even that part needs work images of more than
    // maxPixels pixels (edges thousands of pixels wide).
    bool Render32(CImageTile32& dst, int32_t dpi, const TRect& page, int64_t maxPixels, TRect& drawn) const;
    bool RenderMask(CImageTile1& dst, int32_t dpi, const TRect& page, int64_t maxPixels, TRect& drawn) const;
    // Whether Render32 for the page would draw rather than refuse, found
    // without drawing.
    bool CanRender32(int32_t dpi, const TRect& page, int64_t maxPixels) const;
    // The whole coloured image into tiles, drawn square by square with the
    // pixels of the flat render, so that the work follows one square and
    // only the tiles that hold ink take memory. False, dst left empty, for a
    // size that is not drawn, when a square needs work images of more than
    // maxPixels pixels or the tiles would hold more than maxBytes bytes.
    bool Render32Whole(CImageTile32& dst, int32_t dpi, int64_t maxPixels, uint64_t maxBytes) const;

    WString m_fontName;
    int32_t m_charSet = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_strike = false;
    bool m_under = false;
    // Vertical writing: the finished image is turned 90 degrees clockwise.
    bool m_column = false;
    // Unit of the three sizes: 0 points, 1 pixels.
    int32_t m_unit = 0;
    double m_charSize = 10.0;
    double m_charMargin = 0.0;
    double m_lineMargin = 0.0;
    // 0 start, 1 centre, 2 end.
    int32_t m_align = 0;
    // Anti-aliased glyphs and filtered rotation.
    bool m_antiAlias = true;
    // 0xAARRGGBB.
    uint32_t m_color = 0xFF000000u;
    // Rotation of the finished image; a value that is not finite renders
    // unrotated.
    double m_rotRad = 0.0;
    // Inner [0] and outer [1] edge; a width of 0 draws no edge.
    uint32_t m_edgeColor[2] = {0xFFFFFFFFu, 0xFF000000u};
    int32_t m_edgePixel[2] = {0, 0};
    // Copied with the record; rendering does not read them.
    uint64_t m_edgeExtra[2] = {0, 0};
    std::vector<WString> m_lines;
};

} // namespace vask
