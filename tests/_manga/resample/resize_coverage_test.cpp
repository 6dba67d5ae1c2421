#include "_manga/resample/resize.h"

#include <gtest/gtest.h>

#include <set>

namespace vask {
namespace {

// The area sampler at exact halving: a 3 x 3 box whose last row and column
// (end fraction 0) weigh the minimum 255. On a clipped 2 x 2 source the
// clipped last row keeps its weight (so the average is 127, not 1).
TEST(AreaKernels, HalvingFootprintWeighsTheThirdRowAndColumnMinimally)
{
    CImageTile8 src(3, 3);
    src.SetPixel(0, 1, TPixel8{255});
    src.SetPixel(1, 1, TPixel8{255});
    TPixel8 out;
    SampleArea(src, 131072, 131072, 0, 0, out);
    EXPECT_EQ(126, out.m_v);
    CImageTile8 small(2, 2);
    small.SetPixel(0, 1, TPixel8{255});
    small.SetPixel(1, 1, TPixel8{255});
    SampleArea(small, 131072, 131072, 0, 0, out);
    EXPECT_EQ(127, out.m_v);
}

// Colours average by coverage and alpha together: one opaque red pixel among
// transparent ones keeps its colour, and its weight sets the alpha.
TEST(AreaKernels, ColourPixelAveragesAlphaByWeight)
{
    CImage32 src(4, 4);
    src.Fill(TPixel32{0});
    src.SetPixel(0, 0, TPixel32{0xFFFF0000u});
    TPixel32 out;
    // Four pixels of weight 65025 and the five of row and column 2 of 255: 65025 x 255 / 261375.
    SampleArea(src, 131072, 131072, 0, 0, out);
    EXPECT_EQ(out.m_v, 0x3FFF0000u);
    src.Fill(TPixel32{0});
    SampleArea(src, 131072, 131072, 1, 1, out);
    EXPECT_EQ(out.m_v, 0u);
}

// The per-pixel shrink of flat 8-bit and 32-bit images: a box inside one
// source pixel gives that pixel (transparent comes back as all zero), a
// uniform grey or alpha stays exact while the colours vary.
TEST(AreaKernels, AreaAveragePixelOfFlatImages)
{
    CImage8 grey(4, 4);
    grey.Fill(TPixel8{0});
    grey.SetPixel(1, 1, TPixel8{77});
    TPixel8 g;
    AreaAveragePixel8(grey, 16384, 16384, 5, 5, g);
    EXPECT_EQ(77, g.m_v);
    grey.Fill(TPixel8{200});
    AreaAveragePixel8(grey, 98304, 98304, 1, 1, g);
    EXPECT_EQ(200, g.m_v);

    CImage32 colour(4, 4);
    colour.Fill(TPixel32{0x00123456u});
    TPixel32 c;
    AreaAveragePixel32(colour, 16384, 16384, 1, 1, c);
    EXPECT_EQ(0u, c.m_v);
    colour.Fill(TPixel32{0x80FF0000u});
    colour.SetPixel(1, 1, TPixel32{0x800000FFu});
    AreaAveragePixel32(colour, 131072, 131072, 0, 0, c);
    EXPECT_EQ(0x80u, c.m_v >> 24);
    EXPECT_NE(0u, c.m_v & 0xFF) << "the blue pixel counts";
    EXPECT_NE(0u, c.m_v & 0xFF0000) << "and so do the red ones";
}

// At an exact halving the last box ends on the image's edge: its clamped
// last column weighs in full, like every other column of the box.
TEST(AreaKernels, ClampedLastColumnWeighsInFull)
{
    CImage32 src(200, 1);
    src.Fill(TPixel32{0});
    src.SetPixel(198, 0, TPixel32{0xFF000000u});
    src.SetPixel(199, 0, TPixel32{0xFFFFFFFFu});
    TPixel32 out;
    SampleArea(src, 131072, 65536, 99, 0, out);
    EXPECT_EQ(out.m_v, 0xFF7F7F7Fu);
}

TEST(AreaKernels, CoverageCountsSetBitsByWeight)
{
    CImageTile1 bits(360, 360);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            bits.SetPixel(x, y, TPixel1{1});
    uint8_t out = 0;
    // 100 interior-weight pixels against 21 minimum-weight ones of row and column 10.
    GetAreaCoverage(bits, 655360, 655360, 0, 0, out);
    EXPECT_EQ(6502500u * 255 / 6507855, out);
    GetAreaCoverage(bits, 655360, 655360, 1, 0, out);
    EXPECT_EQ(0, out);
    GetAreaCoverage(bits, 655360, 655360, 36, 0, out); // first column beyond the source
    EXPECT_EQ(0, out);
    CImage1 full(20, 20);
    full.Fill(true);
    GetAreaCoverage(full, 150000, 150000, 1, 1, out);
    EXPECT_EQ(255, out);
    full.Fill(false);
    GetAreaCoverage(full, 150000, 150000, 1, 1, out);
    EXPECT_EQ(0, out);
}

TEST(GreyResize, ShrinkingTakesAreaCoverageWithTenPixelSteps)
{
    CImageTile1 bits(360, 360);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            bits.SetPixel(x, y, TPixel1{1});
    CImage1 flat(360, 360);
    flat.Fill(false);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            flat.SetPixel(x, y, TPixel1{1});
    CImage8 fromTiles(36, 36);
    CImage8 fromFlat(36, 36);
    EXPECT_TRUE(Resize(fromTiles, bits, 0, 0, 36, 36, RESIZE_AREA, nullptr));
    EXPECT_TRUE(Resize(fromFlat, flat, 0, 0, 36, 36, RESIZE_AREA, nullptr));
    uint8_t expected = 0;
    GetAreaCoverage(bits, 655360, 655360, 0, 0, expected);
    EXPECT_EQ(expected, fromTiles.GetPixel(0, 0).m_v);
    EXPECT_EQ(254, fromTiles.GetPixel(0, 0).m_v);
    EXPECT_EQ(0, fromTiles.GetPixel(1, 0).m_v);
    for (int32_t y = 0; y < 36; ++y)
        for (int32_t x = 0; x < 36; ++x)
            ASSERT_EQ(fromTiles.GetPixel(x, y).m_v, fromFlat.GetPixel(x, y).m_v);
}

TEST(GreyResize, EnlargingSamplesNearestEvenForTheAreaKind)
{
    CImageTile1 bits(10, 10);
    for (int32_t i = 0; i < 10; ++i)
        bits.SetPixel(i, i, TPixel1{1});
    CImage8 dst(20, 20);
    EXPECT_TRUE(Resize(dst, bits, 0, 0, 20, 20, RESIZE_AREA, nullptr));
    std::set<int> values;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            values.insert(dst.GetPixel(x, y).m_v);
    EXPECT_EQ((std::set<int>{0, 255}), values);
    EXPECT_EQ(255, dst.GetPixel(5, 4).m_v);
    EXPECT_EQ(0, dst.GetPixel(6, 4).m_v);
}

TEST(GreyResize, FilteredKindsMapFirstAndLastPixelsAndRegionsClip)
{
    CImage1 bits(3, 1);
    bits.Fill(false);
    bits.SetPixel(2, 0, TPixel1{1});
    CImage8 dst(5, 2);
    dst.Fill(TPixel8{7});
    // Steps (3 - 1) / (5 - 1): columns sample 0, 0, 1, 1, 2 (after half a step).
    EXPECT_TRUE(Resize(dst, bits, -1, 0, 6, 1, RESIZE_BILINEAR, nullptr));
    EXPECT_EQ(0, dst.GetPixel(3, 0).m_v);
    EXPECT_EQ(255, dst.GetPixel(4, 0).m_v);
    EXPECT_EQ(7, dst.GetPixel(0, 1).m_v); // row 1 outside the region
    CImageTile1 none(0, 0);
    EXPECT_TRUE(Resize(dst, none, 0, 0, 5, 2, RESIZE_AREA, nullptr));
    EXPECT_EQ(7, dst.GetPixel(0, 1).m_v);
}

} // namespace
} // namespace vask
