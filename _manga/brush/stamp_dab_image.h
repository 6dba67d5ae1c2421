// The finger brush's stamp on 8-bit layers: every pixel a round dab covers in
// a 16-bit tiled image is blended toward the value a second 16-bit tiled
// image (the picked-up image) holds at the matching position, by the dab's
// radial falloff. Works row by row through the target's first row buffer, so
// it must not run twice at once on one image; it starts no workers.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/dab.h"

#include <cstdint>

namespace vask {

// Target pixel (px, py) reads the source at (srcX + px - trunc(x), srcY + py
// - trunc(y)) clamped into the source. The record's opacity, anti-alias,
// sample count and steps, falloff kind and exponent are read (the falloff
// table is always used); the mask reference's mask and offsets, not its
// texture. False when the source is missing, the radius is 0 or less, the
// centre or radius is not finite or too far out for the fixed-point set-up,
// the falloff table cannot be had, or the dab's bounds miss the target.
bool StampDabImage16(const TDabParam<TPixel16>& param, CImageTile16& target, const TDabCircle& circle,
                     const TDabMask& mask, const CImageTile16* source, int32_t srcX, int32_t srcY);

} // namespace vask
