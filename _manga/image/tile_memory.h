// Memory held by the tiles of a tiled image: absent (uniform) tiles hold no
// pixels; a present tile holds 2048 (1 bit), 16384 (8 bits), 32768 (16 bits),
// 65536 (32 bits) or 131072 (64 bits) bytes.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

template <class TTile>
int32_t GetPresentTileCount(const TTile& image);

// GetPresentTileCount times the bytes of one tile.
template <class TTile>
uint64_t GetTileMemory(const TTile& image);
// Heap bytes the image holds besides its tiles and its own object: the tile,
// uniform-value and revision tables and the row buffers made so far.
template <class TTile>
uint64_t GetTableMemory(const TTile& image);

#define VASK_TILE_MEMORY(T)                                                                                    \
    extern template int32_t GetPresentTileCount<T>(const T&);                                                  \
    extern template uint64_t GetTileMemory<T>(const T&);                                                       \
    extern template uint64_t GetTableMemory<T>(const T&);
VASK_TILE_MEMORY(CImageTile1)
VASK_TILE_MEMORY(CImageTile8)
VASK_TILE_MEMORY(CImageTile16)
VASK_TILE_MEMORY(CImageTile32)
VASK_TILE_MEMORY(CImageTile64)
#undef VASK_TILE_MEMORY

} // namespace vask
