// The pre-stroke tile set of a layer against its bitmap, tile by tile. A tile
// of the saved set is marked when it is present or its uniform value is not
// zero (the stroke reached it); unmarked tiles are left alone. Marks are
// decided before any tile is touched.
#pragma once

#include "_manga/image/image_tile.h"

namespace vask {

// Exchanges the pixels of bitmap and saved set on every marked tile (both
// made present).
template <class TTile>
void SwapMarkedTiles(TTile& bitmap, TTile& saved);
// Copies every marked tile of the saved set into the bitmap.
template <class TTile>
void CopyMarkedTiles(TTile& bitmap, TTile& saved);

#define VASK_MARKED_TILES(T)                                                                                   \
    extern template void SwapMarkedTiles<T>(T&, T&);                                                           \
    extern template void CopyMarkedTiles<T>(T&, T&);
VASK_MARKED_TILES(CImageTile1)
VASK_MARKED_TILES(CImageTile8)
VASK_MARKED_TILES(CImageTile16)
VASK_MARKED_TILES(CImageTile32)
VASK_MARKED_TILES(CImageTile64)
#undef VASK_MARKED_TILES

} // namespace vask
