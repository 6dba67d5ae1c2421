/*
 * Tests a dab that copies an image onto itself: each pixel inside the circle takes the value found
 * at its own position plus an offset, wrapped around the image size. The circle's coverage, the
 * falloff and the mask decide how far a pixel moves towards that source value. The call returns
 * false when there is nothing to draw. The paint value handed to HardStyle is 0 throughout, so the
 * non-zero results come from the source pixels and not from the paint.
 */
#include "_manga/brush/offset_copy_dab.h"

#include "tests/_manga/raster/dab_fixture.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Values run from 1 to 250 and are never 0, so a patterned pixel cannot be mistaken for an empty
// one.
uint8_t PatternValue(int32_t x, int32_t y)
{
    return static_cast<uint8_t>((x * 3 + y * 7) % 250 + 1);
}

void FillPattern(CImageTile8& image)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel8{PatternValue(x, y)});
    }
}

TEST(DrawOffsetCopyDabTest, NoRadiusOrMissedBoundsDrawNothing)
{
    CImageTile8 target(256, 256);
    const TDabParam<TPixel8> param = HardStyle(TPixel8{0}, 255);
    EXPECT_FALSE(DrawOffsetCopyDab(param, target, Circle(50, 50, 0), TDabMask(), 10, 10));
    EXPECT_FALSE(DrawOffsetCopyDab(param, target, Circle(50, 50, -1), TDabMask(), 10, 10));
    // This circle starts at y = 400 - 20 = 380, below the 256 rows; the one-bit case ends at x =
    // -30, left of the image.
    EXPECT_FALSE(DrawOffsetCopyDab(param, target, Circle(50, 400, 20), TDabMask(), 10, 10));
    CImageTile1 bits(256, 256);
    EXPECT_FALSE(DrawOffsetCopyDab(param, bits, Circle(-50, 50, 20), TDabMask(), 10, 10));
    // A refused dab must not create tiles either, in the 8-bit or the one-bit image.
    EXPECT_EQ(CountPresentTiles(target) + CountPresentTiles(bits), 0);
}

TEST(DrawOffsetCopyDabTest, SourcePositionsWrapAroundTheImage)
{
    CImageTile8 target(256, 256);
    FillPattern(target);
    TDabParam<TPixel8> param = HardStyle(TPixel8{0}, 255);
    param.m_normalBlend = 1;
    // Pixel (100, 100) reads (100 - 612, 100 - 612) = (-2 x 256, -2 x 256): (0, 0).
    EXPECT_TRUE(DrawOffsetCopyDab(param, target, Circle(100.5, 100.5, 8), TDabMask(), -612, -612));
    EXPECT_EQ(target.GetPixel(100, 100).m_v, PatternValue(0, 0));
    // 103 - 612 = -509 wraps to 3 and 98 - 612 = -514 wraps to 254. The pixel goes from its own
    // 246 to 38.
    EXPECT_EQ(target.GetPixel(103, 98).m_v, PatternValue(3, 254));
    // Beyond the right and bottom edges.
    CImageTile8 other(256, 256);
    // A fresh pattern is needed because the first dab changed pixels that the expected values are
    // computed from.
    FillPattern(other);
    EXPECT_TRUE(DrawOffsetCopyDab(param, other, Circle(200.5, 200.5, 4), TDabMask(), 100, 60));
    // (200 + 100, 200 + 60) = (300, 260) wraps to (44, 4).
    EXPECT_EQ(other.GetPixel(200, 200).m_v, PatternValue(44, 4));
    EXPECT_EQ(other.GetPixel(150, 150).m_v, PatternValue(150, 150));
}

