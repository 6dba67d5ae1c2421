// The whole-image conversion behind the effect render of 1-bit and 8-bit
// layers: a 1 or 8-bit tiled image painted tile by tile into a 32-bit tiled
// image of the same size, in a colour (8 bits: the colour with the source
// value as its alpha; 1 bit: the colour where set, 0 where clear). Absent
// zero source tiles clear their destination tile; uniform ones are painted
// from one prepared row.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

namespace vask {

// False, nothing changed, when the sizes differ. Reading a present source
// tile counts a revision of it. Instances: CImageTile8 and
// CImageTile1. The colour defaults to opaque black.
template <class TSrc>
bool ConvertToImage32(CImageTile32& dst, TSrc& src, TPixel32 colour = TPixel32());

} // namespace vask
