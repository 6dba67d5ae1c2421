// Gap closing on small wall masks: the refusals, the empty wall, the bank
// beside the walls, the one-sided shrink and a leaking ring closed by the gap.
#include "_manga/edit/gap_closing.h"

#include "_manga/edit/mask_passes.h"
#include "_manga/edit/seed_fill.h"
#include "_manga/image/image_tile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vask {
namespace {

template <class TTile>
int32_t Count(const TTile& mask, const TRect& rect)
{
    int32_t n = 0;
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y)
        for (int32_t x = rect.x; x < rect.x + rect.w; ++x)
            n += mask.GetPixel(x, y).m_v != 0 ? 1 : 0;
    return n;
}

template <class TTile>
int32_t Count(const TTile& mask)
{
    return Count(mask, TRect(0, 0, mask.m_width, mask.m_height));
}

void SetRect(CImageTile8& mask, int32_t x, int32_t y, int32_t w, int32_t h)
{
    mask.FillRect(x, y, w, h, TPixel8{255});
}

// A square ring of 3-pixel line, outer corner (20, 20), outer size 40, with
// an opening of 3 pixels in its bottom side at x = 38..40.
void DrawOpenRing(CImageTile8& wall)
{
    SetRect(wall, 20, 20, 40, 3);
    SetRect(wall, 20, 57, 40, 3);
    SetRect(wall, 20, 20, 3, 40);
    SetRect(wall, 57, 20, 3, 40);
    wall.FillRect(38, 57, 3, 3, TPixel8{0});
}

std::vector<std::string> Picture(const CImageTile8& mask, const TRect& rect)
{
    std::vector<std::string> rows;
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        std::string row;
        for (int32_t x = rect.x; x < rect.x + rect.w; ++x)
            row += mask.GetPixel(x, y).m_v == 255 ? '#' : mask.GetPixel(x, y).m_v == 0 ? '.' : '?';
        rows.push_back(row);
    }
    return rows;
}

TEST(GapClosing, RefusalsAndEmptyWalls)
{
    CImageTile8 wall(300, 200);
    CImageTile8 region(300, 200);
    SetRect(wall, 10, 10, 5, 5);
    EXPECT_FALSE(FillWithGapClosing(50, 50, nullptr, wall, region, 0));
    EXPECT_EQ(25, Count(wall));
    EXPECT_EQ(0, Count(region));

    EXPECT_FALSE(FillWithGapClosing(400, 50, nullptr, wall, region, 2));
    EXPECT_EQ(0, Count(wall));
    EXPECT_EQ(0, Count(region));

    CImageTile8 closed(300, 200);
    CImageTile8 bank(300, 200);
    BuildGapClosedRegion(5, 5, wall, closed, bank, 4);
    EXPECT_EQ(0, Count(bank));
    EXPECT_TRUE(FillWithGapClosing(5, 5, nullptr, wall, region, 4));
    EXPECT_EQ(300 * 200, Count(region));

    CImageTile8 clipped(300, 200);
    const TRect clip(10, 20, 30, 40);
    EXPECT_TRUE(FillWithGapClosing(15, 25, &clip, wall, clipped, 4));
    EXPECT_EQ(30 * 40, Count(clipped));
}

TEST(GapClosing, RingLeaksWithoutGapAndFillsItsInsideWithIt)
{
    CImageTile8 wall(100, 100);
    DrawOpenRing(wall);
    CImageTile8 closed(100, 100);
    CImageTile8 bank(100, 100);
    BuildGapClosedRegion(40, 40, wall, closed, bank, 4);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            if (wall.GetPixel(x, y).m_v == 255) {
                ASSERT_EQ(0, bank.GetPixel(x, y).m_v) << x << "," << y;
            }
    EXPECT_GT(Count(bank), 0);

    CImageTile8 leaked(100, 100);
    TFillResult result;
    ASSERT_TRUE(SeedFillMask(wall, leaked, 40, 40, 255, 0, nullptr, result));
    EXPECT_EQ(100 * 100 - Count(wall), Count(leaked));

    CImageTile8 region(100, 100);
    ASSERT_TRUE(FillWithGapClosing(40, 40, nullptr, wall, region, 4));
    EXPECT_EQ(0, Count(wall));
    // Inside the ring up to the line; the bank reaches into the opening.
    const std::vector<std::string> golden = {
        "################",
        "################",
        "...........###..",
        "...........###..",
        "...........###..",
        "................",
        "................",
    };
    EXPECT_EQ(golden, Picture(region, TRect(27, 55, 16, 7)));
    EXPECT_EQ(34 * 34, Count(region, TRect(23, 23, 34, 34)));
    EXPECT_EQ(34 * 34 + 9, Count(region));
}

TEST(GapClosing, ShrinkBackSpreadsTowardsLowerCoordinatesOnly)
{
    CImageTile8 mask(300, 200);
    SetRect(mask, 100, 100, 20, 20);
    ASSERT_TRUE(ShrinkMaskBack8(mask, 3));
    // The run of 0 right of (and below) the square spreads over its last
    // three columns (rows); the left and top sides stay.
    EXPECT_EQ(TRect(100, 100, 17, 17), mask.GetContentBounds());
    EXPECT_EQ(17 * 17, Count(mask));

    CImageTile1 bits(300, 200);
    bits.FillRect(0, 0, 300, 200, TPixel1{1});
    ASSERT_TRUE(ShrinkMaskBack1(bits, 5));
    EXPECT_EQ(300 * 200, Count(bits)); // the canvas edge does not erode
    bits.FillRect(150, 150, 1, 1, TPixel1{0});
    ASSERT_TRUE(ShrinkMaskBack1(bits, 5));
    EXPECT_EQ(300 * 200 - 36, Count(bits));
    EXPECT_EQ(0, bits.GetPixel(145, 145).m_v);
    EXPECT_EQ(1, bits.GetPixel(151, 150).m_v);
}

TEST(GapClosing, CloseGaps1AddsOnlyTheClosingBits)
{
    CImageTile1 line(200, 100);
    line.FillRect(10, 50, 40, 2, TPixel1{1});
    line.FillRect(53, 50, 40, 2, TPixel1{1}); // a 3-pixel gap at x = 50..52
    CImageTile1 out(200, 100);
    CloseGaps1(line, out, 2);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if (line.GetPixel(x, y).m_v != 0) {
                ASSERT_EQ(0, out.GetPixel(x, y).m_v) << x << "," << y;
            }
    EXPECT_EQ(1, out.GetPixel(51, 50).m_v);
    EXPECT_EQ(1, out.GetPixel(51, 51).m_v);

    CImageTile1 empty(200, 100);
    CloseGaps1(empty, out, 2);
    EXPECT_EQ(0, Count(out));
}

} // namespace
} // namespace vask
