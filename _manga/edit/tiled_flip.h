// Upside-down and mirror flips of a rectangle of a tiled image in place, for
// the layer and folder flips and the flips inside a selection's bounds.
//
// The rectangle must start inside the image and be no taller (vertical flip)
// or wider (horizontal flip) than it. Pixels of the rectangle outside the
// image read as 0 and that 0 moves into the image; writes outside it are
// dropped. A write equal to the uniform value of an absent tile creates
// nothing, so flipping uniform areas allocates no tile; no tile is freed.
// Instances: CImageTile1, CImageTile8, CImageTile16, CImageTile32, CImageTile64. progress
// may be null and cannot stop a flip.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"

namespace vask {

// Reverses the order of the rows inside rect, column by column (one progress
// report per column).
template <class TTile>
void FlipVertical(TTile& image, const TRect& rect, TProgressFunc progress);
// Reverses the order of the columns inside rect, row by row (one progress
// report per row).
template <class TTile>
void FlipHorizontal(TTile& image, const TRect& rect, TProgressFunc progress);
// The whole image.
template <class TTile>
void FlipVertical(TTile& image, TProgressFunc progress);
template <class TTile>
void FlipHorizontal(TTile& image, TProgressFunc progress);

} // namespace vask
