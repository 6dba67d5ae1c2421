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

// The instances (EXT extern here, empty in the source).
#define VASK_MARKED_TILES(EXT, T)                                                                              \
    EXT template void SwapMarkedTiles<T>(T&, T&);                                                              \
    EXT template void CopyMarkedTiles<T>(T&, T&);
#define VASK_MARKED_TILES_ALL(EXT)                                                                             \
    VASK_MARKED_TILES(EXT, CImageTile1)                                                                        \
    VASK_MARKED_TILES(EXT, CImageTile8)                                                                        \
    VASK_MARKED_TILES(EXT, CImageTile16)                                                                       \
    VASK_MARKED_TILES(EXT, CImageTile32)                                                                       \
    VASK_MARKED_TILES(EXT, CImageTile64)
VASK_MARKED_TILES_ALL(extern)

} // namespace vask
