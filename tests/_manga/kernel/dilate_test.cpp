/*
 * Checks greyscale dilation with a square, a cross and a disc, where each pixel takes the largest
 * value within reach. The image is changed in place, and the results are compared with slow
 * references computed on plain vectors: MaxLine handles one axis and DiscReference the disc.
 * Running MaxLine along rows and then columns gives the square, while the larger of two separate
 * passes gives the cross. Other tests cover tile borders, radius 0, stopping through the progress
 * callback and a single pass into a separate destination.
 */
#include "_manga/kernel/dilate.h"

#include "_manga/raster/disc.h"
#include "tests/support/progress_clock.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace vask;

// The shapes share this signature so that tests can loop over them. The result is false when the
// progress callback stopped the work.
typedef bool (*TDilate)(CImageTile8&, int32_t, TProgressFunc);

int32_t CountValue(const CImageTile8& image, uint8_t v)
{
    int32_t count = 0;
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            count += image.GetPixel(x, y).m_v == v;
    return count;
}

bool SameImage(const CImageTile8& a, const CImageTile8& b)
{
    // Sizes are compared first because the loops use only the bounds of a.
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x)
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v)
                return false;
    return true;
}

// Sparse blobs and noise over a few tiles, with one uniform tile.
void FillScattered(CImageTile8& image, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int32_t i = 0; i < 400; ++i)
        image.SetPixel(static_cast<int32_t>(rng() % image.m_width), static_cast<int32_t>(rng() % image.m_height),
                       TPixel8{static_cast<uint8_t>(rng() % 256)});
    image.FillRect(40, 30, 50, 20, TPixel8{180});
    // Tile (1, 1) exists only if the image is larger than 128 pixels both ways. Filling it last
    // replaces whatever the noise and the rectangle put there.
    image.FillTile(1, 1, TPixel8{90});
}

// Maximum along one axis over |d| <= r, pixels outside counting as 0.
std::vector<uint8_t> MaxLine(const std::vector<uint8_t>& v, int32_t w, int32_t h, int32_t r, bool horizontal)
{
    // The output is a separate vector, since writing into v would let already grown values spread
    // further. With r = 1 the row 0, 9, 0, 0 becomes 9, 9, 9, 0.
    std::vector<uint8_t> out(v.size(), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (int32_t d = -r; d <= r; ++d) {
                const int32_t sx = horizontal ? x + d : x;
                const int32_t sy = horizontal ? y : y + d;
                if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                    m = std::max(m, v[static_cast<size_t>(sy * w + sx)]);
            }
            out[static_cast<size_t>(y * w + x)] = m;
        }
    return out;
}

std::vector<uint8_t> Pixels(const CImageTile8& image)
{
    std::vector<uint8_t> v;
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            v.push_back(image.GetPixel(x, y).m_v);
    return v;
}

std::vector<uint8_t> DiscReference(const std::vector<uint8_t>& v, int32_t w, int32_t h, int32_t r)
{
    TDiscSpans spans;
    GetDiscSpans(spans, r);
    std::vector<uint8_t> out(v.size(), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t m = 0;
            // Spans come in pairs: entry k holds the left end and the row offset, entry k + 1 the
            // right end, which is included. For radius 3 the middle row runs from -3 to 3.
            for (size_t k = 0; k < spans.size(); k += 2)
                for (int32_t dx = spans[k].first; dx <= spans[k + 1].first; ++dx) {
                    const int32_t sx = x + dx, sy = y + spans[k].second;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                        m = std::max(m, v[static_cast<size_t>(sy * w + sx)]);
                }
            out[static_cast<size_t>(y * w + x)] = m;
        }
    return out;
}

TEST(Dilate8, SinglePixelGrowsIntoEachShape)
{
    // The counts for radius 3 are 7 * 7 = 49 for the square, 4 * 3 + 1 = 13 for the cross and 1 +
    // 5 + 5 + 7 + 5 + 5 + 1 = 29 for the disc.
    const struct {
        TDilate dilate;
        int32_t count;
    } cases[] = {{&DilateSquare8, 49}, {&DilateCross8, 13}, {&DilateDisc8, 29}};
    for (const auto& c : cases) {
        CImageTile8 image(300, 200);
        // This pixel touches a tile corner, so growing by 3 has to carry the value into
        // neighbouring tiles.
        image.SetPixel(128, 127, TPixel8{200});
        EXPECT_TRUE(c.dilate(image, 3, nullptr));
        EXPECT_EQ(CountValue(image, 200), c.count);
        EXPECT_EQ(CountValue(image, 0), 300 * 200 - c.count);
    }
    CImageTile8 disc(300, 200);
    disc.SetPixel(128, 127, TPixel8{200});
    DilateDisc8(disc, 3, nullptr);
    const int32_t widths[] = {1, 5, 5, 7, 5, 5, 1};
    for (int32_t dy = -3; dy <= 3; ++dy) {
        int32_t width = 0;
        // The scan is wider than the disc, which covers x from 125 to 131, so stray pixels on
        // either side would be counted too.
        for (int32_t x = 120; x < 137; ++x)
            width += disc.GetPixel(x, 127 + dy).m_v == 200;
        EXPECT_EQ(width, widths[dy + 3]) << dy;
    }
}

