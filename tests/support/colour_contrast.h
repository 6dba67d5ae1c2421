// How well ink stands out from what it is drawn on: the relative-luminance
// contrast of two colours (1 to 21; 3 for icons and large text, 4.5 for
// text are the usual floors).
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vask {

// Colours as 0xRRGGBB; alpha is ignored.
inline double ColourContrast(uint32_t a, uint32_t b)
{
    const auto luminance = [](uint32_t c) {
        const auto channel = [](uint32_t v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel((c >> 16) & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel(c & 0xFF);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of a pixel of the rectangle against the colour:
// how well the ink drawn there stands out.
inline double InkContrast(const CImage32& image, const TRect& r, uint32_t background)
{
    double best = 1.0;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            best = std::max(best, ColourContrast(image.GetPixel(x, y).m_v, background));
    return best;
}

} // namespace vask
