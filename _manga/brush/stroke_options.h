// The settings a stroke draws with besides its brush, taken from the brush
// environment at the stroke's press (CBrushEnv::GetStrokeOptions), so that
// the stroke keeps them to its end while the panels, the option bars and
// the settings change the environment's.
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

// The environment's members of the same names.
struct TStrokeOptions {
    // 0xAARRGGBB with alpha 0xFF.
    uint32_t m_foreColor = 0;
    uint32_t m_backColor = 0;
    bool m_transparentColor = false;
    bool m_brushAA = false;
    bool m_selectPenAA = false;
    bool m_usePressure = false;
    double m_pressureGamma = 0.0;
    bool m_firstPressureSoft = false;
    bool m_brushBothZero = false;
    int32_t m_speedScale = 0;
    int32_t m_strokeCurve = 0;
    int32_t m_brushCorrection = 0;
    int32_t m_patternMode = 0;
    TPatternImages m_patternImages;
    int32_t m_strokeEndOption = 0;

    // 0 while the transparent colour is chosen, else the foreground.
    uint32_t GetPaintColor() const { return m_transparentColor ? 0u : m_foreColor; }
};

} // namespace vask
