/*
 * Mirrors tiled images in place, either inside a rectangle or as a whole. The rectangle forms walk
 * the columns or rows one at a time and let ReverseFlipLine turn each through a single reused
 * buffer, so they work at any pixel offset. The whole-image forms hand over to the tiled turn
 * routines.
 */
#include "_manga/edit/tiled_flip.h"

#include "_manga/image/tiled_turn.h"
#include "_manga/image/image_tile.h"

#include <vector>

namespace vask {

namespace {

// Reads count pixels from (x, y) in steps of (dx, dy) and writes them back in
// reverse order along the same line.
template <class TTile>
void ReverseFlipLine(TTile& image, std::vector<typename TTile::TPixel>& line, int32_t x, int32_t y, int32_t dx,
                 int32_t dy)
{
    // The whole line is read before the first write; otherwise the second half would pick up
    // values already overwritten. With count 3 from x = 5, the pixel at 5 goes to 7, 6 stays and 7
    // goes to 5.
    const int32_t count = static_cast<int32_t>(line.size());
    for (int32_t k = 0; k < count; ++k)
        line[k] = image.GetPixel(x + k * dx, y + k * dy);
    for (int32_t k = 0; k < count; ++k)
        image.SetPixel(x + (count - 1 - k) * dx, y + (count - 1 - k) * dy, line[k]);
}

} // namespace

template <class TTile>
void FlipVertical(TTile& image, const TRect& rect, TProgressFunc progress)
{
    // Also keeps a negative height from becoming a huge size_t in the buffer size below.
    if (rect.w <= 0 || rect.h <= 0)
        return;
    std::vector<typename TTile::TPixel> line(static_cast<size_t>(rect.h));
    for (int32_t x = rect.x; x < rect.x + rect.w; ++x) {
        ReverseFlipLine(image, line, x, rect.y, 0, 1);
        // Sent after the column is done and counted from 0: a width of 4 reports 0, 1, 2 and 3 of
        // 4.
        if (progress != nullptr)
            SetProgressCount(progress, x - rect.x, rect.w);
    }
}

template <class TTile>
void FlipHorizontal(TTile& image, const TRect& rect, TProgressFunc progress)
{
    if (rect.w <= 0 || rect.h <= 0)
        return;
    std::vector<typename TTile::TPixel> line(static_cast<size_t>(rect.w));
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        ReverseFlipLine(image, line, rect.x, y, 1, 0);
        if (progress != nullptr)
            SetProgressCount(progress, y - rect.y, rect.h);
    }
}

// The whole image: the document's tile-wise mirrors.
template <class TTile>
void FlipVertical(TTile& image, TProgressFunc progress)
{
    FlipTiledVertical(image, progress);
}

template <class TTile>
void FlipHorizontal(TTile& image, TProgressFunc progress)
{
    FlipTiledHorizontal(image, progress);
}

#define VASK_TILED_FLIP(TTILE)                                                    \
    template void FlipVertical<TTILE>(TTILE&, const TRect&, TProgressFunc);   \
    template void FlipHorizontal<TTILE>(TTILE&, const TRect&, TProgressFunc); \
    template void FlipVertical<TTILE>(TTILE&, TProgressFunc);                 \
    template void FlipHorizontal<TTILE>(TTILE&, TProgressFunc);
VASK_TILED_FLIP(CImageTile1)
VASK_TILED_FLIP(CImageTile8)
VASK_TILED_FLIP(CImageTile16)
VASK_TILED_FLIP(CImageTile32)
VASK_TILED_FLIP(CImageTile64)
#undef VASK_TILED_FLIP

} // namespace vask
