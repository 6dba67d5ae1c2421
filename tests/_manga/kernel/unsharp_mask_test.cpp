/*
 * Checks the sharpening formula on single values, then the filters built around it on 8-bit,
 * 32-bit and 64-bit images. Hard edges between flat areas give a known direction of change: the
 * bright side rises and the dark side falls, while pixels far from the edge keep their value. The
 * tests also fix how absent tiles, alpha and unselected pixels are treated.
 */
#include "_manga/kernel/unsharp_mask.h"

#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

TEST(UnsharpMask, SharpenValueTruncatesAndClamps)
{
    // The result is v + (v - u) * amount / 100, with the change cut towards zero and the sum
    // clamped to the range. For 97, 100, 50 the change is -1.5, which becomes -1 and gives 96;
    // rounding down would give 95. For 10, 200, 300 the sum is -560, clamped to 0.
    const struct {
        int32_t v, u, amount, expected;
    } cases[] = {{200, 150, 100, 250}, {100, 150, 100, 50}, {250, 100, 100, 255}, {150, 100, 1, 150},
                 {250, 100, 1, 251},   {97, 100, 50, 96},   {10, 200, 300, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SharpenValue(c.v, c.u, c.amount, 255), c.expected) << c.v << " " << c.u << " " << c.amount;
    EXPECT_EQ(SharpenValue(60000, 50000, 100, 65535), 65535);
}

TEST(UnsharpMask, AbsentGreyTileStaysAbsentColourTileIsSharpened)
{
    CImageTile8 grey(256, 128);
    grey.FillTile(0, 0, TPixel8{128});
    grey.FillRect(128, 0, 128, 128, TPixel8{0});
    TFilterContext ctx;
    ctx.Init8(grey, 0, 0, nullptr, nullptr);
    FilterUnsharpMask8(ctx, grey, 4.0, 100);
    EXPECT_EQ(grey.m_tiles[0], nullptr);
    // This pixel borders the dark half and would brighten if its tile were processed, so an
    // unchanged 128 shows that the absent grey tile was skipped.
    EXPECT_EQ(grey.GetPixel(127, 5).m_v, 128);
    EXPECT_EQ(grey.GetPixel(128, 5).m_v, 0);

    CImageTile32 colour(256, 128);
    colour.FillTile(0, 0, TPixel32{0xFF808080u});
    colour.FillRect(128, 0, 128, 128, TPixel32{0xFF000000u});
    TFilterContext ctx32;
    ctx32.Init32(colour, 0, 0, nullptr, nullptr);
    FilterUnsharpMask32(ctx32, colour, 4.0, 100);
    // The same layout in colour does create the tile, and the pixel beside the edge overshoots
    // 128. The far column at x = 0 lies beyond the blur's reach and stays exact.
    ASSERT_NE(colour.m_tiles[0], nullptr);
    const uint32_t edge = colour.GetPixel(127, 5).m_v;
    EXPECT_GT(edge & 255u, 128u);
    EXPECT_EQ(edge >> 24, 255u);
    EXPECT_EQ(colour.GetPixel(0, 5).m_v, 0xFF808080u);
}

TEST(UnsharpMask, AlphaStaysAndUnselectedPixelsKeep)
{
    CImageTile32 image(200, 150);
    // Alpha alternates in bands 7 pixels wide, and the green ramp jumps where it wraps past 255,
    // so there are edges in both that could disturb the result.
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x)
            image.SetPixel(x, y, TPixel32{(x / 7 % 2 ? 0xC0u : 0x30u) << 24 | static_cast<uint32_t>((x * 5 + y) & 255) << 8});
    CImageTile32 before(image);
    CImageTile8 mask(200, 150);
    mask.FillRect(0, 0, 100, 150, TPixel8{255});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, &mask, nullptr);
    FilterUnsharpMask32(ctx, image, 2.0, 200);
    int32_t changed = 0;
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            const uint32_t a = image.GetPixel(x, y).m_v, b = before.GetPixel(x, y).m_v;
            EXPECT_EQ(a >> 24, b >> 24);
            if (x >= 100) {
                EXPECT_EQ(a, b);
            }
            changed += a != b;
        }
    EXPECT_GT(changed, 1000);
}

TEST(UnsharpMask, DeepFormChangesSixteenBitChannels)
{
    CImageTile64 image(130, 40);
    for (int32_t x = 0; x < 130; ++x)
        for (int32_t y = 0; y < 40; ++y)
            image.SetPixel(x, y, TPixel64{0, static_cast<uint16_t>(x < 65 ? 10000 : 50000), 0, 65535});
    TFilterContext ctx;
    ctx.Init64(image, 0, 0, nullptr, nullptr);
    FilterUnsharpMask64(ctx, image, 2.0, 100);
    // The step between x = 64 and 65 is pushed apart on both sides, and the 16-bit range leaves
    // room for it without clamping.
    EXPECT_LT(image.GetPixel(64, 20).m_g, 10000);
    EXPECT_GT(image.GetPixel(65, 20).m_g, 50000);
    EXPECT_EQ(image.GetPixel(64, 20).m_a, 65535);
    EXPECT_EQ(image.GetPixel(0, 20).m_g, 10000);
}

} // namespace
