/*
 * Checks the noise filters for 1, 8, 16, 32 and 64-bit images by replaying the shared random
 * generator or by comparing two runs. Each filter call restarts the sequence, so equal inputs give
 * equal bytes, and pixels take their draws in row order inside the context's rectangle. Whether a
 * pixel consumes draws matters as much as its result, because a skipped draw shifts the noise of
 * all later pixels. Transparent pixels draw nothing, while unselected ones do. Partly selected
 * pixels mix the noisy value with the old one, except for 1 bit, which switches at half.
 */
#include "_manga/kernel/noise.h"

#include "_manga/core/maths.h"
#include "tests/support/tile_count.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vask {
namespace {

// Sets only the rectangle, starting at (0, 0). Tests that need a selection attach the mask
// themselves, and it must outlive the context that points to it.
TFilterContext WholeImage(int32_t w, int32_t h)
{
    TFilterContext ctx;
    ctx.m_rect = TRect(w, h);
    return ctx;
}

TEST(Noise, FullStrengthSpansOffsetsOfPlusMinus127InWalkOrder)
{
    CImageTile8 image(200, 100);
    image.Fill(TPixel8{128});
    TFilterContext ctx = WholeImage(200, 100);
    ctx.m_rect = TRect(3, 2, 150, 90);
    EXPECT_TRUE(FilterNoise8(ctx, image, 1.0));
    // The walk's first draws land on (3, 2), (4, 2), ...
    SRand(0);
    for (int32_t x = 3; x < 8; ++x)
        EXPECT_EQ(image.GetPixel(x, 2).m_v, 128 + Rand() % 255 - 127) << x;
    uint8_t low = 255, high = 0;
    for (int32_t y = 2; y < 92; ++y)
        for (int32_t x = 3; x < 153; ++x) {
            low = std::min(low, image.GetPixel(x, y).m_v);
            high = std::max(high, image.GetPixel(x, y).m_v);
        }
    // The offsets run from -127 to 127 around 128. With 13500 pixels for 255 possible offsets,
    // both ends turn up.
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 255);
    EXPECT_EQ(image.GetPixel(2, 2).m_v, 128);
    EXPECT_EQ(image.GetPixel(153, 50).m_v, 128);
}

TEST(Noise, TwoRunsGiveTheSameBytes)
{
    CImageTile32 a(130, 40);
    a.Fill(TPixel32{0xFF808080u});
    CImageTile32 b(a);
    const TFilterContext ctx = WholeImage(130, 40);
    FilterNoise32(ctx, a, 0.5, 0);
    FilterNoise32(ctx, b, 0.5, 0);
    EXPECT_TRUE(SameTilePixels(a, b));
    CImageTile64 c(50, 50), d(50, 50);
    c.Fill(TPixel64{30000, 30000, 30000, 65535});
    d.Fill(TPixel64{30000, 30000, 30000, 65535});
    FilterNoise64(WholeImage(50, 50), c, 0.5, 1);
    FilterNoise64(WholeImage(50, 50), d, 0.5, 1);
    EXPECT_TRUE(SameTilePixels(c, d));
    // Guards against two runs being equal merely because neither changed anything.
    EXPECT_NE(c.GetPixel(10, 10).m_r, 30000);
    EXPECT_EQ(c.GetPixel(10, 10).m_r, c.GetPixel(10, 10).m_b); // monochrome: one offset for all three
}

TEST(Noise, SmallAmountsLeaveValuesButOneBitStillFlips)
{
    // k = 0, then k = 1 for 8-bit channels and for 16-bit ones.
    const double amounts[][2] = {{0.0, 0.0}, {1.5 / 255, 1.5 / 65535}};
    for (const auto& pair : amounts) {
        const double amount = pair[0];
        const TFilterContext ctx = WholeImage(140, 20);
        CImageTile8 grey(140, 20);
        grey.Fill(TPixel8{77});
        CImageTile16 mask(140, 20);
        mask.Fill(TPixel16{4000});
        CImageTile32 colour(140, 20);
        colour.Fill(TPixel32{0xFF123456u});
        CImageTile64 deep(140, 20);
        deep.Fill(TPixel64{1, 2, 3, 65535});
        FilterNoise8(ctx, grey, amount);
        FilterNoise16(ctx, mask, pair[1]);
        FilterNoise32(ctx, colour, amount, 0);
        FilterNoise64(ctx, deep, pair[1], 0);
        // Every result equals the uniform value, so no tile is created.
        EXPECT_EQ(CountPresentTiles(grey) + CountPresentTiles(mask) + CountPresentTiles(colour) +
                      CountPresentTiles(deep),
                  0)
            << amount;

        CImageTile1 bits(140, 20);
        bits.Fill(TPixel1{0});
        FilterNoise1(ctx, bits, amount);
        int32_t flipped = 0;
        SRand(0);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 140; ++x) {
                // Even strength 0 flips a bit for one draw value in 256, so about 11 of the 2800
                // pixels change. The loop has to visit pixels in the filter's order, since each
                // draw belongs to one pixel.
                const bool expected = Rand() % 256 < 1;
                flipped += expected;
                EXPECT_EQ(bits.GetPixel(x, y).m_v, expected ? 1 : 0);
            }
        EXPECT_GT(flipped, 0);
    }
}

