#pragma once
// The pixels of a 32-bit tiled image whose alpha is not 0: their number,
// their bounds and how many of them are only partly opaque.
#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

struct TPaintedPixels {
    int32_t m_count = 0;
    TRect m_bounds;
    int32_t m_partial = 0;
};

inline TPaintedPixels CountPainted(const CImageTile32& target)
{
    TPaintedPixels out;
    for (int32_t y = 0; y < target.m_height; ++y) {
        for (int32_t x = 0; x < target.m_width; ++x) {
            const uint32_t a = target.GetPixel(x, y).m_v >> 24;
            if (a == 0)
                continue;
            ++out.m_count;
            out.m_bounds.IncludePoint(x, y);
            out.m_partial += a != 255 ? 1 : 0;
        }
    }
    return out;
}

} // namespace vask
