// The band resampler of the bitmap brush types: renders a rotated, scaled
// 8-bit tip into a band of destination rows of a flat 8-bit dab image.
#pragma once

#include "_manga/image/image.h"

#include <cstdint>

namespace vask {

struct TTurn;

// Destination pixel (X, Y) of the band (x, y, w, h) takes the value
// TransformImage (resample/transform_image.h) gives it for the rectangle of
// the band's columns and every destination row, the angle given by its turn
// (cosine and sine, GetTurn in core/maths.h); kind 0 nearest (pixels
// outside the source keep their value), 1 bilinear, 2 bicubic. stepScaleXY
// (may be null) holds the per-axis factors. Writes only the rows of its
// band, so bands of one image may run at once, and however the rows are
// split, the bands together equal one call over all of them.
void ResampleRotatedBand(CImage8& dst, const CImage8& src, const TTurn& turn, double scale, int32_t kind,
                         const double* stepScaleXY, int32_t x, int32_t y, int32_t w, int32_t h, double srcCenterX,
                         double srcCenterY, double offsetX, double offsetY);

} // namespace vask
