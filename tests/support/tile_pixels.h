#pragma once
// Pixel-for-pixel comparison of two tiled images in test checks: the same
// size and the same bytes at every pixel, present tile or uniform value;
// tile-for-tile comparison; and the painting of a rectangle in test set-ups.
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

// The same size, the same tiles present with the same bytes, and the same
// uniform value for every tile: equal as a tiled image, not only as pixels.
template <class TTile>
bool SameTiles(const TTile& a, const TTile& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height || a.m_tileCount != b.m_tileCount)
        return false;
    for (int32_t n = 0; n < a.m_tileCount; ++n) {
        if (std::memcmp(&a.m_uniform[n], &b.m_uniform[n], sizeof a.m_uniform[n]) != 0)
            return false;
        const auto* ta = a.m_tiles[n];
        const auto* tb = b.m_tiles[n];
        if ((ta == nullptr) != (tb == nullptr))
            return false;
        if (ta != nullptr && std::memcmp(ta->m_pixels, tb->m_pixels, size_t(ta->m_stride) * size_t(ta->m_height)) != 0)
            return false;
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

// The pixels of a and b that differ in the rectangle, or -1 when a draws
// (holds other than zero) no more than leastDrawn pixels there, too few to
// tell.
template <class TTile>
int32_t CountDifferingPixels(const TTile& a, const TTile& b, const TRect& r, int32_t leastDrawn)
{
    int32_t differ = 0;
    int32_t drawn = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x) {
            differ += a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v;
            drawn += a.GetPixel(x, y).m_v != 0;
        }
    return drawn > leastDrawn ? differ : -1;
}

} // namespace vask
