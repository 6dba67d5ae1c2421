// Whole-image mirrors and quarter turns of tiled images in place, one
// template per family for the five tile formats; the canvas turns apply them
// to every bitmap of a document, the vector objects to their own images.
//
// Each takes the image and a progress callback that may be null (one report
// per source tile row). The source is kept in a scratch image of the same
// class: the forms without a scratch argument create and destroy their own,
// the others take the caller's (its contents are replaced). When the scratch
// copy cannot be made the image is left as it is. Pixels of a created target
// tile outside the image are 0; a tile reversed in place keeps its own.
// - The mirrors work on the workers (ParallelFor), line of tiles by line (a
//   tile row for a mirror, a tile column for an upside-down flip). A line
//   whose tiles are all present (8, 16, 32 and 64 bits) is reversed in its
//   own tiles, which stay present. In the others, tile by tile, a target
//   tile whose source pixels are all one value v stays absent (v = 0) or
//   becomes an absent tile of v (when it lies wholly inside the image); any
//   other is created and written row by row from its one or two source
//   tiles. They answer true; false, with the image as it was, when the
//   memory for the mirror cannot be had.
// - The turns write every pixel of the source tiles that are present or of
//   a non-zero value one by one (absent tiles of value 0 cost nothing); a
//   target tile exists only where a written pixel differs from its uniform
//   value.
//
// Instances by format (1, 8, 16, 32, 64 bits):
// - FlipTiledHorizontal, FlipTiledVertical: own scratch, every format.
// - RotateTiledRight: caller's scratch, every format; own scratch for 8, 16
//   and 32 bits (1 bit: RotateInPlace90, vector_helpers.h).
// - RotateTiledLeft: caller's scratch, every format; own scratch for 1, 8,
//   16 and 32 bits.
// - RotateTiled180: caller's scratch, every format; own scratch for 8 and
//   16 bits (1 bit: RotateInPlace180, vector_helpers.h).
#pragma once

#include "_manga/core/progress.h"

namespace vask {

// Pixel (x, y) of a W x H image goes to (W - 1 - x, y).
template <class TTile>
bool FlipTiledHorizontal(TTile& image, TProgressFunc progress);
// (x, H - 1 - y).
template <class TTile>
bool FlipTiledVertical(TTile& image, TProgressFunc progress);
// (H - 1 - y, x); the image becomes H x W.
template <class TTile>
void RotateTiledRight(TTile& image, TProgressFunc progress);
template <class TTile>
void RotateTiledRight(TTile& image, TTile& scratch, TProgressFunc progress);
// (y, W - 1 - x); the image becomes H x W.
template <class TTile>
void RotateTiledLeft(TTile& image, TProgressFunc progress);
template <class TTile>
void RotateTiledLeft(TTile& image, TTile& scratch, TProgressFunc progress);
// (W - 1 - x, H - 1 - y).
template <class TTile>
void RotateTiled180(TTile& image, TProgressFunc progress);
template <class TTile>
void RotateTiled180(TTile& image, TTile& scratch, TProgressFunc progress);

} // namespace vask
