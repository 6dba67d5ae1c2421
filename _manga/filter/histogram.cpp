/*
 * Counts pixel levels of tiled images into tables owned by the caller. ForEachPixel walks the
 * tiles and passes each value with a repeat count to a small callback, which extracts the levels
 * through LevelsOf and adds them. The public functions choose the pixel type and whether colours
 * share one table or have their own.
 */
#include "_manga/filter/histogram.h"

#include <algorithm>

namespace vask {

namespace {

// The red, green and blue levels of a pixel, false for an invisible one.
bool LevelsOf(TPixel32 p, uint32_t& r, uint32_t& g, uint32_t& b)
{
    r = (p.m_v >> 16) & 255;
    g = (p.m_v >> 8) & 255;
    b = p.m_v & 255;
    return (p.m_v >> 24) != 0;
}

// Visibility uses the full alpha, so an alpha of 1 still counts although its high byte is 0. A
// channel value of 0x12FF falls into level 0x12.
bool LevelsOf(TPixel64 p, uint32_t& r, uint32_t& g, uint32_t& b)
{
    r = p.m_r >> 8;
    g = p.m_g >> 8;
    b = p.m_b >> 8;
    return p.m_a != 0;
}

// Calls count(pixel, times) for every pixel of the image: once per pixel of
// a present tile, and once with the covered pixel count for an absent tile.
template <class TTile, class TCount>
void ForEachPixel(const TTile& image, TCount count)
{
    const int32_t size = TTile::kTileSize;
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        // Tiles on the bottom and right edges are cut to the image, so padding is not counted.
        // With tiles of 128 and a height of 300 the third row has 44 lines.
        const int32_t h = std::min(size, image.m_height - row * size);
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const int32_t w = std::min(size, image.m_width - col * size);
            const int32_t n = col + row * image.m_tilesX;
            const typename TTile::TImageType* tile = image.m_tiles[n];
            if (tile == nullptr) {
                count(image.m_uniform[n], static_cast<uint32_t>(w * h));
                continue;
            }
            for (int32_t y = 0; y < h; ++y) {
                const typename TTile::TPixel* line = tile->PixelPtrConst(0, y);
                for (int32_t x = 0; x < w; ++x)
                    count(line[x], 1u);
            }
        }
    }
}

template <class TTile>
void CountLevels(uint32_t* table, const TTile& image)
{
    ForEachPixel(image, [table](typename TTile::TPixel p, uint32_t times) {
        uint32_t r, g, b;
        if (!LevelsOf(p, r, g, b))
            return;
        // One visible pixel adds three entries here, so the table sums to three times the visible
        // pixel count.
        table[r] += times;
        table[g] += times;
        table[b] += times;
    });
}

template <class TTile>
void CountLevelsRgb(uint32_t* red, uint32_t* green, uint32_t* blue, const TTile& image)
{
    ForEachPixel(image, [red, green, blue](typename TTile::TPixel p, uint32_t times) {
        uint32_t r, g, b;
        if (!LevelsOf(p, r, g, b))
            return;
        red[r] += times;
        green[g] += times;
        blue[b] += times;
    });
}

} // namespace

void CountTileHistogram8(uint32_t* table, const CImageTile8& image)
{
    ForEachPixel(image, [table](TPixel8 p, uint32_t times) { table[p.m_v] += times; });
}

void CountTileHistogram32(uint32_t* table, const CImageTile32& image)
{
    CountLevels(table, image);
}

void CountTileHistogram64(uint32_t* table, const CImageTile64& image)
{
    CountLevels(table, image);
}

void CountTileHistogramRgb32(uint32_t* red, uint32_t* green, uint32_t* blue, const CImageTile32& image)
{
    CountLevelsRgb(red, green, blue, image);
}

void CountTileHistogramRgb64(uint32_t* red, uint32_t* green, uint32_t* blue, const CImageTile64& image)
{
    CountLevelsRgb(red, green, blue, image);
}

} // namespace vask