TEST(DrawOffsetCopyDabTest, WithoutAntiAliasHalfCoverageDecidesAtOneHundredTwentyEight)
{
    // One sample row of 255 samples: pixel (5, 10) of a dab of radius 2 holds
    // 128 or 127 of them inside depending on the centre's x.
    struct TCase {
        double m_x;
        uint8_t m_expected;
    };
    // The centres are one sample, 1/255 pixel, apart. The first puts the dab's right edge at about
    // 5.504, the second at exactly 5.5.
    for (const TCase& c : {TCase{893.5 / 255, 200}, TCase{892.5 / 255, 0}}) {
        CImageTile8 target(256, 256);
        // The offset of 100 makes pixel (5, 10) read this one. Without anti-aliasing it gets the
        // full 200 or nothing, not the half value of about 100.
        target.SetPixel(105, 10, TPixel8{200});
        TDabParam<TPixel8> param = HardStyle(TPixel8{0}, 255, 255);
        param.m_stepY = 255;
        param.m_antiAlias = 0;
        param.m_normalBlend = 1;
        EXPECT_TRUE(DrawOffsetCopyDab(param, target, Circle(c.m_x, 10, 2), TDabMask(), 100, 0));
        EXPECT_EQ(target.GetPixel(5, 10).m_v, c.m_expected) << c.m_x;
    }
}

TEST(DrawOffsetCopyDabTest, OneBitImagesCopyBitsThroughTheMask)
{
    CImageTile1 target(256, 256);
    target.Fill(TPixel1{0});
    // The offset of -30 makes row 60 read this row, so even pixels receive 1 and odd ones 0.
    for (int32_t x = 0; x < 256; x += 2)
        target.SetPixel(x, 30, TPixel1{1});
    CImageTile8 mask(256, 256);
    mask.Fill(TPixel8{255});
    mask.SetPixel(62, 60, TPixel8{0});
    TDabMask maskRef;
    maskRef.m_mask = &mask;
    maskRef.m_offsetX = 2;
    TDabParam<TPixel8> param = HardStyle(TPixel8{0}, 255);
    param.m_normalBlend = 1;
    EXPECT_TRUE(DrawOffsetCopyDab(param, target, Circle(60.5, 60.5, 6), maskRef, 0, -30));
    EXPECT_EQ(target.GetPixel(58, 60).m_v, 1);
    EXPECT_EQ(target.GetPixel(59, 60).m_v, 0);
    // The mask is read at (px + 2, py): pixel 60 is masked out and keeps 0.
    EXPECT_EQ(target.GetPixel(60, 60).m_v, 0);
    // Its mask position is (64, 60), which is open. Without the mask offset this pixel would be
    // the one held back.
    EXPECT_EQ(target.GetPixel(62, 60).m_v, 1);
    // Writing without blend sets the bit whatever the alpha.
    param.m_normalBlend = 0;
    EXPECT_TRUE(DrawOffsetCopyDab(param, target, Circle(60.5, 60.5, 6), maskRef, 0, -30));
    EXPECT_EQ(target.GetPixel(60, 60).m_v, 1);
}

TEST(DrawOffsetCopyDabTest, SoftDabBlendsTowardsTheSourceByTheFalloff)
{
    CImageTile8 target(256, 256);
    // Only the right half holds 250. The dab on the left reads x + 128, well inside that half, so
    // every source pixel is equal and differences in the result come from the falloff alone.
    for (int32_t y = 0; y < 256; ++y)
        target.BlendHLine(128, 255, y, TPixel8{250}, 255);
    TDabParam<TPixel8> param = HardStyle(TPixel8{0}, 255);
    param.m_normalBlend = 1;
    param.m_soft = 1;
    EXPECT_TRUE(DrawOffsetCopyDab(param, target, Circle(64, 64, 20), TDabMask(), 128, 0));
    const uint8_t centre = target.GetPixel(64, 64).m_v;
    // The samples lie 0, 10 and 18 pixels from the centre, within the radius of 20; x = 90 is 26
    // away and stays untouched.
    const uint8_t middle = target.GetPixel(74, 64).m_v;
    const uint8_t rim = target.GetPixel(82, 64).m_v;
    EXPECT_GT(centre, middle);
    EXPECT_GT(middle, rim);
    EXPECT_GT(centre, 200);
    EXPECT_EQ(target.GetPixel(90, 64).m_v, 0);
}

} // namespace
} // namespace vask
