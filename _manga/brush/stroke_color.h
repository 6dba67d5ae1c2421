// The colour settings of one stroke, filled by the brush tool and read by the
// dab renderers and area application through every dab.
#pragma once

#include <cstdint>

namespace vask {

class CBrushInfo;

struct TStrokeColor {
    TStrokeColor() = default;
    // Size and opacity from the brush.
    explicit TStrokeColor(const CBrushInfo& brush);

    // 0xAARRGGBB.
    uint32_t m_fore = 0xFF000000u;
    uint32_t m_back = 0xFFFFFFFFu;
    // The engine's erase mode at stroke start.
    uint8_t m_erase = 0;
    uint8_t m_antiAlias = 1;
    double m_pressureGamma = 1.0;
    // The brush size (the dot size for the dot pen).
    double m_size = 1.0;
    // The brush's opacity, 0..1.
    double m_opacity = 1.0;
};

} // namespace vask
