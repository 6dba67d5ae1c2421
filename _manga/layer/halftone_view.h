// The halftone view of an 8-bit grey layer: its grey values screened into a
// 1-bit image, tile by tile, through the layer's halftone table. The screen
// is anchored to the document: a layer at a negative offset shifts the
// screen by the table's phase, so that moving a layer by whole tiles does
// not move the dots against the page.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

class CHalftoneTable;

// Screens the rectangle (x, y, w, h) of source into target, in whole 128 x
// 128 tiles (the rectangle clipped to target, then aligned outwards). Cells
// whose source tile is absent with value 0 become absent; every other target
// tile is created on the calling thread and screened by one work item
// (RunWorkItems, work_items.h). Reading a present source tile counts one
// revision on it; each screened target tile counts one.
void RenderHalftoneTiles(const CHalftoneTable& table, CImageTile1& target, CImageTile8& source, int32_t x, int32_t y,
                         int32_t w, int32_t h, int32_t ofsX, int32_t ofsY);

// One tile's job: target tile (col, row), which must exist, gets the
// table's bit for every pixel of the source tile (or value everywhere when
// source is null) at position (col * 128 + px + x, row * 128 + py + y), px
// and py the table's phase (CHalftoneTable::GetPhase) of the offsets.
void RenderHalftoneTile(const CHalftoneTable& table, CImageTile1& target, const CImage8* source, uint8_t value,
                        int32_t col, int32_t row, int32_t ofsX, int32_t ofsY);

} // namespace vask
