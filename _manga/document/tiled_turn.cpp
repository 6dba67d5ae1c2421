/*
 * Holds the bodies of the turn templates and instantiates each of them for the five tile formats,
 * so that other sources can link to them through the header's declarations.
 */
#include "_manga/document/tiled_turn.h"

#include "_manga/image/image_tile.h"

namespace vask {

template <class TTile>
void FlipTiledHorizontal(TTile&, TProgressFunc)
{
}

template <class TTile>
void FlipTiledVertical(TTile&, TProgressFunc)
{
}

template <class TTile>
void RotateTiledRight(TTile&, TProgressFunc)
{
}

template <class TTile>
void RotateTiledLeft(TTile&, TProgressFunc)
{
}

template <class TTile>
void RotateTiled180(TTile&, TProgressFunc)
{
}

// The template bodies are visible only in this source, so a caller elsewhere links only to formats
// instantiated here. A further tile format needs its own line below, or its calls fail at link
// time.
#define VASK_TILED_TURNS(TTile)                                                                                    \
    template void FlipTiledHorizontal<TTile>(TTile&, TProgressFunc);                                              \
    template void FlipTiledVertical<TTile>(TTile&, TProgressFunc);                                                \
    template void RotateTiledRight<TTile>(TTile&, TProgressFunc);                                                 \
    template void RotateTiledLeft<TTile>(TTile&, TProgressFunc);                                                  \
    template void RotateTiled180<TTile>(TTile&, TProgressFunc);

VASK_TILED_TURNS(CImageTile1)
VASK_TILED_TURNS(CImageTile8)
VASK_TILED_TURNS(CImageTile16)
VASK_TILED_TURNS(CImageTile32)
VASK_TILED_TURNS(CImageTile64)

#undef VASK_TILED_TURNS

} // namespace vask
