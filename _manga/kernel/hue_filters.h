// Hue, saturation and lightness filters of 32- and 64-bit tiled images, each
// in its own colour model: HSV, HLS, HLS2 (HLS with a lightness step on the
// finished colour), HCL (hue, chroma and the luma 0.3 R + 0.59 G + 0.11 B)
// and HLS with integer percentages.
//
// Every kernel makes one job per tile of the work rectangle's span (absent
// transparent-black tiles have none) and runs the jobs on the thread pool
// (tile_jobs.h). Pixels with alpha 0 or selection 0 are never written; alpha
// never changes. Under a partial selection m the colour channels mix as
// form A, Div255(new m + old (255 - m)), in the 32-bit kernels and the 64-bit
// HSV and HLS kernels, and as form B, (u + (u >> 16)) >> 16 with
// u = new (m 256) + old ((255 - m) 256) + 1, in the other 64-bit kernels.
//
// Hue offsets are in degrees; a hue shifted past 360 or below 0 is brought
// back once each way; a pixel without a hue keeps none.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

// HSV: saturation and value scaled by their factors and capped. The 32-bit
// kernel works in the integer model (tenths of a degree, thousandths).
void FilterHSV32(const TFilterContext& ctx, CImageTile32& image, double hue, double saturation, double value);
void FilterHSV64(const TFilterContext& ctx, CImageTile64& image, double hue, double saturation, double value);
// HLS: lightness and saturation scaled by their factors and capped at 1.
void FilterHLS32(const TFilterContext& ctx, CImageTile32& image, double hue, double lightness, double saturation);
void FilterHLS64(const TFilterContext& ctx, CImageTile64& image, double hue, double lightness, double saturation);
// HLS2: saturation scaled; the lightness factor d (held at 0..2) then scales
// each channel c of the colour towards black (d <= 1: trunc(d c)) or white
// (c + trunc((d - 1) (full - c))).
void FilterHLS2_32(const TFilterContext& ctx, CImageTile32& image, double hue, double lightness, double saturation);
void FilterHLS2_64(const TFilterContext& ctx, CImageTile64& image, double hue, double lightness, double saturation);
// HCL: an adjustment b above 0 moves chroma (luma) towards 1 by b, below 0
// towards 0 by -b.
void FilterHCL32(const TFilterContext& ctx, CImageTile32& image, float hue, float chroma, float luma);
void FilterHCL64(const TFilterContext& ctx, CImageTile64& image, float hue, float chroma, float luma);
// Percent HLS: saturation moved towards 1 (above 0) or 0 (below 0) by the
// percentage, then each channel towards white or black by the lightness
// percentage in integer arithmetic.
void FilterHLSPercent32(const TFilterContext& ctx, CImageTile32& image, int32_t hue, int32_t lightness,
                        int32_t saturation);
void FilterHLSPercent64(const TFilterContext& ctx, CImageTile64& image, int32_t hue, int32_t lightness,
                        int32_t saturation);

} // namespace vask
