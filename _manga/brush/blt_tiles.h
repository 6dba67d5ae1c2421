// Tile-aligned compositing of a stroke work image (document coordinates) into
// a layer image (layer coordinates). Layer offsets are whole multiples of the
// tile size, so both images share their tile grid up to a whole-tile shift
// and the work runs tile by tile, one painter call per tile row, without
// clipping rows against tile borders.
//
// Source tiles that would change nothing (absent, value 0, under an operation
// that ignores an empty source, the whole tile covered) are skipped without
// touching the destination, so painting never creates destination tiles
// outside the stroke. Source tiles outside the source's grid read as its
// default value; destination tiles outside the destination's grid, or that
// cannot be allocated, are skipped. Runs on the calling thread.
#pragma once

#include "_manga/image/blt.h"
#include "_manga/core/rect.h"

#include <cstdint>

namespace vask {

// Paints the source rectangle (source coordinates, any alignment) into dst so
// that source pixel (x, y) lands on (x + dx, y + dy), through the span painter
// of the pair and ctx's operation; ctx's span position is set before every
// span to the span's first source pixel. False, with nothing written, when dx
// or dy is not a multiple of 128; true otherwise (also for an empty rectangle).
template <class TDst, class TSrc>
bool BltTiles(TBltContext<TDst>& ctx, TDst& dst, int32_t dx, int32_t dy, const TSrc& src, const TRect& srcRect);

// The tile-parallel form: the same arguments, result and effect. For now it
// runs BltTiles on the calling thread.
template <class TDst, class TSrc>
bool BltTileAlignedMT(TBltContext<TDst>& ctx, TDst& dst, int32_t dx, int32_t dy, const TSrc& src,
                      const TRect& srcRect);

// The (destination, source) pairs area application composites.
#define VASK_BLT_TILES_PAIRS(X)                                                                                \
    X(CImageTile1, CImageTile8, 8To1)                                                                          \
    X(CImageTile1, CImageTile16, 16To1)                                                                        \
    X(CImageTile8, CImageTile16, 16To8)                                                                        \
    X(CImageTile8, CImageTile64, 64To8)                                                                        \
    X(CImageTile8, CImageTile8, 8To8)                                                                          \
    X(CImageTile16, CImageTile8, 8To16)                                                                        \
    X(CImageTile16, CImageTile16, 16To16)                                                                      \
    X(CImageTile32, CImageTile8, 8To32)                                                                        \
    X(CImageTile32, CImageTile16, 16To32)                                                                      \
    X(CImageTile32, CImageTile64, 64To32)                                                                      \
    X(CImageTile32, CImageTile32, 32To32)                                                                      \
    X(CImageTile64, CImageTile8, 8To64)                                                                        \
    X(CImageTile64, CImageTile16, 16To64)                                                                      \
    X(CImageTile64, CImageTile64, 64To64)

#define VASK_BLT_TILES_DECLARE(D, S, NAME)                                                                     \
    extern template bool BltTiles<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, const TRect&);       \
    extern template bool BltTileAlignedMT<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, const TRect&);

VASK_BLT_TILES_PAIRS(VASK_BLT_TILES_DECLARE)

#undef VASK_BLT_TILES_DECLARE

} // namespace vask
