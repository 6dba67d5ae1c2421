#pragma once
// Pixel-for-pixel comparison of two tiled images in test checks: the same
// size and the same bytes at every pixel, present tile or uniform value;
// and the painting of a rectangle in test set-ups.
#include "_manga/core/rect.h"

#include <cstdint>
#include <cstring>

namespace vask {

template <class TTile>
bool SameTilePixels(const TTile& a, const TTile& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    for (int32_t y = 0; y < a.m_height; ++y) {
        for (int32_t x = 0; x < a.m_width; ++x) {
            const typename TTile::TPixel pa = a.GetPixel(x, y);
            const typename TTile::TPixel pb = b.GetPixel(x, y);
            if (std::memcmp(&pa, &pb, sizeof pa) != 0)
                return false;
        }
    }
    return true;
}

// Every pixel of the rectangle set to v, one pixel write at a time.
template <class TTile>
void Paint(TTile& image, const TRect& r, typename TTile::TPixel v = typename TTile::TPixel())
{
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            image.SetPixel(x, y, v);
}

} // namespace vask
