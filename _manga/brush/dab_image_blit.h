// Dab images (a flat 8-bit coverage mask or a 32-bit colour image) blitted
// into the tiled stroke images through the span painter of the pair: one work
// item per destination tile (created from its uniform value, or counted),
// painted on the calling thread as its tile comes or, for large images, on
// the worker threads once every tile is there. Also the band items of the bitmap
// brushes' tip transform. Each item is read and changed by one task only;
// sources are only read.
#pragma once

#include "_manga/core/maths.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/paint_context.h"

#include <cstdint>

namespace vask {

// One destination tile of a dab image blit (TSrc: CImage8 or CImage32;
// TDst: the flat tile image, CImage8, CImage16 or CImage64).
template <class TDst, class TSrc>
struct TImageTileBltItem {
    // Held by value: each item writes its own span position.
    TPaintContext<typename TDst::TPixel> m_ctx;
    int32_t m_srcX = 0;
    // The source row of the tile rectangle's first row; counted up per row.
    int32_t m_srcRow = 0;
    // The rest of the clipped blit this tile belongs to.
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_dstX = 0;
    int32_t m_dstY = 0;
    // Column x 128 and row x 128.
    int32_t m_tileX = 0;
    int32_t m_tileY = 0;
    const TSrc* m_src = nullptr;
    TDst* m_tile = nullptr;
    // The part of the tile to paint, in tile pixels.
    TRect m_rect;
};

// Paints the item's tile rectangle row by row through the span painter of
// the pair (8 -> 64 in one rectangle call), the span position at
// (tile x + rect x, tile y + row); a source row outside the source leaves its
// tile row alone. Pairs: 8 -> 16, 8 -> 64,
// 8 -> 8, 32 -> 8, 32 -> 64, 8 -> 1, 32 -> 1.
template <class TDst, class TSrc>
void PaintImageTile(TImageTileBltItem<TDst, TSrc>& item);

// The source rectangle (sx, sy, w, h) with its top-left pixel at (x, y) of
// dst, tile by tile on the calling thread; the context's span position is
// left at the last row painted. Tiles outside the grid or that cannot be
// created are left out. False, with no tile touched, when nothing of the
// rectangle lies in both images. Pairs (tiled destination, source): 1 <- 8,
// 1 <- 32, 8 <- 32, 8 <- 8, 16 <- 8, 64 <- 8, 64 <- 32.
template <class TDst, class TSrc>
bool BltImageToTiles(TPaintContext<typename TDst::TPixel>& ctx, TDst& dst, int32_t x, int32_t y, const TSrc& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h);

// The same pixels and result. A request of fewer than 128 source rows runs
// BltImageToTiles; otherwise the tiles are painted as work items in
// items / 16 groups (1 .. GetThreadCount) on the worker threads, each item
// with its own copy of the context, whose span position therefore stays as
// it was. Pairs: 8 <- 32, 8 <- 8, 16 <- 8, 64 <- 8, 64 <- 32.
template <class TDst, class TSrc>
bool BltImageToTilesParallel(TPaintContext<typename TDst::TPixel>& ctx, TDst& dst, int32_t x, int32_t y,
                             const TSrc& src, int32_t sx, int32_t sy, int32_t w, int32_t h);
// The whole source at (x, y).
bool BltImageToTilesParallel(TPaintContext64& ctx, CImageTile64& dst, int32_t x, int32_t y, const CImage8& src);

extern template void PaintImageTile<CImage16, CImage8>(TImageTileBltItem<CImage16, CImage8>&);
extern template void PaintImageTile<CImage64, CImage8>(TImageTileBltItem<CImage64, CImage8>&);
extern template void PaintImageTile<CImage8, CImage8>(TImageTileBltItem<CImage8, CImage8>&);
extern template void PaintImageTile<CImage8, CImage32>(TImageTileBltItem<CImage8, CImage32>&);
extern template void PaintImageTile<CImage64, CImage32>(TImageTileBltItem<CImage64, CImage32>&);
extern template void PaintImageTile<CImage1, CImage8>(TImageTileBltItem<CImage1, CImage8>&);
extern template void PaintImageTile<CImage1, CImage32>(TImageTileBltItem<CImage1, CImage32>&);

#define VASK_DAB_IMAGE_BLIT_DECLARE(D, S)                                                                      \
    extern template bool BltImageToTiles<D, S>(TPaintContext<D::TPixel>&, D&, int32_t, int32_t, const S&,     \
                                               int32_t, int32_t, int32_t, int32_t);
#define VASK_DAB_IMAGE_BLIT_PARALLEL_DECLARE(D, S)                                                             \
    extern template bool BltImageToTilesParallel<D, S>(TPaintContext<D::TPixel>&, D&, int32_t, int32_t,       \
                                                       const S&, int32_t, int32_t, int32_t, int32_t);

VASK_DAB_IMAGE_BLIT_DECLARE(CImageTile1, CImage8)
VASK_DAB_IMAGE_BLIT_DECLARE(CImageTile1, CImage32)
VASK_DAB_IMAGE_BLIT_DECLARE(CImageTile8, CImage32)
VASK_DAB_IMAGE_BLIT_DECLARE(CImageTile8, CImage8)
VASK_DAB_IMAGE_BLIT_DECLARE(CImageTile16, CImage8)
VASK_DAB_IMAGE_BLIT_DECLARE(CImageTile64, CImage8)
VASK_DAB_IMAGE_BLIT_DECLARE(CImageTile64, CImage32)
VASK_DAB_IMAGE_BLIT_PARALLEL_DECLARE(CImageTile8, CImage32)
VASK_DAB_IMAGE_BLIT_PARALLEL_DECLARE(CImageTile8, CImage8)
VASK_DAB_IMAGE_BLIT_PARALLEL_DECLARE(CImageTile16, CImage8)
VASK_DAB_IMAGE_BLIT_PARALLEL_DECLARE(CImageTile64, CImage8)
VASK_DAB_IMAGE_BLIT_PARALLEL_DECLARE(CImageTile64, CImage32)

#undef VASK_DAB_IMAGE_BLIT_DECLARE
#undef VASK_DAB_IMAGE_BLIT_PARALLEL_DECLARE

// One band of the tip transform: the whole argument list of one call, the
// 8-bit tip (ResampleRotatedBand) or the 32-bit one (TransformImage); the
// pair of images that is set decides.
struct TTipBandItem {
    CImage8* m_dst8 = nullptr;
    const CImage8* m_src8 = nullptr;
    CImage32* m_dst32 = nullptr;
    const CImage32* m_src32 = nullptr;
    // The cosine and sine of the angle (GetTurn).
    TTurn m_turn;
    double m_scale = 1.0;
    int32_t m_kind = 1;
    // Per-axis factors, used when m_hasStepScale is set.
    bool m_hasStepScale = false;
    double m_stepScale[2] = {1.0, 1.0};
    // The destination rows (and columns) of the band.
    TRect m_band;
    double m_srcCenterX = 0.0;
    double m_srcCenterY = 0.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
};

// Runs the transform of the item on its band alone: the band's rows of one
// transform over the band's columns and every destination row, so the bands
// of an image, however split, equal one call over all its rows.
void RunTipBand(TTipBandItem& item);

} // namespace vask
