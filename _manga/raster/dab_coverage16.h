// A hard round dab into a flat 16-bit coverage image: corner tests in 1/32
// pixel, supersampled rim pixels, and the value combined by lerp or by
// maximum. No falloff, mask, texture or dither.
#pragma once

#include "_manga/raster/dab.h"
#include "_manga/image/image.h"
#include "_manga/pixel/pixel.h"

namespace vask {

// Stamps the dab (in the image's pixel coordinates) with the style's value,
// opacity, antiAlias, samples, steps and maximum. False for a radius of 0 or
// less, a dab too far out for the fixed-point set-up, or a box that misses
// the image; true otherwise.
bool DrawDabCoverage16(const TDabParam<TPixel16>& style, CImage16& image, const TDabCircle& dab);
// The same with the grid MakeDabSampleGrid makes of the style's samples and
// steps, made by a caller that draws many dabs of one grid.
bool DrawDabCoverage16(const TDabParam<TPixel16>& style, const TDabSampleGrid& grid, CImage16& image,
                       const TDabCircle& dab);

} // namespace vask
