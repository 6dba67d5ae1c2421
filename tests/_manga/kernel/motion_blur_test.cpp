/*
 * Checks the motion blur against hand-computed weights and against a slow reference that sums
 * every step. For each pixel the blur samples a line through it in half-pixel steps, from minus to
 * plus the distance along the angle, and weighs each sample by its step number from a table.
 * Samples outside the image are left out of the weight sum, and colours are also weighted by
 * alpha. The filter changes its image in place, so tests that need the input again keep a copy.
 */
#include "_manga/kernel/motion_blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace vask;

TEST(MotionBlur, WeightTables)
{
    // The argument is the number of half-pixel steps to one side; the table has one entry more
    // because index 0 is the centre.
    EXPECT_EQ(GetMotionWeights(2), (std::vector<uint32_t>{100, 31, 1}));
    EXPECT_EQ(GetMotionWeights(3), (std::vector<uint32_t>{100, 60, 12, 1}));
}

TEST(MotionBlur, HalfPixelStepsWeighNeighbours)
{
    // Five steps at distance 1 carry weights 1, 31, 100, 31, 1. Offsets round towards minus
    // infinity, so steps -2 and -1 both hit the left neighbour (32), steps 0 and 1 the pixel
    // itself (131), and step 2 the right one (1), 164 in total. Pointing the other way gives the
    // same split.
    for (double angle : {0.0, M_PI}) {
        CImageTile8 image(300, 3);
        image.SetPixel(199, 1, TPixel8{200});
        image.SetPixel(200, 1, TPixel8{100});
        image.SetPixel(201, 1, TPixel8{0});
        TFilterContext ctx;
        ctx.Init8(image, 0, 0, nullptr, nullptr);
        EXPECT_TRUE(FilterMotionBlur8(ctx, image, 1.0, angle));
        EXPECT_EQ(image.GetPixel(200, 1).m_v, (32 * 200 + 131 * 100 + 1 * 0) / 164) << angle;
        EXPECT_EQ(image.GetPixel(202, 1).m_v, (32 * 0) / 164);
        EXPECT_EQ(image.GetPixel(198, 1).m_v, (32 * 0 + 131 * 0 + 200) / 164);
    }
}

TEST(MotionBlur, ColourAveragesWeightedByAlpha)
{
    // One pixel wide: only the pixel itself is inside, transparent pixels get colour 0.
    CImageTile32 narrow(1, 4);
    narrow.SetPixel(0, 0, TPixel32{0x80123456u});
    narrow.SetPixel(0, 1, TPixel32{0x00123456u});
    TFilterContext ctx;
    ctx.Init32(narrow, 0, 0, nullptr, nullptr);
    FilterMotionBlur32(ctx, narrow, 5.0, 0.0);
    EXPECT_EQ(narrow.GetPixel(0, 0).m_v, 0x80123456u);
    EXPECT_EQ(narrow.GetPixel(0, 1).m_v, 0u); // the last sample lies outside

    // Opaque white 64-bit over a long distance stays white.
    CImageTile64 white(600, 20);
    white.Fill(TPixel64{65535, 65535, 65535, 65535});
    white.SetPixel(0, 0, TPixel64{65535, 65535, 65535, 65535});
    TFilterContext ctx64;
    ctx64.Init64(white, 0, 0, nullptr, nullptr);
    FilterMotionBlur64(ctx64, white, 300.0, 0.3);
    // With full 16-bit channels, colour times alpha nearly fills 32 bits even before the weight is
    // applied, so a narrow sum would wrap and darken the white.
    const TPixel64 p = white.GetPixel(300, 10);
    EXPECT_EQ(p.m_r, 65535);
    EXPECT_EQ(p.m_a, 65535);

    // Half transparent red next to opaque blue: colour weighted by alpha.
    CImageTile32 pair(200, 1);
    pair.SetPixel(100, 0, TPixel32{0xFF0000FFu});
    // This neighbour has alpha 0: it lowers the resulting alpha to 131 * 255 / 164 = 203 but adds
    // no red to the blue.
    pair.SetPixel(99, 0, TPixel32{0x00FF0000u});
    TFilterContext ctxPair;
    ctxPair.Init32(pair, 0, 0, nullptr, nullptr);
    FilterMotionBlur32(ctxPair, pair, 1.0, 0.0);
    EXPECT_EQ(pair.GetPixel(100, 0).m_v, static_cast<uint32_t>(131 * 255 / 164) << 24 | 0xFFu);
}

