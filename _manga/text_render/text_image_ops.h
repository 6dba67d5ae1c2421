// Whole-image steps of the text rasteriser: the quarter turn that sets a
// vertical (column) text upright, and the widening of a coverage mask that
// makes the coloured edges around glyphs.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/image.h"

#include <cstdint>

namespace vask {

// Turns the image 90 degrees clockwise: a w x h image becomes h x w, new
// pixel (x, y) taking old pixel (y, h - 1 - x), so the old top-left corner
// goes to the top-right. The progress callback (may be null) gets the row
// index and the new height after each row. Instances: CImage1, CImage32.
template <class TImage>
void RotateRight90(TImage& image, TProgressFunc progress);

extern template void RotateRight90<CImage1>(CImage1&, TProgressFunc);
extern template void RotateRight90<CImage32>(CImage32&, TProgressFunc);

// Widens the non-zero area of the 8-bit image by width pixels in place (a
// disc dilation run over 128 x 128 tiles, so empty regions cost nothing).
void WidenAlpha8(CImage8& image, int32_t width);

} // namespace vask
