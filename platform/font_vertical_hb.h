// Vertical glyphs of "@" faces: each character is shaped on its own through
// HarfBuzz from top to bottom, so that the face's vertical forms ("vert")
// replace the horizontal ones, and placed by its vertical origin and
// vertical advance.
#pragma once

#include <cstdint>

class QRawFont;
struct hb_font_t;

namespace vask {

// One shaped character in pixels, y downwards: the glyph's horizontal
// origin (baseline start) lies at (m_offsetX, m_offsetY) from the pen, which
// stands at the top centre of the character's cell; the pen then moves down
// by m_advance.
struct TVerticalGlyph {
    uint32_t m_glyph = 0;
    double m_offsetX = 0;
    double m_offsetY = 0;
    double m_advance = 0;
};

class CVerticalShaper {
public:
    // Shapes with the face and the pixel size of the raw font.
    explicit CVerticalShaper(const QRawFont& font);
    ~CVerticalShaper();
    CVerticalShaper(const CVerticalShaper&) = delete;
    CVerticalShaper& operator=(const CVerticalShaper&) = delete;

    // False when the face could not be read. A surrogate code point (a lone
    // half of a pair) gives the missing glyph 0 at its nominal place.
    bool Shape(char32_t c, TVerticalGlyph& out) const;

private:
    hb_font_t* m_font = nullptr;
    // Pixels per font unit.
    double m_scale = 0;
};

} // namespace vask