TEST(MotionBlur, VerticalAngleMaskAndDegenerateDistances)
{
    CImageTile8 image(50, 300);
    image.SetPixel(20, 150, TPixel8{250});
    CImageTile8 before(image);
    TFilterContext ctx;
    ctx.Init8(image, 0, 0, nullptr, nullptr);
    // At 0.2 the step count 2 * 0.2 truncates to 0, leaving only the centre sample. Negative and
    // NaN distances must be harmless too.
    for (double d : {0.2, -1.0, std::nan("")}) {
        EXPECT_TRUE(FilterMotionBlur8(ctx, image, d, 0.0));
        EXPECT_EQ(image.GetPixel(20, 150).m_v, 250);
    }
    FilterMotionBlur8(ctx, image, 1.0, M_PI / 2);
    // A quarter turn moves the samples along y. The pixel below sees the bright one with weight 32
    // (48 after division), the one above with weight 1.
    EXPECT_EQ(image.GetPixel(20, 151).m_v, 32 * 250 / 164);
    EXPECT_EQ(image.GetPixel(20, 149).m_v, 250 / 164);
    EXPECT_EQ(image.GetPixel(21, 150).m_v, 0);

    CImageTile8 mask(50, 300);
    mask.SetPixel(20, 150, TPixel8{0});
    mask.FillRect(0, 0, 50, 150, TPixel8{255});
    mask.SetPixel(20, 151, TPixel8{128});
    TFilterContext masked;
    masked.Init8(before, 0, 0, &mask, nullptr);
    masked.m_rect = TRect{0, 0, 50, 300};
    CImageTile8 blurred(before);
    FilterMotionBlur8(masked, blurred, 1.0, M_PI / 2);
    EXPECT_EQ(blurred.GetPixel(20, 150).m_v, 250);
    EXPECT_EQ(blurred.GetPixel(20, 149).m_v, 250 / 164);
    // The blurred 48 is mixed at 128 over a destination of 0: 48 * 128 / 255 = 24.
    EXPECT_EQ(blurred.GetPixel(20, 151).m_v, (32 * 250 / 164 * 128) / 255);
}

// The blur of one pixel as a sum over every half-pixel step.
uint32_t ReferencePixel(const CImageTile32& src, int32_t x, int32_t y, double distance, double angle)
{
    // Half a pixel per step in 16.16 fixed point. Along x, step -1 gives -32768 >> 16 = -1 while
    // step 1 gives 0, which is the uneven split the filter has to reproduce.
    const int32_t stepX = static_cast<int32_t>(std::cos(angle) * 65536 * 0.5);
    const int32_t stepY = static_cast<int32_t>(std::sin(angle) * 65536 * 0.5);
    const int32_t e = static_cast<int32_t>(2 * distance);
    const std::vector<uint32_t> w = GetMotionWeights(e);
    uint64_t sa = 0, sw = 0, sc[3] = {0, 0, 0};
    uint32_t last = 0;
    for (int32_t l = -e; l <= e; ++l) {
        const int32_t sx = x + ((l * stepX) >> 16), sy = y + ((l * stepY) >> 16);
        if (sx < 0 || sy < 0 || sx >= src.m_width || sy >= src.m_height)
            continue;
        const uint32_t p = src.GetPixel(sx, sy).m_v;
        const uint64_t u = uint64_t(w[size_t(std::abs(l))]) * (p >> 24);
        sa += u;
        for (int32_t c = 0; c < 3; ++c)
            sc[c] += u * ((p >> (16 - 8 * c)) & 255u);
        sw += w[size_t(std::abs(l))];
        // Only the sample at the far end supplies the colour when all samples are transparent; if
        // that one is outside the image, the colour stays 0.
        if (l == e)
            last = p;
    }
    if (sw == 0)
        return 0;
    if (sa == 0)
        return last & 0x00FFFFFFu;
    // Alpha is divided by the weights and colour by the weighted alpha, so transparent samples
    // fade the result without tinting it.
    uint32_t out = uint32_t(sa / sw) << 24;
    for (int32_t c = 0; c < 3; ++c)
        out |= uint32_t(sc[c] / sa) << (16 - 8 * c);
    return out;
}

TEST(MotionBlur, MatchesEveryStepSummed)
{
    CImageTile32 image(300, 260);
    std::mt19937 rng(17);
    for (int32_t y = 0; y < 260; ++y)
        for (int32_t x = 0; x < 300; ++x)
            if (rng() % 3 != 0)
                image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(rng())});
    // One uniform coloured tile and one cleared tile sit among the noisy ones, so tiles without
    // individual pixels are compared as well.
    image.FillTile(1, 1, TPixel32{0x80402010u});
    image.FillTile(0, 1, TPixel32{0});
    for (double angle : {0.0, 0.5, 2.0, -1.3}) {
        CImageTile32 blurred(image);
        TFilterContext ctx;
        ctx.Init32(image, 0, 0, nullptr, nullptr);
        FilterMotionBlur32(ctx, blurred, 12.0, angle);
        for (int32_t y = 0; y < 260; y += 3)
            for (int32_t x = 0; x < 300; ++x)
                ASSERT_EQ(blurred.GetPixel(x, y).m_v, ReferencePixel(image, x, y, 12.0, angle)) << x << " " << y;
    }
}

TEST(MotionBlur, FarTilesUntouched)
{
    CImageTile32 image(1024, 128);
    image.SetPixel(5, 5, TPixel32{0xFF00FF00u});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    FilterMotionBlur32(ctx, image, 10.0, 0.5);
    // A blur of 10 at this angle reaches about 9 pixels sideways, yet the neighbouring tile is
    // still expected to exist afterwards. Tile 3 is well out of reach and must stay absent.
    EXPECT_NE(image.m_tiles[1], nullptr);
    EXPECT_EQ(image.m_tiles[3], nullptr);
}

} // namespace
