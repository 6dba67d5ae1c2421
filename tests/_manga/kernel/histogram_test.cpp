/*
 * Counts pixel channels into 256-entry tables for tiled and flat images, then draws such tables as
 * charts. The counting calls add to the caller's tables, so several images can be summed; the
 * statistics call differs, since it first clears the table for all channels. Pixels with alpha 0
 * are left out of the counts, except in the statistics, and 16-bit channels are binned by their
 * high byte. The chart tests read back single pixels at the edges of bars and veils, where a
 * rounding change would show first.
 */
#include "_manga/kernel/histogram.h"

#include "_manga/image/image_view.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace vask {
namespace {

// Each table starts with 256 zeros, so a test sees only what it put there or had counted.
struct THistograms {
    std::vector<uint32_t> m_all = std::vector<uint32_t>(256, 0);
    std::vector<uint32_t> m_red = std::vector<uint32_t>(256, 0);
    std::vector<uint32_t> m_green = std::vector<uint32_t>(256, 0);
    std::vector<uint32_t> m_blue = std::vector<uint32_t>(256, 0);
};

uint64_t Total(const std::vector<uint32_t>& table)
{
    // The start value sets the type of the running sum. A plain 0 would add up in int.
    return std::accumulate(table.begin(), table.end(), uint64_t(0));
}

TEST(TileHistogram, AbsentTilesCountTheirValueForEveryCoveredPixel)
{
    // 300 * 200 is 60000 pixels with red 0, green 0 and blue 128. The common table takes three
    // counts per pixel, 120000 at 0 and 60000 at 128. The sides are no multiples of 128, so tile
    // area beyond the image edge must not be counted.
    CImageTile32 image(300, 200);
    image.Fill(TPixel32{0xFF000080u});
    THistograms h;
    CountTileHistogram32(h.m_all.data(), image);
    CountTileHistogramRgb32(h.m_red.data(), h.m_green.data(), h.m_blue.data(), image);
    EXPECT_EQ(120000u, h.m_all[0]);
    EXPECT_EQ(60000u, h.m_all[128]);
    EXPECT_EQ(180000u, Total(h.m_all));
    EXPECT_EQ(60000u, h.m_red[0]);
    EXPECT_EQ(60000u, h.m_green[0]);
    EXPECT_EQ(60000u, h.m_blue[128]);
}

TEST(TileHistogram, TransparentPixelsAreSkippedAndTablesAddUp)
{
    CImageTile32 image(130, 130);
    image.Fill(TPixel32{0x00FFFFFFu});
    // The only visible pixel lies in the last corner. Its three white channels raise the preset 10
    // to 13; a cleared table would give 3, and counted transparent pixels far more.
    image.SetPixel(129, 129, TPixel32{0xFFFFFFFFu});
    THistograms h;
    h.m_all[255] = 10;
    CountTileHistogram32(h.m_all.data(), image);
    EXPECT_EQ(13u, h.m_all[255]);
    EXPECT_EQ(13u, Total(h.m_all));
    CImageTile64 deep(10, 10);
    deep.Fill(TPixel64{0, 0, 0, 0});
    TPixel64 faint;
    // Red 0x1234 falls into bin 0x12. An alpha of 1 out of 65535 already makes the pixel count.
    faint.m_r = 0x1234;
    faint.m_a = 1;
    deep.SetPixel(3, 3, faint);
    CountTileHistogramRgb64(h.m_red.data(), h.m_green.data(), h.m_blue.data(), deep);
    EXPECT_EQ(1u, h.m_red[0x12]);
    EXPECT_EQ(1u, Total(h.m_red));
    CountTileHistogram64(h.m_all.data(), deep);
    // The table still holds the earlier counts, but bin 0 was empty. The faint pixel adds its
    // green and blue there.
    EXPECT_EQ(2u, h.m_all[0]);
}

TEST(TileHistogram, EightBitImagesCountEveryPixelInsideTheImage)
{
    CImageTile8 image(200, 150);
    image.SetPixel(5, 5, TPixel8{9});
    THistograms h;
    CountTileHistogram8(h.m_all.data(), image);
    // There is no alpha at this depth, so each of the 200 * 150 = 30000 pixels counts once,
    // including those never set.
    EXPECT_EQ(1u, h.m_all[9]);
    EXPECT_EQ(29999u, h.m_all[0]);
    EXPECT_EQ(30000u, Total(h.m_all));
}

TEST(FlatHistogram, VisiblePixelsOfEveryDepth)
{
    CImage32 colour(3, 2);
    colour.Fill(TPixel32{0x00FFFFFFu});
    THistograms h;
    CountHistogram32(h.m_all.data(), colour);
    EXPECT_EQ(0u, Total(h.m_all));
    colour.SetPixel(2, 1, TPixel32{0xFFFFFFFFu});
    // Alpha 1 is enough here too. This pixel and the white one give 2 * 3 = 6 counts, three of
    // them in bin 255.
    colour.SetPixel(0, 1, TPixel32{0x01102030u});
    CountHistogram32(h.m_all.data(), colour);
    EXPECT_EQ(3u, h.m_all[255]);
    EXPECT_EQ(6u, Total(h.m_all));
    CountHistogramRgb32(h.m_red.data(), h.m_green.data(), h.m_blue.data(), colour);
    EXPECT_EQ(1u, h.m_red[0x10]);
    EXPECT_EQ(1u, h.m_green[0x20]);
    EXPECT_EQ(1u, h.m_blue[0xFF]);

    CImage64 deep(2, 2);
    deep.Fill(TPixel64{0, 0, 0, 0});
    // The channels are listed as blue, green, red, alpha. That puts blue in bin 1, green in bin 2
    // and red in bin 255.
    deep.SetPixel(1, 1, TPixel64{0x0100, 0x0200, 0xFFFF, 1});
    THistograms d;
    CountHistogram64(d.m_all.data(), deep);
    CountHistogramRgb64(d.m_red.data(), d.m_green.data(), d.m_blue.data(), deep);
    EXPECT_EQ(1u, d.m_all[0xFF]);
    EXPECT_EQ(3u, Total(d.m_all));
    EXPECT_EQ(1u, d.m_red[0xFF]);
    EXPECT_EQ(1u, d.m_green[2]);
    EXPECT_EQ(1u, d.m_blue[1]);

    CImage8 grey(5, 3);
    grey.Fill(TPixel8{7});
    THistograms g;
    CountHistogram8(g.m_all.data(), grey);
    EXPECT_EQ(15u, g.m_all[7]);

    // The colour counter takes a view as well as an image. All 4 * 3 = 12 pixels have red 0, and
    // one has full green.
    CImageView view(4, 3);
    view.Fill(TPixel32{0xFF000000u});
    view.SetPixel(3, 2, TPixel32{0xFF00FF00u});
    THistograms v;
    CountHistogramRgb32(v.m_red.data(), v.m_green.data(), v.m_blue.data(), view);
    EXPECT_EQ(1u, v.m_green[255]);
    EXPECT_EQ(12u, v.m_red[0]);
}

TEST(FlatHistogram, StatisticsClearOnlyTheAllChannelsTable)
{
    CImage32 image(2, 1);
    image.SetPixel(0, 0, TPixel32{0xFFFF0000u});
    image.SetPixel(1, 0, TPixel32{0x00000000u});
    THistograms h;
    // Bin 9 is preset in two tables to tell clearing from adding: the common table loses its 4,
    // the red one keeps it.
    h.m_all[9] = 4;
    h.m_red[9] = 4;
    double mean = -1;
    GetImageStatistics(image, h.m_all.data(), h.m_red.data(), h.m_green.data(), h.m_blue.data(), mean);
    EXPECT_EQ(0u, h.m_all[9]);
    EXPECT_EQ(1u, h.m_all[255]);
    // The transparent black pixel is counted here: its three zeros and the two of the red pixel
    // make 5. The mean covers all six channel values, 255 / 6 = 42.5.
    EXPECT_EQ(5u, h.m_all[0]);
    EXPECT_EQ(4u, h.m_red[9]);
    EXPECT_EQ(1u, h.m_red[255]);
    EXPECT_EQ(2u, h.m_green[0]);
    EXPECT_DOUBLE_EQ(42.5, mean);
}

const uint32_t kBar = 0xFFA0A0A0u;
// This is also the background the RGB chart paints by itself, since that call takes no background
// colour.
const uint32_t kBackground = 0xFF404040u;

uint32_t Blended(uint32_t under, uint32_t over, uint32_t opacity)
{
    // The expected colour comes from the image's own blend, so the chart tests check where a veil
    // lies and how strong it is, not the blend arithmetic.
    CImage32 pixel(1, 1);
    pixel.SetPixel(0, 0, TPixel32{under});
    pixel.BlendPixel(0, 0, TPixel32{over}, opacity);
    return pixel.GetPixel(0, 0).m_v;
}

TEST(HistogramChart, TwoColumnsPerBinOnA512WideImage)
{
    std::vector<uint32_t> table(256, 0);
    // Two columns per bin put bin 3 at x = 6 and 7, and bin 7 at 14 and 15. The largest count,
    // 100, takes the full height.
    table[3] = 100;
    table[7] = 50;
    CImage32 image(512, 100);
    DrawHistogram(table.data(), image, 1.0, TPixel32{kBar}, TPixel32{kBackground}, 5, 255);
    for (int32_t x : {6, 7}) {
        EXPECT_EQ(image.GetPixel(x, 0).m_v, Blended(kBar, kBar, 64)); // the full bar, veiled (bin 3 < 5)
        EXPECT_EQ(image.GetPixel(x, 99).m_v, Blended(kBar, kBar, 64));
    }
    for (int32_t x : {14, 15}) {
        // Half the largest count is 50 of 100 rows. The top is row 99 - 50 = 49, because the
        // bottom row comes on top of the scaled height; that row is also what an empty bin shows.
        EXPECT_EQ(image.GetPixel(x, 49).m_v, kBar);
        EXPECT_EQ(image.GetPixel(x, 48).m_v, kBackground);
    }
    EXPECT_EQ(image.GetPixel(16, 99).m_v, kBar); // an empty bin shows its bottom pixel
    EXPECT_EQ(image.GetPixel(16, 98).m_v, kBackground);
    // The kept range starts at bin 5. Column 9 belongs to bin 4 and is veiled, while column 10 is
    // the first one left clear.
    EXPECT_EQ(image.GetPixel(9, 50).m_v, Blended(kBackground, 0xFFA0A0A0u, 64));
    EXPECT_EQ(image.GetPixel(10, 50).m_v, kBackground);
}

TEST(HistogramChart, EmptyCountsDrawOnlyBackgroundAndVeils)
{
    std::vector<uint32_t> table(256, 0);
    CImage32 image(512, 20);
    // With no counts at all even the bottom pixel of each bin is omitted. The range ends at bin
    // 253, so columns 508 to 511 (bins 254 and 255) are veiled and 507 is not.
    DrawHistogram(table.data(), image, 1.0, TPixel32{kBar}, TPixel32{0xFFFFFFFFu}, 0, 253);
    const uint32_t veiled = Blended(0xFFFFFFFFu, 0xFFA0A0A0u, 64);
    for (int32_t y = 0; y < 20; ++y) {
        EXPECT_EQ(image.GetPixel(0, y).m_v, 0xFFFFFFFFu);
        EXPECT_EQ(image.GetPixel(507, y).m_v, 0xFFFFFFFFu);
        EXPECT_EQ(image.GetPixel(508, y).m_v, veiled);
        EXPECT_EQ(image.GetPixel(511, y).m_v, veiled);
    }
}

TEST(HistogramChart, RgbBarsAddUp)
{
    std::vector<uint32_t> red(256, 0), green(256, 0), blue(256, 0);
    red[0] = 10;
    green[0] = 10;
    blue[0] = 10;
    red[1] = 5;
    CImage32 image(256, 10);
    DrawHistogramRgb(red.data(), green.data(), blue.data(), image, 1.0, 0, 255);
    CImage32 expected(1, 1);
    expected.SetPixel(0, 0, TPixel32{kBackground});
    expected.AddPixel(0, 0, TPixel32{0xFFFF0000u}, 162);
    // Taken after the first addition only, this is the colour where red stands alone. The two
    // further additions then give the colour of bin 0, where three equal bars overlap.
    const uint32_t redOnly = expected.GetPixel(0, 0).m_v;
    expected.AddPixel(0, 0, TPixel32{0xFF00FF00u}, 162);
    expected.AddPixel(0, 0, TPixel32{0xFF0000FFu}, 162);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, expected.GetPixel(0, 0).m_v);
    EXPECT_EQ(image.GetPixel(0, 9).m_v, expected.GetPixel(0, 0).m_v);
    // A count of 5 out of 10 covers rows 5 to 9 of the 10 rows. Unlike the single-colour chart
    // there is no extra bottom row, so the empty bin 2 stays background.
    EXPECT_EQ(image.GetPixel(1, 5).m_v, redOnly);
    EXPECT_EQ(image.GetPixel(1, 4).m_v, kBackground);
    EXPECT_EQ(image.GetPixel(2, 9).m_v, kBackground);
}

