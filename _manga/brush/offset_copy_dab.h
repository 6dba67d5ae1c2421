// The offset-copy dab of the stamp brush type: every pixel a round dab
// covers takes the value the same image holds at a fixed copy offset,
// wrapping around the image's edges, blended by the dab's alpha. Works on
// 1-bit and 8-bit layer images, pixel by pixel, reading and writing in one
// pass (an offset into the dab's own area reads pixels it already changed).
// Single-threaded.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/dab.h"

#include <cstdint>

namespace vask {

// Paints the dab. The record's opacity, anti-alias, sample count and steps,
// m_normalBlend (1 blends by alpha, 0 writes the value), falloff (a table of
// the record's kind and exponent scaled by the opacity) and dither are read;
// the mask reference's mask and offsets, not its texture. False when the
// radius is 0 or less, the centre or radius is not finite or too far out for
// the fixed-point set-up, the falloff table cannot be had, or the bounds miss
// the image; otherwise true.
bool DrawOffsetCopyDab(const TDabParam<TPixel8>& param, CImageTile1& target, const TDabCircle& circle,
                       const TDabMask& mask, int32_t copyX, int32_t copyY);
bool DrawOffsetCopyDab(const TDabParam<TPixel8>& param, CImageTile8& target, const TDabCircle& circle,
                       const TDabMask& mask, int32_t copyX, int32_t copyY);

} // namespace vask
