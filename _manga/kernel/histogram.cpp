/*
 * Counts how often each of 256 levels occurs in flat and tiled images, and draws such tables as
 * bar charts. The counters share one path: ForEachPixelOf picks the walk for the image type and
 * hands each pixel value with a repeat count to a lambda that adds to the tables. The Count
 * functions do not clear a table, so the caller zeroes it first, or adds several images into one.
 * The drawing functions scale by the largest or the mean count and leave the tables unchanged.
 */
#include "_manga/kernel/histogram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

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

bool LevelsOf(TPixel64 p, uint32_t& r, uint32_t& g, uint32_t& b)
{
    // The high byte of each channel is its level, so 0x80FF counts as 0x80. Alpha is tested whole:
    // an alpha of 1 still counts as visible, though its high byte is 0.
    r = p.m_r >> 8;
    g = p.m_g >> 8;
    b = p.m_b >> 8;
    return p.m_a != 0;
}

// Calls count(pixel, 1) for the w x h pixels at the top left of a flat image.
template <class TImage, class TCount>
void ForEachFlatPixel(const TImage& image, int32_t w, int32_t h, TCount count)
{
    for (int32_t y = 0; y < h; ++y) {
        const typename TImage::TPixel* line = image.PixelPtrConst(0, y);
        if (line == nullptr)
            return;
        for (int32_t x = 0; x < w; ++x)
            count(line[x], 1u);
    }
}

// Calls count(pixel, times) for every pixel of the image: once per pixel of
// a present tile, and once with the covered pixel count for an absent tile.
template <class TTile, class TCount>
void ForEachPixel(const TTile& image, TCount count)
{
    const int32_t size = TTile::kTileSize;
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        // Tiles at the right and bottom edges can reach past the image, and only the covered part
        // may count: with tiles of 128 and a width of 300, the third column has w = 44.
        const int32_t h = std::min(size, image.m_height - row * size);
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const int32_t w = std::min(size, image.m_width - col * size);
            const int32_t n = col + row * image.m_tilesX;
            const typename TTile::TImageType* tile = image.m_tiles[n];
            if (tile == nullptr) {
                count(image.m_uniform[n], static_cast<uint32_t>(w * h));
                continue;
            }
            ForEachFlatPixel(*tile, w, h, count);
        }
    }
}

template <class TImage, class TCount>
void ForEachPixelOf(const TImage& image, TCount count)
{
    // if constexpr discards the other walk, so an image type needs only the members its own walk
    // uses.
    if constexpr (std::is_base_of<CImageBase, TImage>::value)
        ForEachFlatPixel(image, image.m_width, image.m_height, count);
    else
        ForEachPixel(image, count);
}

template <class TImage>
void CountLevels(uint32_t* table, const TImage& image)
{
    // Each visible pixel adds three to the table's total: a grey of 100 puts all three into
    // table[100]. An absent tile with a transparent uniform value adds nothing.
    ForEachPixelOf(image, [table](typename TImage::TPixel p, uint32_t times) {
        uint32_t r, g, b;
        if (!LevelsOf(p, r, g, b))
            return;
        table[r] += times;
        table[g] += times;
        table[b] += times;
    });
}

template <class TImage>
void CountLevelsRgb(uint32_t* red, uint32_t* green, uint32_t* blue, const TImage& image)
{
    ForEachPixelOf(image, [red, green, blue](typename TImage::TPixel p, uint32_t times) {
        uint32_t r, g, b;
        if (!LevelsOf(p, r, g, b))
            return;
        red[r] += times;
        green[g] += times;
        blue[b] += times;
    });
}

template <class TImage>
void CountGrey(uint32_t* table, const TImage& image)
{
    // There is no alpha to test here, so level 0 is counted like the others.
    ForEachPixelOf(image, [table](TPixel8 p, uint32_t times) { table[p.m_v] += times; });
}

const TPixel32 kVeil{0xFFA0A0A0u};
const TPixel32 kRgbBackground{0xFF404040u};

uint32_t LargestCount(const uint32_t* table, int32_t count)
{
    return *std::max_element(table, table + count);
}

