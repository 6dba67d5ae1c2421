// Round dabs into one flat image (in practice one 128 x 128 tile of a layer,
// described by a TDabTarget): a full rasteriser with corner tests,
// supersampling and a rim fade for radii below 50, a simple one with one
// integer distance test per pixel from radius 50 on, and the whole-image
// case for tiles the dab covers entirely.
//
// The alpha of a pixel is computed alike for every format (8-bit alphas for
// 8 and 32-bit images, 16-bit alphas for 16 and 64-bit ones); a pixel whose
// alpha comes out 0 is left alone. The write rules: 8 and 16-bit values lerp
// towards the value or take the maximum, 32-bit colours blend source-over,
// 64-bit pixels take one of the colour, clone or displacement operations of
// dab_flat64.cpp.
//
// Each call touches only its own image; the style, the falloff table, the
// mask and the texture are read-only, so calls for different images may run
// in parallel.
#pragma once

#include "_manga/raster/dab.h"
#include "_manga/image/image.h"
#include "_manga/pixel/pixel.h"

namespace vask {

// The entry: target.m_whole paints the whole image at the style's opacity
// (ignoring mask, texture, falloff and rim fade); otherwise radii of 50 and
// more take DrawDabFlatSimple, smaller ones DrawDabFlatFull. A radius of 0 or
// less, or a dab too far out for the fixed-point set-up, draws nothing.
void DrawDabFlat(const TDabParam<TPixel8>& style, CImage8& image, const TDabTarget& target);
void DrawDabFlat(const TDabParam<TPixel16>& style, CImage16& image, const TDabTarget& target);
void DrawDabFlat(const TDabParam<TPixel32>& style, CImage32& image, const TDabTarget& target);
void DrawDabFlat(const TDabParam<TPixel64>& style, CImage64& image, const TDabTarget& target);

// Sub-pixel coverage: corner tests in 1/8 pixel, supersampled rim pixels,
// the rim fade of the style's edge width, mask, falloff and texture.
void DrawDabFlatFull(const TDabParam<TPixel8>& style, CImage8& image, const TDabTarget& target);
void DrawDabFlatFull(const TDabParam<TPixel16>& style, CImage16& image, const TDabTarget& target);
void DrawDabFlatFull(const TDabParam<TPixel32>& style, CImage32& image, const TDabTarget& target);
void DrawDabFlatFull(const TDabParam<TPixel64>& style, CImage64& image, const TDabTarget& target);

// Whole pixels inside the integer radius around the integer centre, with a
// linear fade over the rim band when anti-aliased.
void DrawDabFlatSimple(const TDabParam<TPixel8>& style, CImage8& image, const TDabTarget& target);
void DrawDabFlatSimple(const TDabParam<TPixel16>& style, CImage16& image, const TDabTarget& target);
void DrawDabFlatSimple(const TDabParam<TPixel32>& style, CImage32& image, const TDabTarget& target);
void DrawDabFlatSimple(const TDabParam<TPixel64>& style, CImage64& image, const TDabTarget& target);

// A pixel multiplied by the style's opacity with rounding: grey values
// wholly, colours in their alpha only.
TPixel8 ScaleByDabOpacity(TPixel8 pixel, const TDabParam<TPixel8>& style);
TPixel16 ScaleByDabOpacity(TPixel16 pixel, const TDabParam<TPixel16>& style);
TPixel32 ScaleByDabOpacity(TPixel32 pixel, const TDabParam<TPixel32>& style);
TPixel64 ScaleByDabOpacity(TPixel64 pixel, const TDabParam<TPixel64>& style);

} // namespace vask
