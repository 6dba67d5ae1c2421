/*
 * Draws thick guide lines as neighbouring one-pixel lines, each public function choosing only the
 * shift direction and the range of steps.
 */
#include "_manga/layer/guide_lines.h"

#include "_manga/raster/line_draw.h"

namespace vask {

namespace {

// The line moved by k (dx, dy) for every k in first..last.
void DrawParallelLines(CImageTile32& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy,
                       int32_t first, int32_t last, TPixel32 colour, uint8_t opacity)
{
    // Counts downwards, so first must not be below last or nothing is drawn. The shift should run
    // across the line: along it, the copies would overlap and a partial opacity would build up.
    for (int32_t k = first; k >= last; --k)
        DrawLine(target, x1 + k * dx, y1 + k * dy, x2 + k * dx, y2 + k * dy, colour, opacity);
}

} // namespace

void DrawGuideLineH2(CImageTile32& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel32 colour,
                     uint8_t opacity)
{
    DrawParallelLines(target, x1, y1, x2, y2, 0, 1, 0, -1, colour, opacity);
}

void DrawGuideLineV2(CImageTile32& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel32 colour,
                     uint8_t opacity)
{
    DrawParallelLines(target, x1, y1, x2, y2, 1, 0, 0, -1, colour, opacity);
}

void DrawGuideLineH3(CImageTile32& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel32 colour,
                     uint8_t opacity)
{
    // For a line at y = 50 the steps 1, 0, -1 draw rows 51, 50 and 49.
    DrawParallelLines(target, x1, y1, x2, y2, 0, 1, 1, -1, colour, opacity);
}

void DrawGuideLineV3(CImageTile32& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel32 colour,
                     uint8_t opacity)
{
    DrawParallelLines(target, x1, y1, x2, y2, 1, 0, 1, -1, colour, opacity);
}

} // namespace vask
