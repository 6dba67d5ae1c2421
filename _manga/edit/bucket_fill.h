// The bucket fill's entries that the automatic selection shares: the seed
// fills with gap closing over the canvas composite and over a layer.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CMangaEdit;
class CMangaLayer;

// The region around (x, y) of the visible composite, with the current
// selection marked in it when addSelection is set, found with the wand's gap
// setting into mask; true when a region was found.
bool WandCompositeWithGapClosing(CMangaEdit* edit, int32_t x, int32_t y, CImageTile8& mask, bool addSelection);
// The same over the layer's edit target (its image or its mask) in the
// layer's coordinates, within the clip rectangle when one is given.
bool WandLayerWithGapClosing(CMangaEdit* edit, int32_t x, int32_t y, CMangaLayer* layer, const TRect* clip,
                             CImageTile8& mask);

} // namespace vask
