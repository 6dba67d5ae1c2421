/*
 * Fills a region from a seed pixel and checks the written pixels, the return value and the leak,
 * edge and count results. A test paints the region, stop or allow image of TRegionImages, then
 * calls its Fill, which passes value 255 and leaves the written pixels in out for CountOut.
 * Painting has to come before the fill, and a new TRegionImages per test keeps earlier fills out
 * of the count.
 */
#include "_manga/edit/seed_fill_region.h"

#include "_manga/image/image_tile.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

// Region, out, stop and allow images of one size; allow is 255 everywhere.
struct TRegionImages {
    TRegionImages(int32_t w, int32_t h) : region(w, h), out(w, h), stop(w, h), allow(w, h)
    {
        allow.Fill(TPixel8{255});
    }
    int32_t Fill(int32_t x, int32_t y, TFillResult& result, const TRect* rect = nullptr)
    {
        return SeedFillRegion(region, out, stop, allow, x, y, 255, rect, result);
    }
    int32_t CountOut() const { return CountNonZeroPixels(out); }
    CImageTile8 region;
    CImageTile8 out;
    CImageTile8 stop;
    CImageTile8 allow;
};

TEST(SeedFillRegion, SeedOnDisallowedPixelLeaksAndWritesNothing)
{
    // The return value tells whether the call was accepted, not whether pixels were written: a
    // disallowed seed gives 1 with leak set and an empty out.
    TRegionImages images(30, 20);
    images.allow.SetPixel(4, 4, TPixel8{0});
    TFillResult result;
    EXPECT_EQ(1, images.Fill(4, 4, result));
    EXPECT_EQ(1, result.leak);
    EXPECT_EQ(0, images.CountOut());
}

TEST(SeedFillRegion, InnerRegionFillsOnlyItsValue)
{
    TRegionImages images(30, 20);
    // Covers columns 5..9 and rows 2..6, clear of the image border, so edge stays 0. The zero
    // pixels around it differ from the seed's 1 and end the fill.
    images.region.FillRect(5, 2, 5, 5, TPixel8{1});
    TFillResult result;
    EXPECT_EQ(1, images.Fill(7, 4, result));
    EXPECT_EQ(25, images.CountOut());
    EXPECT_EQ(0, result.edge);
    EXPECT_EQ(0, result.leak);
    EXPECT_EQ(0, result.count);
}

TEST(SeedFillRegion, StopPixelsAreFilledInTheSecondPhase)
{
    TRegionImages images(20, 10);
    images.stop.FillRect(5, 0, 1, 10, TPixel8{255});
    TFillResult result;
    EXPECT_EQ(1, images.Fill(2, 4, result));
    // Columns 0..4 plus the stop column 5 make six columns of ten rows. The fill takes the stop
    // pixels but does not go past them, so column 6 stays empty.
    EXPECT_EQ(6 * 10, images.CountOut());
    EXPECT_EQ(255, images.out.GetPixel(5, 9).m_v);
    EXPECT_EQ(0, images.out.GetPixel(6, 0).m_v);
    // Both scans of each stop run count its pixel.
    EXPECT_EQ(2 * 10, result.count);
    EXPECT_EQ(1, result.edge);
    EXPECT_EQ(0, result.leak);
}

TEST(SeedFillRegion, DisallowedPixelsLeakAndStayEmpty)
{
    TRegionImages images(20, 10);
    images.allow.FillRect(10, 0, 10, 10, TPixel8{0});
    // Rows 2..6 of the full width. Only columns 0..9 are allowed, which leaves 10 x 5 pixels, and
    // row 1 is outside the rectangle.
    const TRect rect(0, 2, 20, 5);
    TFillResult result;
    EXPECT_EQ(1, images.Fill(2, 4, result, &rect));
    EXPECT_EQ(1, result.leak);
    EXPECT_EQ(10 * 5, images.CountOut());
    EXPECT_EQ(0, images.out.GetPixel(2, 1).m_v);
}

TEST(SeedFillRegion, RefusedCalls)
{
    TRegionImages images(20, 10);
    TFillResult result;
    EXPECT_EQ(0, images.Fill(20, 0, result));
    EXPECT_EQ(0, images.Fill(0, -1, result));
    // One column narrower than the other images; a size mismatch is refused before anything is
    // written.
    CImageTile8 small(19, 10);
    EXPECT_EQ(0, SeedFillRegion(images.region, small, images.stop, images.allow, 1, 1, 255, nullptr, result));
    EXPECT_EQ(0, SeedFillRegion(images.region, images.out, images.stop, images.allow, 1, 1, 0, nullptr, result));
    EXPECT_EQ(0, images.CountOut());
    EXPECT_EQ(0, result.leak);
}

} // namespace
