// The seed fill of the bucket fill with gap closing: from a seed, over the
// pixels of the seed's region value (4-connected), bounded by an allowed
// area and stopped by line pixels, whose touched parts are filled in a
// second pass.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/edit/seed_fill.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

// Region, out, stop and allow are 8-bit images of one size. Phase 1 writes
// value into out over the seed's region value; an allow value of 0 sets
// result.leak and a non-zero stop value ends a scan and is kept for phase 2,
// which fills from those pixels over stop value 255 and adds the pixels its
// scans pass to result.count. Touching the image border sets result.edge.
// 0 when the seed lies outside the region image (or the images differ in
// size, or value is 0), else 1.
int32_t SeedFillRegion(const CImageTile8& region, CImageTile8& out, const CImageTile8& stop,
                       const CImageTile8& allow, int32_t sx, int32_t sy, uint8_t value, const TRect* rect,
                       TFillResult& result);

} // namespace vask
