#include "_manga/brush/stamp_dab_image.h"

#include "_manga/pixel/dab_falloff.h"

#include "tests/_manga/raster/dab_fixture.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// The finger renderer's record: falloff kind 0, S = 3, unit steps.
TDabParam<TPixel16> FingerStyle()
{
    TDabParam<TPixel16> param = HardStyle(TPixel16{0}, 65535, 3);
    param.m_soft = 1;
    return param;
}

void FillGradient(CImageTile16& image)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel16{static_cast<uint16_t>(1000 + x * 300 + y * 7)});
    }
}

TEST(StampDabImage16Test, MissingSourceOrNoRadiusLeavesTheTargetAlone)
{
    CImageTile16 target(256, 256);
    CImageTile16 source(64, 64);
    source.Fill(TPixel16{9000});
    EXPECT_FALSE(StampDabImage16(FingerStyle(), target, Circle(50, 50, 10), TDabMask(), nullptr, 0, 0));
    EXPECT_FALSE(StampDabImage16(FingerStyle(), target, Circle(50, 50, 0), TDabMask(), &source, 0, 0));
    EXPECT_FALSE(StampDabImage16(FingerStyle(), target, Circle(500, 50, 10), TDabMask(), &source, 0, 0));
    EXPECT_EQ(CountPresentTiles(target), 0);
    EXPECT_FALSE(target.HasContent());
}

TEST(StampDabImage16Test, SourceBeyondItsEdgeRepeatsTheEdgePixels)
{
    CImageTile16 source(64, 64);
    FillGradient(source);
    CImageTile16 target(256, 256);
    // The centre pixel reads (200, 30) clamped to (63, 30); its falloff is full.
    EXPECT_TRUE(StampDabImage16(FingerStyle(), target, Circle(100.5, 100.5, 10), TDabMask(), &source, 200, 30));
    EXPECT_EQ(target.GetPixel(100, 100).m_v, source.GetPixel(63, 30).m_v);
    EXPECT_EQ(target.GetPixel(100, 101).m_v, source.GetPixel(63, 31).m_v);
    EXPECT_EQ(target.GetPixel(130, 100).m_v, 0);
    // Above the source's first row: row 0.
    CImageTile16 above(256, 256);
    EXPECT_TRUE(StampDabImage16(FingerStyle(), above, Circle(100.5, 100.5, 10), TDabMask(), &source, 5, -40));
    EXPECT_EQ(above.GetPixel(100, 100).m_v, source.GetPixel(5, 0).m_v);
}

TEST(StampDabImage16Test, WithoutAntiAliasHalfCoverageDecidesAtOneHundredTwentyEight)
{
    // A small dab whose one sample row of 255 samples holds 128 or 127
    // samples of pixel (5, 10) inside, by the centre's x; the ramp falloff
    // gives that rim pixel the full alpha.
    struct TCase {
        double m_x;
        uint16_t m_expected;
    };
    CImageTile16 source(256, 256);
    source.Fill(TPixel16{40000});
    for (const TCase& c : {TCase{670.5 / 255, 40000}, TCase{669.5 / 255, 0}}) {
        CImageTile16 target(256, 256);
        TDabParam<TPixel16> param = HardStyle(TPixel16{0}, 65535, 255);
        param.m_stepY = 255;
        param.m_antiAlias = 0;
        param.m_soft = 1;
        param.m_falloffKind = kFalloffRamp;
        EXPECT_TRUE(StampDabImage16(param, target, Circle(c.m_x, 2769.5 / 255, 3), TDabMask(), &source, 0, 0));
        EXPECT_EQ(target.GetPixel(5, 10).m_v, c.m_expected) << c.m_x;
    }
}

TEST(StampDabImage16Test, RowsWhoseMaskRowLiesOutsideTheMaskAreUntouched)
{
    CImageTile16 source(256, 256);
    source.Fill(TPixel16{30000});
    CImageTile8 mask(200, 100);
    mask.Fill(TPixel8{255});
    TDabMask maskRef;
    maskRef.m_mask = &mask;
    maskRef.m_offsetY = -10;
    CImageTile16 target(256, 256);
    target.Fill(TPixel16{500});
    // Mask rows 100 and beyond do not exist: target rows from 110 on stay.
    EXPECT_TRUE(StampDabImage16(FingerStyle(), target, Circle(100.5, 105.5, 12), maskRef, &source, 100, 100));
    // Mask 255 scales the centre's alpha to ((65535 + 1) x 255) >> 8 = 65280.
    EXPECT_EQ(target.GetPixel(100, 105).m_v, 29885);
    EXPECT_EQ(target.GetPixel(100, 109).m_v, target.GetPixel(100, 101).m_v);
    EXPECT_EQ(target.GetPixel(100, 110).m_v, 500);
    EXPECT_EQ(target.GetPixel(100, 112).m_v, 500);
    // Columns whose mask column is negative are skipped, the rest stamped.
    maskRef.m_offsetX = -100;
    maskRef.m_offsetY = 0;
    CImageTile16 left(256, 256);
    EXPECT_TRUE(StampDabImage16(FingerStyle(), left, Circle(100.5, 50.5, 12), maskRef, &source, 100, 100));
    EXPECT_EQ(left.GetPixel(99, 50).m_v, 0);
    EXPECT_EQ(left.GetPixel(100, 50).m_v, 29883);
}

TEST(StampDabImage16Test, ZeroResultsOverEmptyCellsCreateNoTile)
{
    CImageTile16 source(256, 256);
    CImageTile16 target(512, 512);
    EXPECT_TRUE(StampDabImage16(FingerStyle(), target, Circle(256, 256, 100), TDabMask(), &source, 0, 0));
    EXPECT_EQ(CountPresentTiles(target), 0);
}

} // namespace
} // namespace vask
