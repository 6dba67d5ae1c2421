// The font record through which the system turns strings into glyph pixels:
// a font description (TFontSpec) and the platform font made from it while a
// drawing call runs. Strings are measured and drawn one character (code
// point) at a time: each character is a cell of its full advance by the
// font's cell height, drawn by its top-left corner, so kerning and ligatures
// never apply; the spacing is added after every character.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/image/image.h"
#include "platform/font_qt.h"

#include <QFont>
#include <Qt>

#include <cstdint>

class QPainter;

namespace vask {

class CImageViewWin32;
class CTextInfo;

// Source of the font: the default GUI font, the system font or a named face.
const int32_t FONT_SOURCE_DEFAULT_GUI = 0;
const int32_t FONT_SOURCE_SYSTEM = 1;
const int32_t FONT_SOURCE_FACE = 2;

// Compared field by field (the face unit by unit), so it serves as a key.
struct TFontSpec {
    int32_t m_source = FONT_SOURCE_FACE;
    WString m_faceName = u"MS UI Gothic";
    int32_t m_charSet = FONT_CHARSET_SHIFTJIS;
    // The platform height: above 0 the cell height, below 0 the em height.
    int32_t m_height = 10;
    // Extra advance after every character, in pixels; may be negative.
    int32_t m_spacing = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    // 0xAARRGGBB; only the colour channels reach the glyphs.
    uint32_t m_color = 0xFF000000u;
    bool m_antiAlias = false;

    bool operator==(const TFontSpec& other) const;
    bool operator!=(const TFontSpec& other) const { return !(*this == other); }
};

class CFontWin32 {
public:
    CFontWin32() = default;
    explicit CFontWin32(const TFontSpec& spec) : m_spec(spec) {}
    // Face, character set, style flags and anti-aliasing of the text record,
    // height and spacing from its size and character margin in pixels at the
    // resolution; lineSpacing receives its line margin in pixels.
    CFontWin32(const CTextInfo& text, int32_t dpi, int32_t& lineSpacing);
    ~CFontWin32();
    CFontWin32(const CFontWin32&) = delete;
    CFontWin32& operator=(const CFontWin32&) = delete;

    void SetFace(const WString& face, int32_t charSet)
    {
        m_spec.m_faceName = face;
        m_spec.m_charSet = charSet;
    }
    void SetSource(int32_t source) { m_spec.m_source = source; }
    void SetBold(bool on) { m_spec.m_bold = on; }
    void SetItalic(bool on) { m_spec.m_italic = on; }
    void SetUnderline(bool on) { m_spec.m_underline = on; }
    void SetStrikeOut(bool on) { m_spec.m_strikeOut = on; }
    void SetAntiAlias(bool on) { m_spec.m_antiAlias = on; }
    void SetColor(uint32_t color) { m_spec.m_color = color; }
    void SetHeight(int32_t height) { m_spec.m_height = height; }
    void SetSpacing(int32_t spacing) { m_spec.m_spacing = spacing; }
    int32_t GetHeight() const { return m_spec.m_height; }
    const TFontSpec& GetSpec() const { return m_spec; }

    // Make the font and select it into the painter with a transparent
    // background and the colour / put everything back and free the font. A
    // font that cannot be made leaves the painter's own font in use.
    void BeginDraw(QPainter* dc);
    void EndDraw(QPainter* dc);

    // Measures the string with its top-left at (x, y) into out and draws it
    // too when draw is set. An empty string measures (x, y, 1, cell height).
    void DrawText(QPainter* dc, const WString& s, int32_t x, int32_t y, TRect& out, bool draw);
    void DrawTextToView(CImageViewWin32& view, const WString& s, int32_t x, int32_t y, TRect& out, bool draw);
    // Measures only, or composites the string in the colour (its alpha from
    // the glyph coverage) over the image at (x, y); italic strings get half
    // the height more room on the right.
    void DrawTextToImage(CImage32& img, const WString& s, int32_t x, int32_t y, TRect& out, bool draw);
    // The image becomes the string's box: glyphs in the colour on opaque white.
    void DrawTextOpaque(CImage32& img, const WString& s);
    // The image becomes the string's box as glyph coverage 0..255.
    void DrawTextToMask8(CImage8& img, const WString& s);

private:
    // The string's box measured in a scratch display image at (x, y).
    TRect Measure(const WString& s, int32_t x, int32_t y);
    // A display image of the area's size filled with opaque white, with the
    // string drawn at (x, y) in the colour.
    void DrawOnWhite(CImageViewWin32& view, const WString& s, const TRect& area, int32_t x, int32_t y);

    CFontHandle* m_font = nullptr;
    QFont m_oldFont;
    bool m_hasOldFont = false;
    Qt::BGMode m_oldBkMode = Qt::TransparentMode;
    TFontSpec m_spec;
};

} // namespace vask
