// Pixel writers of the polygon-mapped transform: one sampled value into one
// destination pixel, blended with coverage (1..255) times the transform's
// opacity. The tiled forms find the pixel's 128 x 128 tile, leave an absent
// tile absent when the write could not change it, create it otherwise and
// count its revision (twice for a created tile, once for a present one).
// Positions outside the destination are ignored.
//
// Derived opacities: a8 = MulDiv255(coverage, opacity) for 32-bit
// destinations; a16 = coverage x opacity (65025 becomes 65535) for 16 and
// 64-bit ones.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/resample/transform_polygon.h"

#include <cstdint>

namespace vask {

// 32-bit destinations. 64-bit values are reduced to their high bytes; 16 and
// 8-bit values become the alpha of param.m_color; a 1-bit value gives
// m_color opaque (1) or fully transparent (0) and nothing below coverage 128.
void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel64 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel32 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel16 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel8 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel1 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel64 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel32 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel16 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel8 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel1 v,
                          int32_t coverage);

// The samples of a row run, samples[i] at (x + i, y) at full coverage: the
// pixels and revision counts of PlotTransformedPixel sample by sample, each
// tile looked up once per run.
void PlotTransformedRun(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y,
                        const TPixel32* samples, int32_t count);

// 64-bit destinations: source-over with a16; 32-bit colours widened (x 257).
void PlotTransformedPixel(const TTransformParam& param, CImage64& dst, int32_t x, int32_t y, TPixel64 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile64& dst, int32_t x, int32_t y, TPixel64 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile64& dst, int32_t x, int32_t y, TPixel32 v,
                          int32_t coverage);

// 16-bit destinations: the value blended with a16. An 8-bit value is scaled
// by 256, or with param.m_maxWrite written as value x coverage where that is
// not below the pixel (opacity unused).
void PlotTransformedPixel(const TTransformParam& param, CImage16& dst, int32_t x, int32_t y, TPixel16 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile16& dst, int32_t x, int32_t y, TPixel16 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile16& dst, int32_t x, int32_t y, TPixel8 v,
                          int32_t coverage);

// 8-bit destinations: the value acts as coverage of full ink 255, blended at
// MulDiv255(coverage, MulDiv255(value, opacity)).
void PlotTransformedPixel(const TTransformParam& param, CImage8& dst, int32_t x, int32_t y, TPixel8 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile8& dst, int32_t x, int32_t y, TPixel8 v,
                          int32_t coverage);

// 1-bit destinations: sets the bit where the value is 1 and coverage >= 128;
// never clears one.
void PlotTransformedPixel(const TTransformParam& param, CImage1& dst, int32_t x, int32_t y, TPixel1 v,
                          int32_t coverage);
void PlotTransformedPixel(const TTransformParam& param, CImageTile1& dst, int32_t x, int32_t y, TPixel1 v,
                          int32_t coverage);

} // namespace vask
