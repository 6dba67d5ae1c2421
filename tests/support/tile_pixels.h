#pragma once
// Pixel-for-pixel comparison of two tiled images in test checks: the same
// size and the same bytes at every pixel, present tile or uniform value.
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

} // namespace vask
