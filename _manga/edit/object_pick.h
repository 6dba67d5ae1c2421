// Picking by a dragged rectangle or a click: the vector objects of the
// current vector layer (select-and-move tool) and whole layers (layer-pick
// tool). Rectangles may have negative sizes; they are normalised first.
#pragma once

#include <cstdint>

namespace vask {

class CMangaEdit;

// The document's current layer is a vector layer.
bool IsCurrentLayerVector(CMangaEdit* edit);
bool CanPickLayers();

// mode 0 replace, 1 add, 2 toggle. Objects whose handle points the
// rectangle holds are marked (the last one hit current), then a click hit
// of the point (x, y); with nothing marked at the end the object whose
// handle point lies nearest to the rectangle's centre. Nothing while the
// edit context is busy.
void PickVectorObjects(CMangaEdit* edit, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode);
// mode 0 replace, 1 add, 2 remove: the visible raster and text layers whose
// content meets the rectangle. A click picks the layer under the point
// (0x20001); otherwise 1.
uint32_t PickLayers(CMangaEdit* edit, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode);

} // namespace vask
