// Round dabs into tiled images of every depth: the per-dab set-up, the row
// rasteriser of each tile format, and the entries that paint a dab's rows on
// the calling thread or, for radii of 256 and more, on up to eight parallel
// bands of rows.
//
// Serial rows fetch their tiles through the counting accessors of the tiled
// image. The parallel path fetches (and counts) every tile the dab touches,
// in the target and in the mask, once on the calling thread before the bands
// run; the band rows then read the tile tables without counting, so no two
// threads ever update the same edit count. Pixels come out identical to the
// serial path.
#pragma once

#include "_manga/raster/dab.h"
#include "_manga/pixel/dab_falloff.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

// Per-dab (and per-band) state of the row rasteriser; the row fields are set
// for every row. Style records: TPixel8 for 1-bit and 8-bit targets.
template <class TPixel>
struct TDabSetup {
    double m_centreX = 0.0;
    double m_centreY = 0.0;
    double m_radius = 0.0;
    int32_t m_c8x = 0; // int(centre * 8)
    int32_t m_c8y = 0;
    int32_t m_rowX8 = 0; // per row: 8 * box.x - m_c8x
    int32_t m_rowY8 = 0; // per row: 8 * y - m_c8y
    int32_t m_maskX = 0; // per row: box.x + mask offset x
    int32_t m_maskY = 0; // per row: y + mask offset y
    int64_t m_r2 = 0;    // squared radius in 1/8 pixel
    int64_t m_rin2 = 0;  // squared radius - 2 in 1/8 pixel (0 when r <= 2)
    int32_t m_samples = 0;
    int32_t m_stepX = 0;
    int32_t m_stepY = 0;
    int32_t m_rn = 0;   // int(radius * samples)
    int64_t m_rn2 = 0;
    int32_t m_cnx = 0;  // int(centre * samples)
    int32_t m_cny = 0;
    uint8_t m_maximum = 0;
    uint32_t m_maxValue = 0; // value * opacity / 255; read by 8-bit rows
    uint8_t m_unused = 0;
    uint8_t m_small = 0;
    TPixel m_value = TPixel();
    TPixel m_valueCopy = TPixel();
    CDabFalloff m_falloff; // built with the opacity as scale for soft styles
    int32_t m_h = 0;       // int(radius * 4), the falloff index scale
    const TDabParam<TPixel>* m_style = nullptr;
    const TRect* m_box = nullptr;
    // Set by the parallel path: every tile of the rows was fetched and
    // counted beforehand, so the rows read the tile tables without counting.
    uint8_t m_tilesReady = 0;
    // The sub-sample grid of samples, stepX and stepY.
    TDabSampleGrid m_grid;
};

// Fills every per-dab field for the style, the dab and its clipped box
// (which must outlive the set-up). False when a soft style's falloff table
// cannot be built.
template <class TPixel>
bool PrepareDabSetup(TDabSetup<TPixel>& setup, const TDabParam<TPixel>& style, const TDabCircle& dab,
                     const TRect& box);

// Sets the row fields of the set-up for row y.
template <class TPixel>
void SetDabRow(TDabSetup<TPixel>& setup, const TDabMask& mask, int32_t y);

extern template bool PrepareDabSetup(TDabSetup<TPixel8>&, const TDabParam<TPixel8>&, const TDabCircle&,
                                     const TRect&);
extern template bool PrepareDabSetup(TDabSetup<TPixel16>&, const TDabParam<TPixel16>&, const TDabCircle&,
                                     const TRect&);
extern template bool PrepareDabSetup(TDabSetup<TPixel32>&, const TDabParam<TPixel32>&, const TDabCircle&,
                                     const TRect&);
extern template bool PrepareDabSetup(TDabSetup<TPixel64>&, const TDabParam<TPixel64>&, const TDabCircle&,
                                     const TRect&);
extern template void SetDabRow(TDabSetup<TPixel8>&, const TDabMask&, int32_t);
extern template void SetDabRow(TDabSetup<TPixel16>&, const TDabMask&, int32_t);
extern template void SetDabRow(TDabSetup<TPixel32>&, const TDabMask&, int32_t);
extern template void SetDabRow(TDabSetup<TPixel64>&, const TDabMask&, int32_t);

