/*
 * Counts the pixels of tiled images into 256-entry tables and checks that partly covered tiles add
 * just the pixels inside the image. Counting adds to what a table already holds, so a test starts
 * from zeroed tables or allows for the earlier count.
 */
#include "_manga/filter/histogram.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace vask {
namespace {

struct THistograms {
    std::vector<uint32_t> m_all = std::vector<uint32_t>(256, 0);
    std::vector<uint32_t> m_red = std::vector<uint32_t>(256, 0);
    std::vector<uint32_t> m_green = std::vector<uint32_t>(256, 0);
    std::vector<uint32_t> m_blue = std::vector<uint32_t>(256, 0);
};

uint64_t Total(const std::vector<uint32_t>& table)
{
    return std::accumulate(table.begin(), table.end(), uint64_t(0));
}

TEST(TileHistogram, AbsentTilesCountTheirValueForEveryCoveredPixel)
{
    CImageTile32 image(300, 200);
    image.Fill(TPixel32{0xFF000080u});
    THistograms h;
    CountTileHistogram32(h.m_all.data(), image);
    CountTileHistogramRgb32(h.m_red.data(), h.m_green.data(), h.m_blue.data(), image);
    // 300 x 200 gives 60000 pixels, each counted once per colour channel: red and green are 0, so
    // entry 0 gets 120000, and blue 0x80 gives 60000 at 128.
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
    image.SetPixel(129, 129, TPixel32{0xFFFFFFFFu});
    THistograms h;
    h.m_all[255] = 10;
    CountTileHistogram32(h.m_all.data(), image);
    // The 10 already there plus three channels of the one pixel with alpha.
    EXPECT_EQ(13u, h.m_all[255]);
    EXPECT_EQ(13u, Total(h.m_all));
    CImageTile64 deep(10, 10);
    deep.Fill(TPixel64{0, 0, 0, 0});
    TPixel64 faint;
    faint.m_r = 0x1234;
    faint.m_a = 1;
    deep.SetPixel(3, 3, faint);
    CountTileHistogramRgb64(h.m_red.data(), h.m_green.data(), h.m_blue.data(), deep);
    // A 16-bit channel is counted by its high byte, so 0x1234 lands at 0x12.
    EXPECT_EQ(1u, h.m_red[0x12]);
    EXPECT_EQ(1u, Total(h.m_red));
    CountTileHistogram64(h.m_all.data(), deep);
    EXPECT_EQ(2u, h.m_all[0]);
}

TEST(TileHistogram, EightBitImagesCountEveryPixelInsideTheImage)
{
    CImageTile8 image(200, 150);
    image.SetPixel(5, 5, TPixel8{9});
    THistograms h;
    CountTileHistogram8(h.m_all.data(), image);
    EXPECT_EQ(1u, h.m_all[9]);
    EXPECT_EQ(29999u, h.m_all[0]);
    EXPECT_EQ(30000u, Total(h.m_all));
}

} // namespace
} // namespace vask
