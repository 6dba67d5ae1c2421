// The per-tile and per-band bodies with which large dab images reach the
// stroke images on worker threads: a dab image blit cut into one work item
// per destination tile (the tiles exist before the items run), and the tip
// transform of the bitmap brush types cut into bands of destination rows.
// Each item is read and changed by one task only; sources are only read.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image.h"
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
// the pair, the span position at (tile x + rect x, tile y + row); a source
// row outside the source leaves its tile row alone. Pairs: 8 -> 16, 8 -> 64,
// 8 -> 8, 32 -> 8, 32 -> 64.
template <class TDst, class TSrc>
void PaintImageTile(TImageTileBltItem<TDst, TSrc>& item);

extern template void PaintImageTile<CImage16, CImage8>(TImageTileBltItem<CImage16, CImage8>&);
extern template void PaintImageTile<CImage64, CImage8>(TImageTileBltItem<CImage64, CImage8>&);
extern template void PaintImageTile<CImage8, CImage8>(TImageTileBltItem<CImage8, CImage8>&);
extern template void PaintImageTile<CImage8, CImage32>(TImageTileBltItem<CImage8, CImage32>&);
extern template void PaintImageTile<CImage64, CImage32>(TImageTileBltItem<CImage64, CImage32>&);

// One band of the tip transform: the whole argument list of one call, the
// 8-bit tip (ResampleRotatedBand) or the 32-bit one (TransformImage); the
// pair of images that is set decides.
struct TTipBandItem {
    CImage8* m_dst8 = nullptr;
    const CImage8* m_src8 = nullptr;
    CImage32* m_dst32 = nullptr;
    const CImage32* m_src32 = nullptr;
    double m_angle = 0.0;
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

// Runs the transform of the item on its band alone.
void RunTipBand(TTipBandItem& item);

} // namespace vask
