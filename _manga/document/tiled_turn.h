// Whole-image mirrors and quarter turns of tiled images in place, one
// template per family for the five tile formats; the canvas turns apply them
// to every bitmap of a document. Each takes the image and a progress
// callback that may be null.
//
// Not built yet: every member leaves the image as it is.
#pragma once

#include "_manga/core/progress.h"

namespace vask {

// Pixel (x, y) of a W x H image goes to (W - 1 - x, y).
template <class TTile>
void FlipTiledHorizontal(TTile& image, TProgressFunc progress);
// (x, H - 1 - y).
template <class TTile>
void FlipTiledVertical(TTile& image, TProgressFunc progress);
// (H - 1 - y, x); the image becomes H x W.
template <class TTile>
void RotateTiledRight(TTile& image, TProgressFunc progress);
// (y, W - 1 - x); the image becomes H x W.
template <class TTile>
void RotateTiledLeft(TTile& image, TProgressFunc progress);
// (W - 1 - x, H - 1 - y).
template <class TTile>
void RotateTiled180(TTile& image, TProgressFunc progress);

} // namespace vask
