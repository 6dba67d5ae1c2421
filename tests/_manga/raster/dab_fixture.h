// Builders shared by the dab tests: a hard dab style (the given value and
// opacity, anti-aliased, unit steps) and a dab circle.
#pragma once

#include "_manga/raster/dab.h"

#include <cstdint>

namespace vask {

template <class TPixel>
TDabParam<TPixel> HardStyle(TPixel value, uint32_t opacity, int32_t samples = 4)
{
    TDabParam<TPixel> style;
    style.m_value = value;
    style.m_opacity = static_cast<typename TDabParam<TPixel>::TOpacity>(opacity);
    style.m_antiAlias = 1;
    style.m_samples = samples;
    style.m_stepX = 1;
    style.m_stepY = 1;
    return style;
}

inline TDabCircle Circle(double x, double y, double r)
{
    TDabCircle dab;
    dab.m_x = x;
    dab.m_y = y;
    dab.m_radius = r;
    return dab;
}

} // namespace vask