// ---- row rasterisers: one row y of the set-up's box ----
// The row creates the target tiles it crosses and ends early at a tile that
// lies outside the grid or cannot be allocated. The mask (may be null) is
// read at (maskX + x - box.x, maskY); the texture (may be null) at (x, y).

// Sets or clears bits (bit 0 of the value); no texture; mask tested at 128.
void DrawDabRow(CImageTile1& target, CImageTile8* mask, const CImage8* texture, const TDabSetup<TPixel8>& setup,
                int32_t y);
// Lerp, union or maximum of the value.
void DrawDabRow(CImageTile8& target, CImageTile8* mask, const CImage8* texture, const TDabSetup<TPixel8>& setup,
                int32_t y);
void DrawDabRow(CImageTile16& target, CImageTile8* mask, const CImage8* texture, const TDabSetup<TPixel16>& setup,
                int32_t y);
// Source-over, or a colour blend that keeps the destination alpha; no texture.
void DrawDabRow(CImageTile32& target, CImageTile8* mask, const CImage8* texture, const TDabSetup<TPixel32>& setup,
                int32_t y);
void DrawDabRow(CImageTile64& target, CImageTile8* mask, const CImage8* texture, const TDabSetup<TPixel64>& setup,
                int32_t y);
// The colour channels blend source-over and the alpha moves towards the
// colour's alpha; no dither.
void DrawDabRowAlphaLerp(CImageTile64& target, CImageTile8* mask, const CImage8* texture,
                         const TDabSetup<TPixel64>& setup, int32_t y);

// ---- entries ----

// The dab's pixel box clipped to the target; false when it is empty.
bool GetDabBounds(const TDabCircle& dab, const CImageTile1& target, TRect& box);
bool GetDabBounds(const TDabCircle& dab, const CImageTile8& target, TRect& box);
bool GetDabBounds(const TDabCircle& dab, const CImageTile16& target, TRect& box);
bool GetDabBounds(const TDabCircle& dab, const CImageTile32& target, TRect& box);
bool GetDabBounds(const TDabCircle& dab, const CImageTile64& target, TRect& box);

// Radius 256 or more: painted on parallel bands.
bool IsLargeDab(const TDabCircle& dab);

// Rows of band k of n over the box: H = n * ceil(box.h / n) rows split into n
// equal bands, each cut at the box's bottom; first >= end for empty bands.
void GetDabBandRows(const TRect& box, int32_t n, int32_t k, int32_t& first, int32_t& end);

// Stamp one dab. True when its clipped box is not empty (the dab was drawn);
// false for a radius <= 0, a box outside the image, a centre or radius too
// far out for the fixed-point set-up, or a falloff table that cannot be had.
// DrawDab picks DrawDabParallel for large dabs, DrawDabSerial otherwise.
bool DrawDab(const TDabParam<TPixel8>& style, CImageTile1& target, const TDabCircle& dab, const TDabMask& mask);
bool DrawDab(const TDabParam<TPixel8>& style, CImageTile8& target, const TDabCircle& dab, const TDabMask& mask);
bool DrawDab(const TDabParam<TPixel16>& style, CImageTile16& target, const TDabCircle& dab, const TDabMask& mask);
bool DrawDab(const TDabParam<TPixel32>& style, CImageTile32& target, const TDabCircle& dab, const TDabMask& mask);
bool DrawDab(const TDabParam<TPixel64>& style, CImageTile64& target, const TDabCircle& dab, const TDabMask& mask);
bool DrawDabAlphaLerp(const TDabParam<TPixel64>& style, CImageTile64& target, const TDabCircle& dab,
                      const TDabMask& mask);

bool DrawDabSerial(const TDabParam<TPixel8>& style, CImageTile1& target, const TDabCircle& dab,
                   const TDabMask& mask);
