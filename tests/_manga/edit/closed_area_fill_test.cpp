#include "_manga/edit/closed_area_fill.h"

#include "_manga/image/image_tile.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

// A 60 x 40 line image with the outline of the square (10, 10)-(29, 29), a
// region mask (the lasso) covering all of it, and the output mask.
struct TClosedArea {
    TClosedArea() : line(60, 40), out(60, 40), region(60, 40), gap(60, 40)
    {
        for (int32_t i = 10; i < 30; ++i) {
            line.SetPixel(i, 10, TPixel1{1});
            line.SetPixel(i, 29, TPixel1{1});
            line.SetPixel(10, i, TPixel1{1});
            line.SetPixel(29, i, TPixel1{1});
        }
        region.Fill(TPixel8{255});
    }
    int32_t CountOut() const { return CountNonZeroPixels(out); }
    CImageTile1 line;
    CImageTile8 out;
    CImageTile8 region;
    CImageTile1 gap;
};

TEST(ClosedAreaFill, EnclosedAreaFillsWithoutLeakOrEdge)
{
    TClosedArea a;
    TFillResult result;
    EXPECT_TRUE(FillClosedArea(15, 15, a.line, a.out, a.region, 255, 0, result));
    EXPECT_EQ(0, result.leak);
    EXPECT_EQ(0, result.edge);
    EXPECT_EQ(18 * 18, result.count);
    EXPECT_EQ(18 * 18, a.CountOut());
}

TEST(ClosedAreaFill, TouchingTheLassoBoundaryLeaks)
{
    TClosedArea a;
    a.region.Clear();
    a.region.FillRect(5, 5, 20, 20, TPixel8{255});  // cuts through the square
    TFillResult result;
    FillClosedArea(15, 15, a.line, a.out, a.region, 255, 0, result);
    EXPECT_EQ(1, result.leak);
    // The leaking area is still written: the caller decides.
    EXPECT_EQ(255, a.out.GetPixel(15, 15).m_v);
    EXPECT_EQ(0, a.out.GetPixel(26, 15).m_v);

    // Enclosed by the image border only, inside a region that ends there: still a leak.
    TClosedArea b;
    b.region.Clear();
    b.region.FillRect(0, 0, 5, 40, TPixel8{255});
    TFillResult border;
    FillClosedArea(2, 2, b.line, b.out, b.region, 255, 0, border);
    EXPECT_EQ(1, border.leak);
    EXPECT_EQ(1, border.edge);
}

TEST(ClosedAreaFill, ImageBorderSetsEdgeOnly)
{
    TClosedArea a;
    TFillResult result;
    FillClosedArea(2, 2, a.line, a.out, a.region, 255, 0, result);
    EXPECT_EQ(1, result.edge);
    EXPECT_EQ(0, result.leak);
    EXPECT_EQ(60 * 40 - 20 * 20, result.count);
}

TEST(ClosedAreaFill, SeedOnALineFillsTheLine)
{
    TClosedArea a;
    TFillResult result;
    FillClosedArea(10, 20, a.line, a.out, a.region, 255, 0, result);
    EXPECT_EQ(4 * 19, result.count);
    EXPECT_EQ(255, a.out.GetPixel(29, 29).m_v);
    EXPECT_EQ(0, a.out.GetPixel(15, 15).m_v);
}

TEST(ClosedAreaFill, GapPixelsCloseTheAreaAndAreFilledAfterwards)
{
    TClosedArea a;
    for (int32_t x = 15; x < 18; ++x)
        a.line.SetPixel(x, 10, TPixel1{0});  // an opening in the top side
    // Gap pixels over the opening and one more row of them above it.
    a.gap.FillRect(15, 9, 3, 2, TPixel1{1});
    TFillResult result;
    EXPECT_TRUE(FillClosedAreaGap(20, 20, a.line, a.out, a.region, a.gap, 255, 0, result));
    EXPECT_EQ(0, result.leak);
    EXPECT_EQ(18 * 18, result.count);
    EXPECT_EQ(6, result.gapCount);
    EXPECT_EQ(255, a.out.GetPixel(16, 9).m_v);
    EXPECT_EQ(0, a.out.GetPixel(16, 8).m_v);

    // Without the gap image the area runs out through the opening.
    TClosedArea open;
    for (int32_t x = 15; x < 18; ++x)
        open.line.SetPixel(x, 10, TPixel1{0});
    TFillResult openResult;
    FillClosedArea(20, 20, open.line, open.out, open.region, 255, 0, openResult);
    EXPECT_EQ(1, openResult.edge);
    EXPECT_GT(openResult.count, 18 * 18);
}

TEST(ClosedAreaFill, LeakingAreaSkipsTheGapStage)
{
    TClosedArea a;
    a.gap.FillRect(0, 0, 3, 3, TPixel1{1});
    a.region.SetPixel(40, 35, TPixel8{0});
    TFillResult result;
    FillClosedAreaGap(50, 5, a.line, a.out, a.region, a.gap, 255, 0, result);
    EXPECT_EQ(1, result.leak);
    EXPECT_EQ(0, result.gapCount);
    EXPECT_EQ(0, a.out.GetPixel(1, 1).m_v);
}

TEST(ClosedAreaFill, RefusedSeedsLeaveTheResult)
{
    TClosedArea a;
    TFillResult result;
    result.count = 9;
    EXPECT_FALSE(FillClosedArea(60, 0, a.line, a.out, a.region, 255, 0, result));
    EXPECT_FALSE(FillClosedAreaGap(0, -1, a.line, a.out, a.region, a.gap, 255, 0, result));
    EXPECT_FALSE(FillClosedArea(1, 1, a.line, a.out, a.region, 0, 0, result));
    EXPECT_EQ(9, result.count);
    EXPECT_EQ(0, result.edge);
    EXPECT_EQ(0, a.CountOut());
}

} // namespace
