/*
 * Runs the hue, saturation and lightness filters on images a few pixels in size and compares the
 * results with values worked out by hand or by the colour conversion functions. A context is set
 * up for an image and an optional selection mask, then the filter changes the image in place. The
 * tests fix the rounding of the integer path, the wrap of the hue, the preserved alpha and the
 * untouched transparent pixels. The last one pins down how a half selection mixes old and new
 * colours in the different kernels.
 */
#include "_manga/kernel/hue_filters.h"

#include "_manga/image/colour_conversion.h"
#include "_manga/pixel/colour_model.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace vask;

uint32_t Hsv32(uint32_t pixel, double hue, double saturation, double value)
{
    // A single pixel without mask or progress callback shows the bare colour arithmetic of the
    // filter.
    CImageTile32 image(1, 1);
    image.SetPixel(0, 0, TPixel32{pixel});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    FilterHSV32(ctx, image, hue, saturation, value);
    return image.GetPixel(0, 0).m_v;
}

TEST(HueFilters, IntegerHsvRoundTripAndCaps)
{
    // Neutral settings may still lose a step in the integer conversion: green 100 comes back as
    // 99, while pure red and white are exact. Doubling (100, 50, 50) lifts saturation from one
    // half to full and value to 200, giving (200, 0, 0) with alpha kept. White cannot go higher,
    // and a pixel with alpha 0 stays as it is even at value 0.
    struct {
        uint32_t in;
        double hue, saturation, value;
        uint32_t out;
    } const cases[] = {
        {0xFFC86432u, 0, 1, 1, 0xFFC86332u},   {0xFF0AC81Eu, 0, 1, 1, 0xFF0AC81Du},
        {0xFFFF0000u, 0, 1, 1, 0xFFFF0000u},   {0xFFFFFFFFu, 0, 1, 1, 0xFFFFFFFFu},
        {0x80643232u, 0, 2, 2, 0x80C80000u},   {0xFFFFFFFFu, 0, 2, 2, 0xFFFFFFFFu},
        {0x00C86432u, 90, 0, 0, 0x00C86432u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, Hsv32(c.in, c.hue, c.saturation, c.value)) << std::hex << c.in;

    // Hue offset 359 is a step of one degree back: 30 degrees become 29.
    uint32_t expected = 0xFF000000u;
    // Hue is given in tenths of a degree and saturation in thousandths, so this is 29 degrees,
    // fully saturated, at full value.
    HsvToRgb(290, 1000, 255, expected);
    EXPECT_EQ(expected, Hsv32(0xFFFF8000u, 359, 1, 1));
    EXPECT_EQ(Hsv32(0xFFFF8000u, 359, 1, 1), Hsv32(0xFFFF8000u, -1, 1, 1));
}

TEST(HueFilters, FloatHueShiftWrapsOnce)
{
    // Only the alpha bits are set beforehand; the conversion fills in the colour. The pixel starts
    // at 10 degrees, and 10 + 359 = 369 must wrap to 9.
    uint64_t ten = 0xFFFF000000000000ull;
    HlsToRgb16(10, 0.5f, 1, ten);
    uint64_t nine = ten;
    HlsToRgb16(9, 0.5f, 1, nine);
    CImageTile64 image(1, 1);
    // The packed value holds blue in the lowest 16 bits, then green, then red, so it is taken
    // apart in that order.
    image.SetPixel(0, 0, TPixel64{static_cast<uint16_t>(ten), static_cast<uint16_t>(ten >> 16),
                                  static_cast<uint16_t>(ten >> 32), 0xFFFF});
    TFilterContext ctx;
    ctx.Init64(image, 0, 0, nullptr, nullptr);
    FilterHLS64(ctx, image, 359, 1, 1);
    const TPixel64 p = image.GetPixel(0, 0);
    // Two steps of tolerance out of 65535 allow for rounding in the float round trip.
    EXPECT_NEAR(static_cast<int>(nine & 0xFFFF), p.m_b, 2);
    EXPECT_NEAR(static_cast<int>((nine >> 16) & 0xFFFF), p.m_g, 2);
    EXPECT_NEAR(static_cast<int>((nine >> 32) & 0xFFFF), p.m_r, 2);
}

TEST(HueFilters, Hls2LightnessStepAndPercent)
{
    CImageTile32 image(300, 1);
    image.SetPixel(0, 0, TPixel32{0x80336699u});
    image.SetPixel(1, 0, TPixel32{0xFF000000u});
    CImageTile32 dark(image);
    CImageTile32 percent(image);
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    FilterHLS2_32(ctx, image, 40, 5, 1);
    // A lightness setting of 5 drives both pixels to white with their alpha kept. Black gets there
    // too, which a plain multiplication could not do.
    EXPECT_EQ(0x80FFFFFFu, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFFFFFFFFu, image.GetPixel(1, 0).m_v);
    // Only the first of the three 128-pixel tiles across 300 columns holds pixels. The filter must
    // not create the others.
    EXPECT_EQ(0u, image.GetPixel(2, 0).m_v);
    EXPECT_EQ(1, CountPresentTiles(image));
    FilterHLS2_32(ctx, dark, 40, 0, 1);
    EXPECT_EQ(0x80000000u, dark.GetPixel(0, 0).m_v);
    FilterHLSPercent32(ctx, percent, 0, -100, 0);
    EXPECT_EQ(0x80000000u, percent.GetPixel(0, 0).m_v);
    // This continues from the black result above, so +100 percent has to reach white from zero.
    FilterHLSPercent32(ctx, percent, 0, 100, 0);
    EXPECT_EQ(0x80FFFFFFu, percent.GetPixel(0, 0).m_v);

    CImageTile64 deep(1, 1);
    deep.SetPixel(0, 0, TPixel64{100, 200, 300, 7});
    TFilterContext deepCtx;
    deepCtx.Init64(deep, 0, 0, nullptr, nullptr);
    FilterHLSPercent64(deepCtx, deep, 0, 50, 0);
    // A positive percentage moves a channel that share of the way to the maximum: blue 100 plus
    // half of 65435 is 32817.
    EXPECT_NEAR(100 + (65535 - 100) / 2, deep.GetPixel(0, 0).m_b, 1);
    EXPECT_EQ(7, deep.GetPixel(0, 0).m_a);
}

TEST(HueFilters, HclKeepsGreyGrey)
{
    CImageTile32 image(1, 1);
    image.SetPixel(0, 0, TPixel32{0xFF808080u});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    FilterHCL32(ctx, image, 120, 0.8f, 0.5f);
    const uint32_t p = image.GetPixel(0, 0).m_v;
    EXPECT_EQ(p & 255, (p >> 8) & 255);
    EXPECT_EQ(p & 255, (p >> 16) & 255);
    // Lightness 0.5 goes half the way to white: 128 + 127 / 2 = 191.5, cut to 191. Grey has no
    // chroma, so the hue and chroma settings must not tint it.
    EXPECT_EQ(191u, p & 255);

    CImageTile64 deep(1, 1);
    deep.SetPixel(0, 0, TPixel64{30000, 30000, 30000, 0xFFFF});
    TFilterContext deepCtx;
    deepCtx.Init64(deep, 0, 0, nullptr, nullptr);
    FilterHCL64(deepCtx, deep, 0, 1, -1);
    EXPECT_EQ(0, deep.GetPixel(0, 0).m_g);
}

// Form A in the 32-bit and the 64-bit HSV and HLS kernels, form B in the other
// 64-bit kernels; selection 0 and alpha 0 are never written.
TEST(HueFilters, SelectionMixForms)
{
    // The three pixels are opaque black, opaque white and transparent black; the mask then selects
    // them at 128 of 255.
    CImageTile64 image(3, 1);
    image.SetPixel(0, 0, TPixel64{0, 0, 0, 0xFFFF});
    image.SetPixel(1, 0, TPixel64{65535, 65535, 65535, 0xFFFF});
    image.SetPixel(2, 0, TPixel64{0, 0, 0, 0});
    CImageTile64 formA(image);
    CImageTile8 mask(3, 1);
    mask.Fill(TPixel8{128});
    mask.GetTileForWrite(0, 0);
    TFilterContext ctx;
    ctx.Init64(image, 0, 0, &mask, nullptr);
    FilterHLS2_64(ctx, image, 0, 2, 1);
    // Black turns white and is mixed at about one half. On the white pixel old and new colour are
    // equal, yet this mix returns 65280 and not 65535.
    EXPECT_EQ(32768, image.GetPixel(0, 0).m_r);
    EXPECT_EQ(65280, image.GetPixel(1, 0).m_g);
    EXPECT_EQ(0, image.GetPixel(2, 0).m_b);
    FilterHLS64(ctx, formA, 0, 2, 1);
    // This filter scales lightness, so doubling leaves black at 0. Its mix loses a single step on
    // white, 65534.
    EXPECT_EQ(0, formA.GetPixel(0, 0).m_r);
    EXPECT_EQ(65534, formA.GetPixel(1, 0).m_g);

    CImageTile32 flat(2, 1);
    flat.Fill(TPixel32{0xFF000000u});
    CImageTile8 flatMask(2, 1);
    // The first mask pixel is never set and counts as unselected, so its image pixel stays black.
    // The second mixes black and white to 255 * 128 / 255 = 128, or 0x80.
    flatMask.SetPixel(1, 0, TPixel8{128});
    TFilterContext flatCtx;
    flatCtx.Init32(flat, 0, 0, &flatMask, nullptr);
    FilterHLS2_32(flatCtx, flat, 0, 2, 1);
    EXPECT_EQ(0xFF000000u, flat.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFF808080u, flat.GetPixel(1, 0).m_v);
}

} // namespace
