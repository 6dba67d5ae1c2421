// Drawing helpers and whole-image operations of the 32-bit image: runs,
// discs, gradients, checkerboards, flattening, per-pixel operations,
// premultiplication, mirroring, comparisons and cropping. The members are
// declared with CImage32 in image.h; this header adds the free functions.
#pragma once

#include "_manga/image/image.h"
#include "_manga/core/rect.h"

namespace vask {

// Where two images differ: the whole of a when the sizes differ, else the
// bounding rectangle of the differing pixels (all-zero when none).
TRect GetDiffRect(const CImage32& a, const CImage32& b);

} // namespace vask