TEST(HistogramChart, BarsByMeanOrByLargestCount)
{
    const uint32_t table[3] = {0, 10, 5};
    struct {
        int32_t mode;
        int32_t top1, top2; // highest painted row of bins 1 and 2
    } const cases[] = {{0, 0, 49}, {1, 19, 59}, {7, 99, 99}};
    for (const auto& c : cases) {
        CImage32 image(3, 100);
        image.Fill(TPixel32{0xFF000000u});
        DrawHistogramBars(table, 3, image, TPixel32{0xFFFFFFFFu}, 255, c.mode);
        // A bin with count 0 paints nothing, not even its bottom pixel.
        EXPECT_EQ(image.GetPixel(0, 99).m_v, 0xFF000000u) << c.mode;
        EXPECT_EQ(image.GetPixel(1, c.top1).m_v, 0xFFFFFFFFu) << c.mode;
        EXPECT_EQ(image.GetPixel(2, c.top2).m_v, 0xFFFFFFFFu) << c.mode;
        if (c.top2 > 0) {
            EXPECT_EQ(image.GetPixel(2, c.top2 - 1).m_v, 0xFF000000u) << c.mode;
        }
    }
    const uint32_t zeros[3] = {0, 0, 0};
    CImage32 image(3, 10);
    image.Fill(TPixel32{0xFF000000u});
    // With all counts zero there is nothing to scale by, and the image must stay untouched.
    DrawHistogramBars(zeros, 3, image, TPixel32{0xFFFFFFFFu}, 255, 1);
    EXPECT_EQ(image.GetPixel(1, 9).m_v, 0xFF000000u);
}

} // namespace
} // namespace vask