TEST(Dilate8, LargerValueWinsWithinReach)
{
    CImageTile8 image(200, 10);
    image.SetPixel(126, 5, TPixel8{100});
    image.SetPixel(127, 5, TPixel8{200});
    DilateSquare8(image, 4, nullptr);
    for (int32_t x = 118; x < 136; ++x) {
        // The 200 at x = 127 covers 123 to 131. The 100 at 126 covers 122 to 130, so it shows only
        // at 122.
        const uint8_t expected = x >= 123 && x <= 131 ? 200 : x == 122 ? 100 : 0;
        EXPECT_EQ(image.GetPixel(x, 5).m_v, expected) << x;
    }
}

TEST(Dilate8, RadiusZeroAndFullImagesStayAsTheyWere)
{
    for (TDilate dilate : {&DilateSquare8, &DilateCross8, &DilateDisc8}) {
        CImageTile8 full(384, 300);
        full.Fill(TPixel8{255});
        EXPECT_TRUE(dilate(full, 20, nullptr));
        // A uniform image must come back without allocated tiles. Pixels outside count as 0 but
        // cannot lower a maximum, so the borders stay 255.
        EXPECT_EQ(CountPresentTiles(full), 0);
        EXPECT_EQ(CountValue(full, 255), 384 * 300);

        CImageTile8 image(260, 140);
        FillScattered(image, 3);
        CImageTile8 before(image);
        EXPECT_TRUE(dilate(image, 0, nullptr));
        EXPECT_TRUE(SameImage(image, before));
    }
}

TEST(Dilate8, ShapesMatchBruteForce)
{
    const int32_t w = 300, h = 270;
    for (int32_t r : {1, 5, 20}) {
        CImageTile8 image(w, h);
        FillScattered(image, static_cast<uint32_t>(r));
        const std::vector<uint8_t> src = Pixels(image);
        const std::vector<uint8_t> rows = MaxLine(src, w, h, r, true);
        const std::vector<uint8_t> cols = MaxLine(src, w, h, r, false);
        std::vector<uint8_t> cross(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            cross[i] = std::max(rows[i], cols[i]);

        CImageTile8 square(image), plus(image), disc(image);
        DilateSquare8(square, r, nullptr);
        DilateCross8(plus, r, nullptr);
        DilateDisc8(disc, r, nullptr);
        // The second pass runs on the result of the first, because the maximum over a square is
        // the column maximum of the row maxima. The cross takes both passes from the source
        // instead.
        EXPECT_EQ(Pixels(square), MaxLine(rows, w, h, r, false)) << r;
        EXPECT_EQ(Pixels(plus), cross) << r;
        EXPECT_EQ(Pixels(disc), DiscReference(src, w, h, r)) << r;
    }
}

TEST(Dilate8, RadiiBeyondOneTileAreExact)
{
    // Reach 5 tiles: a single pixel spreads over 600 pixels.
    const int32_t w = 900, h = 20;
    CImageTile8 image(w, h);
    image.SetPixel(850, 3, TPixel8{77});
    const std::vector<uint8_t> rows = MaxLine(Pixels(image), w, h, 600, true);
    DilateSquare8(image, 600, nullptr);
    EXPECT_EQ(Pixels(image), MaxLine(rows, w, h, 600, false));
    // 850 - 600 = 250 is the last column reached on the left. The radius also exceeds the height,
    // so even row 19 is filled there.
    EXPECT_EQ(image.GetPixel(250, 19).m_v, 77);
    EXPECT_EQ(image.GetPixel(249, 0).m_v, 0);
}

bool StopAll(TProgressInfo)
{
    return false;
}

TEST(Dilate8, StopLeavesTheImageAsItWas)
{
    // Held for the whole test, because the dilation can return false only if the callback really
    // gets called.
    const CEveryProgressReportDue due;
    for (TDilate dilate : {&DilateSquare8, &DilateCross8, &DilateDisc8}) {
        CImageTile8 image(300, 260);
        FillScattered(image, 9);
        CImageTile8 before(image);
        EXPECT_FALSE(dilate(image, 6, &StopAll));
        EXPECT_TRUE(SameImage(image, before));
        // Equal pixels alone would not reveal a uniform tile that had been expanded into stored
        // pixels.
        EXPECT_EQ(CountPresentTiles(image), CountPresentTiles(before));
    }
}

TEST(Dilate8, PassIntoDestinationOfOtherSize)
{
    CImageTile8 src(200, 100);
    src.SetPixel(10, 10, TPixel8{9});
    CImageTile8 dst(50, 50);
    dst.Fill(TPixel8{3});
    // The destination takes the size of the source and loses its old content. Only the column
    // grows: 2 * 2 + 1 = 5 pixels, from y = 8 to 12.
    EXPECT_TRUE(DilateColumns8(src, dst, 2, nullptr));
    EXPECT_EQ(dst.m_width, 200);
    EXPECT_EQ(dst.m_height, 100);
    EXPECT_EQ(CountValue(dst, 9), 5);
    EXPECT_EQ(dst.GetPixel(10, 12).m_v, 9);
    EXPECT_EQ(dst.GetPixel(11, 10).m_v, 0);
    // The values follow r / 128 + 1 in integer division: 127 gives 1, 128 gives 2 and 600 gives 4
    // + 1 = 5.
    EXPECT_EQ(GetDilateReach(127), 1);
    EXPECT_EQ(GetDilateReach(128), 2);
    EXPECT_EQ(GetDilateReach(600), 5);
}

} // namespace
