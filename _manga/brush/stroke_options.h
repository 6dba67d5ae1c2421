// The settings a stroke draws with besides its brush: the brush
// environment's tool options of strokes and its colours, taken at the
// stroke's press (CBrushEnv::GetStrokeOptions), so that the stroke keeps
// them to its end while the panels, the option bars and the settings change
// the environment's.
#pragma once

#include <cstdint>

namespace vask {

class CImage1;
class CImage32;
class CImage8;

// The pattern sources handed to the engine for the pattern brush.
struct TPatternImages {
    CImage32* m_image32 = nullptr;
    CImage8* m_image8 = nullptr;
    CImage1* m_image1 = nullptr;
};

// The tool options of strokes, with their start values; the brush
// environment holds the current ones.
struct TStrokeToolOptions {
    bool m_brushAA = true;
    bool m_selectPenAA = true;
    // False: every brush sample gets pressure 1.0.
    bool m_usePressure = true;
    double m_pressureGamma = 1.0;
    // The first sample of a stroke gets 0.35 times its pressure.
    bool m_firstPressureSoft = false;
    // The first and the closing sample of a stroke get pressure 0.
    bool m_brushBothZero = false;
    // Sample speed = distance to the previous sample / this, clamped to 0..1 (0 keeps it).
    int32_t m_speedScale = 30;
    // 1 curves, 0 straight segments; a brush's own override wins.
    int32_t m_strokeCurve = 1;
    // Smoothing window of strokes whose brush leaves it to the tool.
    int32_t m_brushCorrection = 2;
    // Clone-stamp tool: 0 copies (draw type 16), 1 paints the pattern images (type 17).
    int32_t m_patternMode = 0;
    TPatternImages m_patternImages;
    // At the end of a tone-tool stroke, 2 renews the dither threshold table.
    int32_t m_strokeEndOption = 0;
};

// The tool options and the colours one stroke draws with.
struct TStrokeOptions : TStrokeToolOptions {
    // 0xAARRGGBB with alpha 0xFF.
    uint32_t m_foreColor = 0xFF000000u;
    uint32_t m_backColor = 0xFFFFFFFFu;
    bool m_transparentColor = false;

    // 0 while the transparent colour is chosen, else the foreground.
    uint32_t GetPaintColor() const { return m_transparentColor ? 0u : m_foreColor; }
};

} // namespace vask
