// The passes of the closed-area fill: from a seed, the 4-connected area of
// the seed's line bit (normally the spaces between line pixels), bounded by
// a region mask, is written into an output mask, and the result tells
// whether it leaked out of the region or touched the image border. The gap
// pass also treats the pixels of a gap image as walls and, when the area did
// not leak, fills the gap pixels adjacent to it (and those connected to
// them) in a second stage.
#pragma once

#include "_manga/edit/seed_fill.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

// The output mask has the line image's size; a region value of 0, or a
// position outside the region mask, is outside the region. Tolerance is not
// used. False, doing nothing, when the seed lies outside the line image
// (and when value is 0 or the output mask has another size); else true.
bool FillClosedArea(int32_t x, int32_t y, const CImageTile1& line, CImageTile8& out, const CImageTile8& region,
                    uint8_t value, int32_t tolerance, TFillResult& result);
bool FillClosedAreaGap(int32_t x, int32_t y, const CImageTile1& line, CImageTile8& out, const CImageTile8& region,
                       const CImageTile1& gap, uint8_t value, int32_t tolerance, TFillResult& result);

} // namespace vask
