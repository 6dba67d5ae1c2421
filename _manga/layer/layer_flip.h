// The whole-bitmap flips of a raster layer that the layer flip commands run
// and their undo records run again: a mirror or an upside-down flip of a
// layer whose place on the page is its own mirror image leaves the place as
// it is and is its own inverse, so that flipping again gives back every
// pixel.
#pragma once

namespace vask {

class CMangaLayer;

// Flips the bitmap of a 1, 8, 32 or 64-bit layer in place with the
// tile-wise mirrors (horizontal: columns, else rows). False, with nothing
// changed, for other kinds and when the memory for the flip cannot be had.
bool FlipRasterBitmap(CMangaLayer& layer, bool horizontal);
// Whether FlipRasterBitmap takes the layer and its place about the page
// (the document's size; without a document, any place) is that place.
bool IsSelfInverseFlip(const CMangaLayer& layer, bool horizontal);

} // namespace vask
