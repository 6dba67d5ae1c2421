// The records a vector object is made of: the comic manuscript paper with
// its presets, the property block that undo records copy whole, and the
// points of a stroke path.
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>

namespace vask {

// Lengths in centimetres.
struct TComicPaper {
    double m_innerWidth;
    double m_innerHeight;
    double m_outerWidth;
    double m_outerHeight;
    // Bleed outside the finished page.
    double m_cutSize;
    // Two-page spread.
    bool m_open;
    // Distance of each page of a spread from the spread's centre line.
    double m_openOffset;

    TComicPaper() { Reset(); }
    // The B4 values.
    void Reset() { SetB4(); }
    void SetB4() { SetSizes(21.2, 30.0, 25.7, 36.4); }
    void SetA4() { SetSizes(18.0, 26.8, 21.0, 29.7); }
    void SetA5() { SetSizes(12.5, 18.0, 14.8, 21.0); }
    void SetB5() { SetSizes(14.9, 21.9, 18.2, 25.7); }

private:
    // The inner and outer sizes, a 0.5 cm bleed, a single page.
    void SetSizes(double innerW, double innerH, double outerW, double outerH);
};

struct TVectorProp {
    // Object kind: 1 rect, 2 poly, 3 ellipse, 5 frame, 6 rectangular frame,
    // 7 image, 8 text, 9 stroke path, 10 line, 11 comic guide, 12 3D; 0 none yet.
    int32_t m_kind;
    bool m_visible;
    WString m_name;
    // 0xAARRGGBB.
    uint32_t m_color;
    uint8_t m_alpha;
    bool m_aa;
    // Polygons use the even-odd rule; else the non-zero winding rule.
    bool m_oddEven;
    // Line width in pixels of frames, lines and stroke paths.
    int32_t m_width;
    bool m_round;
    double m_roundRate;
    double m_strokeParam;
    bool m_strokeFlag;
    // Resolution, scale and repeat counts of an image object's bitmap.
    int32_t m_dpi;
    double m_zoomX;
    double m_zoomY;
    int32_t m_repeatX;
    int32_t m_repeatY;
    TComicPaper m_paper;
    bool m_reserved;

    TVectorProp() { Reset(); }
    void Reset();
};

// A point of a stroke path; m_value is kept and stored, never transformed.
struct TStrokePoint {
    double x;
    double y;
    double m_value;
};

} // namespace vask