bool DrawDabSerial(const TDabParam<TPixel8>& style, CImageTile8& target, const TDabCircle& dab,
                   const TDabMask& mask);
bool DrawDabSerial(const TDabParam<TPixel16>& style, CImageTile16& target, const TDabCircle& dab,
                   const TDabMask& mask);
bool DrawDabSerial(const TDabParam<TPixel32>& style, CImageTile32& target, const TDabCircle& dab,
                   const TDabMask& mask);
bool DrawDabSerial(const TDabParam<TPixel64>& style, CImageTile64& target, const TDabCircle& dab,
                   const TDabMask& mask);
bool DrawDabSerialAlphaLerp(const TDabParam<TPixel64>& style, CImageTile64& target, const TDabCircle& dab,
                            const TDabMask& mask);

bool DrawDabParallel(const TDabParam<TPixel8>& style, CImageTile1& target, const TDabCircle& dab,
                     const TDabMask& mask);
bool DrawDabParallel(const TDabParam<TPixel8>& style, CImageTile8& target, const TDabCircle& dab,
                     const TDabMask& mask);
bool DrawDabParallel(const TDabParam<TPixel16>& style, CImageTile16& target, const TDabCircle& dab,
                     const TDabMask& mask);
bool DrawDabParallel(const TDabParam<TPixel32>& style, CImageTile32& target, const TDabCircle& dab,
                     const TDabMask& mask);
bool DrawDabParallel(const TDabParam<TPixel64>& style, CImageTile64& target, const TDabCircle& dab,
                     const TDabMask& mask);
bool DrawDabParallelAlphaLerp(const TDabParam<TPixel64>& style, CImageTile64& target, const TDabCircle& dab,
                              const TDabMask& mask);

// ---- parallel bands ----

template <class TTile, class TPixel>
using TDabRowFunc = void (*)(TTile&, CImageTile8*, const CImage8*, const TDabSetup<TPixel>&, int32_t);

// One band of rows [m_firstRow, m_endRow) with its own set-up.
template <class TTile, class TPixel>
struct TDabBand {
    TDabSetup<TPixel>* m_setup = nullptr;
    TTile* m_target = nullptr;
    const TDabMask* m_mask = nullptr;
    int32_t m_firstRow = 0;
    int32_t m_endRow = 0;
    TDabRowFunc<TTile, TPixel> m_drawRow = nullptr; // the row rasteriser of the band
};

// Runs DrawDabBandWorker over the bands with ParallelFor; returns when all
// have finished.
template <class TTile, class TPixel>
void RunDabBands(const std::vector<TDabBand<TTile, TPixel>*>& bands);

// Work function: paints the rows of the band its work item carries.
template <class TTile, class TPixel>
void DrawDabBandWorker(void* param);

extern template void RunDabBands(const std::vector<TDabBand<CImageTile1, TPixel8>*>&);
extern template void RunDabBands(const std::vector<TDabBand<CImageTile8, TPixel8>*>&);
extern template void RunDabBands(const std::vector<TDabBand<CImageTile16, TPixel16>*>&);
extern template void RunDabBands(const std::vector<TDabBand<CImageTile32, TPixel32>*>&);
extern template void RunDabBands(const std::vector<TDabBand<CImageTile64, TPixel64>*>&);
extern template void DrawDabBandWorker<CImageTile1, TPixel8>(void*);
extern template void DrawDabBandWorker<CImageTile8, TPixel8>(void*);
extern template void DrawDabBandWorker<CImageTile16, TPixel16>(void*);
extern template void DrawDabBandWorker<CImageTile32, TPixel32>(void*);
extern template void DrawDabBandWorker<CImageTile64, TPixel64>(void*);

// Tile-level stand-in for a dab into a 32-bit image: tiles wholly inside a
// hard dab become uniform with the colour; tiles the rim crosses (and those
// inside a soft dab) are filled with the colour at half its alpha. False
// when the radius is not positive or the box is empty.
bool MarkDabTiles32(const TDabParam<TPixel32>& style, CImageTile32& target, const TDabCircle& dab);

} // namespace vask