// trunc(v) held at 0 .. INT32_MAX.
int32_t BarHeight(double v)
{
    // Clamped before the cast, because casting a double beyond the int32_t range is undefined. The
    // upper limit also keeps h - 1 - n in the callers from overflowing.
    return static_cast<int32_t>(std::clamp(v, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int32_t ColumnBin(int32_t x, int32_t width)
{
    // The product is 64-bit, as x * 256 passes int32_t from x = 8388608 on. With x below width the
    // bin stays below 256; at width 512 two columns share a bin, at width 128 every second bin is
    // skipped.
    return static_cast<int32_t>(int64_t(x) * 256 / width);
}

void VeilColumn(CImage32& image, int32_t x, int32_t bin, int32_t low, int32_t high)
{
    // Bins low to high stay unveiled, both ends included. The two tests are separate, so if low
    // exceeds high, a bin between them is veiled twice.
    if (bin < low)
        image.BlendVLine(x, 0, image.m_height, kVeil, 64);
    if (bin > high)
        image.BlendVLine(x, 0, image.m_height, kVeil, 64);
}

} // namespace

void CountTileHistogram8(uint32_t* table, const CImageTile8& image)
{
    CountGrey(table, image);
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

void CountHistogram8(uint32_t* table, const CImage8& image)
{
    CountGrey(table, image);
}

void CountHistogram32(uint32_t* table, const CImage32& image)
{
    CountLevels(table, image);
}

void CountHistogram64(uint32_t* table, const CImage64& image)
{
    CountLevels(table, image);
}

void CountHistogramRgb32(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage32& image)
{
    CountLevelsRgb(red, green, blue, image);
}

void CountHistogramRgb64(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage64& image)
{
    CountLevelsRgb(red, green, blue, image);
}

void DrawHistogram(const uint32_t* table, CImage32& image, double scale, TPixel32 bar, TPixel32 background,
                   int32_t low, int32_t high)
{
    const uint32_t max = LargestCount(table, 256);
    image.Fill(background);
    const int32_t h = image.m_height;
    for (int32_t x = 0; x < image.m_width; ++x) {
        const int32_t bin = ColumnBin(x, image.m_width);
        // An all-zero table would divide by 0, so it gets only background and veil.
        if (max != 0) {
            // A count of 50 with a maximum of 200, h = 100 and scale 1 gives n = 25.
            const int32_t n = BarHeight(static_cast<double>(table[bin]) / max * h * scale);
            image.BlendVLine(x, h - 1, h - 1 - n, bar, 255);
        }
        // Comes after the bar so that the veil covers it too.
        VeilColumn(image, x, bin, low, high);
    }
}

void DrawHistogramRgb(const uint32_t* red, const uint32_t* green, const uint32_t* blue, CImage32& image, double scale,
                      int32_t low, int32_t high)
{
    // One maximum serves all three tables, so equal counts give equal heights in each colour.
    const uint32_t max = std::max({LargestCount(red, 256), LargestCount(green, 256), LargestCount(blue, 256)});
    image.Fill(kRgbBackground);
    const int32_t h = image.m_height;
    const uint32_t* const tables[3] = {red, green, blue};
    const TPixel32 colours[3] = {TPixel32{0xFFFF0000u}, TPixel32{0xFF00FF00u}, TPixel32{0xFF0000FFu}};
    for (int32_t x = 0; x < image.m_width; ++x) {
        const int32_t bin = ColumnBin(x, image.m_width);
        for (int32_t k = 0; max != 0 && k < 3; ++k) {
            // Starting with scale makes the whole product a double; h times a 32-bit count could
            // overflow as integers.
            const int32_t n = BarHeight(scale * h * tables[k][bin] / max);
            // Draws n rows, cut at the top edge, so a bin of 0 draws nothing.
            for (int32_t y = h - 1; y >= std::max(h - n, 0); --y)
                image.AddPixel(x, y, colours[k], 162);
        }
        VeilColumn(image, x, bin, low, high);
    }
}

void GetImageStatistics(const CImage32& image, uint32_t* all, uint32_t* red, uint32_t* green, uint32_t* blue,
                        double& mean)
{
    // Only all is cleared; red, green and blue are added to whatever the caller passes in.
    std::fill(all, all + 256, 0u);
    double sum = 0;
    // Alpha is not tested, unlike in CountLevels, so transparent pixels count with their stored
    // colours. The repeat count can be ignored because the walk over a flat image passes 1 each
    // time.
    ForEachPixelOf(image, [&](TPixel32 p, uint32_t) {
        const uint32_t r = (p.m_v >> 16) & 255, g = (p.m_v >> 8) & 255, b = p.m_v & 255;
        ++all[r];
        ++all[g];
        ++all[b];
        ++red[r];
        ++green[g];
        ++blue[b];
        sum += (r + g + b) / 3.0;
    });
    mean = sum / static_cast<double>(image.GetPixelCount());
}

// Bin i goes into column i, without scaling to the image's width. The image is not cleared, so the
// bars blend over what it already holds.
void DrawHistogramBars(const uint32_t* table, int32_t binCount, CImage32& image, TPixel32 colour, uint32_t opacity,
                       int32_t mode)
{
    if (binCount <= 0)
        return;
    // 64 bits, since a sum of 32-bit counts can pass 32 bits.
    uint64_t sum = 0;
    for (int32_t i = 0; i < binCount; ++i)
        sum += table[i];
    const uint32_t max = LargestCount(table, binCount);
    const double mean = static_cast<double>(sum) / binCount;
    if (max == 0 || mean == 0)
        return;
    const int32_t h = image.m_height;
    int32_t n = 0;
    for (int32_t i = 0; i < binCount; ++i) {
        const uint32_t c = table[i];
        if (c == 0)
            continue;
        // Mode 0 puts the mean count at half the height, so a bin of three times the mean is cut
        // at the top edge. Mode 1 puts the largest count at 80 percent: h = 100, c = 50 and max =
        // 200 give n = 20. Other modes leave n at 0.
        if (mode == 0)
            n = BarHeight(c / mean * h * 0.5);
        else if (mode == 1)
            n = BarHeight(static_cast<double>(h) * c / max * 0.8);
        // The row h - 1 - n is included, so a bar is n + 1 pixels high and even the rarest
        // non-empty bin shows one pixel.
        for (int32_t y = h - 1; y >= std::max(h - 1 - n, 0); --y)
            image.BlendPixelOpaque(i, y, colour, opacity);
    }
}

} // namespace vask
