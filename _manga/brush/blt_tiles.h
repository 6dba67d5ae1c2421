// Tile-aligned compositing of a stroke work image (document coordinates) into
// a layer image (layer coordinates), serial and split over worker threads. Layer offsets are whole multiples of the
// tile size, so both images share their tile grid up to a whole-tile shift
// and the work runs tile by tile, one painter call per tile row (one per
// tile rectangle for 64-bit sources onto 32-bit layers), without clipping
// rows against tile borders.
//
// Source tiles that would change nothing (absent, value 0, under an operation
// that ignores an empty source, the whole tile covered) are skipped without
// touching the destination, so painting never creates destination tiles
// outside the stroke. Source tiles outside the source's grid read as its
// default value; destination tiles outside the destination's grid, or that
// cannot be allocated, are skipped. BltTiles runs on the calling thread.
#pragma once

#include "_manga/image/blt.h"
#include "_manga/core/rect.h"

#include <cstdint>
#include <type_traits>

namespace vask {

// The destination tile (col, row) ready for writing with its revision counted
// once; null outside the grid or when it cannot be created. A tile created
// here has the lines of local (tile coordinates, inside the tile; empty for
// none), the part the caller writes next, fetched ahead: its block has
// waited cold in the pool since the stroke started.
template <class TDst>
typename TDst::TImageType* GetDestTile(TDst& dst, int32_t col, int32_t row, const TRect& local = TRect())
{
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(dst.m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(dst.m_tilesY))
        return nullptr;
    const int32_t n = col + row * dst.m_tilesX;
    typename TDst::TImageType* tile = dst.m_tiles[n];
    if (tile == nullptr) {
        tile = dst.GetTileForWrite(col, row);
        if (tile != nullptr)
            tile->PrefetchRectForWrite(local.x, local.y, local.w, local.h);
        return tile;
    }
    dst.TouchTile(n);
    return tile;
}

// Paints the source rectangle (source coordinates, any alignment) into dst so
// that source pixel (x, y) lands on (x + dx, y + dy), through the span painter
// of the pair and ctx's operation; ctx's span position is set before every
// span to the span's first source pixel. False, with nothing written, when dx
// or dy is not a multiple of 128; true otherwise (also for an empty rectangle).
template <class TDst, class TSrc>
bool BltTiles(TBltContext<TDst>& ctx, TDst& dst, int32_t dx, int32_t dy, const TSrc& src, const TRect& srcRect);

// One destination tile that needs pixel work in BltTileAlignedMT.
template <class TDst, class TSrc>
struct TTileBltItem {
    // The caller's context, shared by every item and only read.
    const TBltContext<TDst>* m_ctx = nullptr;
    // The source cell's tile, or null when it is absent or outside the grid.
    const typename TSrc::TImageType* m_srcTile = nullptr;
    // The absent source cell's value (the source's default outside its grid).
    typename TSrc::TPixel m_srcValue = typename TSrc::TPixel();
    typename TDst::TImageType* m_dstTile = nullptr;
    // The source cell in source coordinates.
    TRect m_cell;
    // The part of the cell to paint, in cell coordinates.
    TRect m_clip;
};

// The per-item body of BltTileAlignedMT: paints the item's clip of its cell
// into its destination tile through a private copy of the item's context.
template <class TDst, class TSrc>
void PaintTileBltItem(TTileBltItem<TDst, TSrc>& item);

// The parallel form: the same arguments and pixels. Rectangles of fewer than
// 16 cells go to BltTiles. Otherwise the cells are walked on the calling
// thread, which settles the ones without pixel work (skippable empty source
// cells; full uniform source cells over absent destination tiles take the
// one-pixel result as their uniform value instead of being created) and
// creates every destination tile the rest need; those are painted as one
// work item each, items / 32 tasks (1 .. GetThreadCount), each with a private
// copy of ctx, whose span position is therefore left as it was. ctx must have
// no texture.
template <class TDst, class TSrc>
bool BltTileAlignedMT(const TBltContext<TDst>& ctx, TDst& dst, int32_t dx, int32_t dy, const TSrc& src,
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

// Whether BltTiles and BltTileAlignedMT exist for the pair.
template <class TDst, class TSrc>
struct TIsBltTilesPair : std::false_type {};

#define VASK_BLT_TILES_PAIR_TRAIT(D, S, NAME)                                                                  \
    template <>                                                                                                \
    struct TIsBltTilesPair<D, S> : std::true_type {};
VASK_BLT_TILES_PAIRS(VASK_BLT_TILES_PAIR_TRAIT)
#undef VASK_BLT_TILES_PAIR_TRAIT

#define VASK_BLT_TILES_DECLARE(D, S, NAME)                                                                     \
    extern template bool BltTiles<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, const TRect&);       \
    extern template bool BltTileAlignedMT<D, S>(const TBltContext<D>&, D&, int32_t, int32_t, const S&,         \
                                                const TRect&);                                                 \
    extern template void PaintTileBltItem<D, S>(TTileBltItem<D, S>&);

VASK_BLT_TILES_PAIRS(VASK_BLT_TILES_DECLARE)

#undef VASK_BLT_TILES_DECLARE

} // namespace vask
