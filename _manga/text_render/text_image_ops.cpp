/*
 * Turns images by remapping every pixel from a copy, and widens masks by dilating them as tiles
 * and writing the tiles back.
 */
#include "_manga/text_render/text_image_ops.h"

#include "_manga/kernel/dilate.h"
#include "_manga/image/image_tile.h"

#include <algorithm>

namespace vask {

template <class TImage>
void RotateRight90(TImage& image, TProgressFunc progress)
{
    const TImage old(image);
    const int32_t w = old.m_width;
    const int32_t h = old.m_height;
    image.Resize(h, w);
    // A resize that did not take effect ends the turn before any unchecked write.
    if (image.m_width != h || image.m_height != w)
        return;
    for (int32_t y = 0; y < w; ++y) {
        // For a 3 x 2 image, new pixel (1, 0) takes old pixel (0, 0).
        for (int32_t x = 0; x < h; ++x)
            image.SetPixelUnchecked(x, y, old.GetPixel(y, h - 1 - x));
        if (progress != nullptr)
            SetProgressCount(progress, y, w);
    }
}

// The template body is visible only here, so another pixel type needs its own instance.
template void RotateRight90<CImage1>(CImage1&, TProgressFunc);
template void RotateRight90<CImage32>(CImage32&, TProgressFunc);

void WidenAlpha8(CImage8& image, int32_t width)
{
    const int32_t w = image.m_width;
    const int32_t h = image.m_height;
    CImageTile8 tiles(image);
    DilateDisc8(tiles, width, nullptr);
    image.Resize(w, h);
    const int32_t size = CImageTile8::kTileSize;
    for (int32_t row = 0; row < tiles.m_tilesY; ++row) {
        for (int32_t col = 0; col < tiles.m_tilesX; ++col) {
            TPixel8 value;
            const CImage8* tile = tiles.GetTileOrValue(col, row, value);
            const int32_t x0 = col * size;
            const int32_t y0 = row * size;
            // Tiles at the right and bottom are cut to the image: at width 300, column 2 starts at
            // 256 and copies 44 pixels.
            const int32_t bw = std::min(size, w - x0);
            const int32_t bh = std::min(size, h - y0);
            if (tile == nullptr)
                image.FillRect(x0, y0, bw, bh, value);
            else
                image.CopyRectTo(x0, y0, *tile, 0, 0, bw, bh);
        }
    }
}

} // namespace vask
