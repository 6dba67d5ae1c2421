#pragma once
// Counts the present tiles of a tiled image in test checks.
#include "_manga/image/tile_memory.h"

#include <cstdint>

namespace vask {

template <class TTile>
int32_t CountPresentTiles(const TTile& image)
{
    return GetPresentTileCount(image);
}

} // namespace vask
