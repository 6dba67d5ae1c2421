// Thick axis-parallel guide lines of the comic guide: two or three
// one-pixel lines (DrawLine) side by side between integer end points.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

// The line and the one a row above it (y - 1).
void DrawGuideLineH2(CImageTile32& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel32 colour,
                     uint8_t opacity);
// The line and the one a column left of it (x - 1).
void DrawGuideLineV2(CImageTile32& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel32 colour,
                     uint8_t opacity);
// The lines at y + 1, y and y - 1.
void DrawGuideLineH3(CImageTile32& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel32 colour,
                     uint8_t opacity);
// The lines at x + 1, x and x - 1.
void DrawGuideLineV3(CImageTile32& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel32 colour,
                     uint8_t opacity);

} // namespace vask
