#pragma once
// Counts the present tiles and the non-zero pixels of tiled images in test checks.
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_memory.h"

#include <cstdint>

namespace vask {

template <class TTile>
int32_t CountPresentTiles(const TTile& image)
{
    return GetPresentTileCount(image);
}

// The pixels of an 8-bit tiled image that are not 0.
inline int32_t CountNonZeroPixels(const CImageTile8& image)
{
    int32_t count = 0;
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            count += image.GetPixel(x, y).m_v != 0;
    return count;
}

} // namespace vask