TEST(Noise, UnknownTypeAndNanAmountChangeNothing)
{
    CImageTile32 image(64, 64);
    image.Fill(TPixel32{0xFF808080u});
    // Types 0 and 1 mean separate and shared channel offsets; 2 is neither, so the call leaves the
    // image alone. A tile count of 0 shows that not even unchanged values were written.
    FilterNoise32(WholeImage(64, 64), image, 1.0, 2);
    FilterNoise32(WholeImage(64, 64), image, std::nan(""), 0);
    CImageTile1 bits(64, 64);
    FilterNoise1(WholeImage(64, 64), bits, std::nan(""));
    EXPECT_EQ(CountPresentTiles(image) + CountPresentTiles(bits), 0);
}

TEST(Noise, TransparentPixelsDrawNothingSoLaterNoiseShifts)
{
    CImageTile32 opaque(4, 1), holed(4, 1);
    opaque.Fill(TPixel32{0xFF808080u});
    holed.Fill(TPixel32{0xFF808080u});
    holed.SetPixel(0, 0, TPixel32{0x00808080u});
    FilterNoise32(WholeImage(4, 1), opaque, 0.8, 0);
    FilterNoise32(WholeImage(4, 1), holed, 0.8, 0);
    EXPECT_EQ(holed.GetPixel(0, 0).m_v, 0x00808080u);
    // Pixel 0 is skipped without a draw, so pixel 1 receives the noise that pixel 0 gets in the
    // opaque image. The shared base colour makes the two directly comparable.
    EXPECT_EQ(holed.GetPixel(1, 0).m_v, opaque.GetPixel(0, 0).m_v);
    EXPECT_EQ(holed.GetPixel(3, 0).m_v, opaque.GetPixel(2, 0).m_v);
}

TEST(Noise, UnselectedPixelsStillDrawAndPartialValuesMix)
{
    CImageTile8 selection(8, 1);
    selection.Fill(TPixel8{255});
    selection.SetPixel(0, 0, TPixel8{0});
    selection.SetPixel(1, 0, TPixel8{100});
    TFilterContext masked = WholeImage(8, 1);
    masked.m_mask = &selection;

    CImageTile16 free16(8, 1), sel16(8, 1);
    free16.Fill(TPixel16{20000});
    sel16.Fill(TPixel16{20000});
    FilterNoise16(WholeImage(8, 1), free16, 0.3);
    FilterNoise16(masked, sel16, 0.3);
    EXPECT_EQ(sel16.GetPixel(0, 0).m_v, 20000);
    const uint32_t n = free16.GetPixel(1, 0).m_v;
    // The 127 rounds the 16-bit mix to the nearest value, whereas the 8-bit mix below rounds down.
    EXPECT_EQ(sel16.GetPixel(1, 0).m_v, (n * 100 + 20000 * 155 + 127) / 255);
    // Equal only because pixel 0 took its draw although it is unselected; otherwise the noise
    // would have moved by one pixel.
    EXPECT_EQ(sel16.GetPixel(2, 0).m_v, free16.GetPixel(2, 0).m_v);

    CImageTile8 free8(8, 1), sel8(8, 1);
    free8.Fill(TPixel8{90});
    sel8.Fill(TPixel8{90});
    FilterNoise8(WholeImage(8, 1), free8, 0.6);
    FilterNoise8(masked, sel8, 0.6);
    const uint32_t t = free8.GetPixel(1, 0).m_v * 100u + 1 + 90 * 155;
    EXPECT_EQ(sel8.GetPixel(1, 0).m_v, (t + (t >> 8)) >> 8);
    EXPECT_EQ(sel8.GetPixel(5, 0).m_v, free8.GetPixel(5, 0).m_v);
}

TEST(Noise, OneBitPixelsFollowTheSelectionAtHalf)
{
    // At full strength p = 128: about half the bits flip.
    CImageTile8 selection(256, 2);
    // The first row sits just below the threshold, the second is raised to exactly 128.
    selection.Fill(TPixel8{127});
    for (int32_t x = 0; x < 256; ++x)
        selection.SetPixel(x, 1, TPixel8{128});
    TFilterContext masked = WholeImage(256, 2);
    masked.m_mask = &selection;
    CImageTile1 free(256, 2), sel(256, 2);
    free.Fill(TPixel1{0});
    sel.Fill(TPixel1{0});
    FilterNoise1(WholeImage(256, 2), free, 1.0);
    FilterNoise1(masked, sel, 1.0);
    int32_t flipped = 0;
    for (int32_t x = 0; x < 256; ++x) {
        EXPECT_EQ(sel.GetPixel(x, 0).m_v, 0);
        // The second row can match the free run only if all 256 unselected pixels of the first row
        // consumed their draws.
        EXPECT_EQ(sel.GetPixel(x, 1).m_v, free.GetPixel(x, 1).m_v);
        flipped += free.GetPixel(x, 0).m_v;
    }
    // The expected count is 128 with a standard deviation of 8, so the bounds lie six deviations
    // away on either side.
    EXPECT_GT(flipped, 80);
    EXPECT_LT(flipped, 176);
}

TEST(Noise, SixteenBitFullStrengthOnlyLowersValues)
{
    CImageTile16 image(64, 64);
    image.Fill(TPixel16{30000});
    FilterNoise16(WholeImage(64, 64), image, 1.0);
    uint16_t high = 0, low = 65535;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            high = std::max(high, image.GetPixel(x, y).m_v);
            low = std::min(low, image.GetPixel(x, y).m_v);
        }
    // Unlike the 8-bit noise, the offsets are not centred here: no pixel may rise above its start,
    // while some must drop by more than 20000.
    EXPECT_LE(high, 30000);
    EXPECT_LT(low, 10000);
}

} // namespace
} // namespace vask
