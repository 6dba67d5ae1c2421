#pragma once
// Counts the present tiles of a tiled image in test checks.
#include <cstdint>

namespace vask {

template <class TTile>
int32_t CountPresentTiles(const TTile& image)
{
    int32_t count = 0;
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        count += image.m_tiles[n] != nullptr;
    return count;
}

} // namespace vask
