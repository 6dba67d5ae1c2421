// The font layer: font handles made from a small font description, their
// text metrics and character cells, drawing of one character cell through a
// painter (the drawing surface), and the list of installed faces. Built on
// Qt's font database and raw fonts; faces whose name begins with "@" are the
// vertical-writing forms of the face without it (font_vertical_hb.h).
//
// Heights: a positive height is the cell height (ascent + descent of the
// face's Windows metrics, usWinAscent + usWinDescent), a negative one the em
// height; 0 takes the default height. Faces are looked up by family name;
// Windows face names reach installed faces through a substitution table.
// Every character is a Unicode code point. A character the face lacks is
// measured and drawn from the first face of fontconfig's fallback list for
// the family that has it (font_fallback.h), at the same size and style, on
// the face's own baseline and in its own cells; a lone surrogate, or a
// character no installed face has, draws the face's missing-glyph cell.
//
// Everything here needs the Qt GUI application object; without one no font
// can be made. Handles are plain values of their creating thread.
#pragma once

#include "_manga/core/wstring.h"

#include <QFont>
#include <Qt>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

namespace vask {

// The stock fonts: the default GUI font and the system font.
const int32_t STOCK_FONT_DEFAULT_GUI = 0;
const int32_t STOCK_FONT_SYSTEM = 1;
// The character sets the layer knows: ANSI and Shift-JIS (Japanese faces).
const int32_t FONT_CHARSET_ANSI = 0;
const int32_t FONT_CHARSET_SHIFTJIS = 128;
// Magnitudes of font heights beyond this are taken as this.
const int32_t kMaxFontHeight = 20000;

// What a font is made from.
struct TLogFont {
    int32_t m_height = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    // Grey anti-aliased glyphs; otherwise every glyph pixel is on or off.
    bool m_antiAlias = false;
    int32_t m_charSet = FONT_CHARSET_ANSI;
    WString m_faceName;
};

// Cell metrics in whole pixels: m_height = m_ascent + m_descent.
struct TTextMetric {
    int32_t m_height = 0;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
};

// One installed face as the face list reports it.
struct TFontFaceRecord {
    WString m_family;
    WString m_style;
    // The writing system the face is listed for ("Japanese", "Latin").
    WString m_script;
    int32_t m_charSet = FONT_CHARSET_ANSI;
};

class CFontHandle;

// A font for the description; null when no face can be found at all (no
// GUI application, no fonts) or the face name is empty.
CFontHandle* CreateFontHandle(const TLogFont& desc);
// A new handle of a stock font; null as above.
CFontHandle* CreateStockFontHandle(int32_t stock);
// The font a painter draws with when no handle is selected: its own QFont.
CFontHandle* CreateFontHandleFromPainter(const QPainter* dc);
// Null is ignored.
void DeleteFontHandle(CFontHandle* font);

// The installed family a face name resolves to (substitution, "@" kept).
WString ResolveFaceName(const WString& face);
// Whether an installed face of the family the name resolves to ("@"
// ignored) has every character of the string itself, without fallback.
bool FaceHasCharacters(const WString& face, const std::u32string& characters);

// The cell metrics of the font.
TTextMetric GetFontTextMetric(const CFontHandle& font);
// The advance of the code point in whole pixels (a vertical face: its
// vertical advance); false, with 0, when the face has no metrics for it.
bool GetCharCellWidth(const CFontHandle& font, char32_t c, int32_t& width);
// Draws the code point's cell with its top-left at (x, y) in the painter's
// pen colour over what is there, with underline and strike-out; a vertical
// face turns the glyph a quarter turn counter-clockwise inside the cell.
void DrawCharCell(QPainter* dc, const CFontHandle& font, char32_t c, int32_t x, int32_t y, int32_t width);

// Font selection in a painter: the QFont the handle stands for replaces the
// painter's; the old one is returned for the restore.
QFont SelectFontHandle(QPainter* dc, const CFontHandle& font);
void RestorePainterFont(QPainter* dc, const QFont& old);
// Text background mode: transparent; the old mode is returned.
Qt::BGMode SetTransparentBackground(QPainter* dc);
void RestoreBackgroundMode(QPainter* dc, Qt::BGMode mode);
// The colour glyphs are drawn in (0xRRGGBB; no alpha).
void SetTextColour(QPainter* dc, uint32_t rgb);

// The installed scalable faces for a character set, in the font database's
// order: Shift-JIS gives the faces with the Japanese writing system, each
// followed by its "@" face; ANSI gives every face, a Japanese one followed
// by its "@" face. Japanese faces carry character set 128, others 0.
std::vector<TFontFaceRecord> EnumerateFontFaces(int32_t charSet);

} // namespace vask
