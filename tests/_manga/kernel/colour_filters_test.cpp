/*
 * Runs the colour filters on tiny images and compares the resulting pixels with exact values
 * worked out by hand. Each test fills an image, prepares a TFilterContext through Init32 or Init64
 * with an optional mask, and then lets the filter change the image in place, so any copy of the
 * source has to be taken first. The cases concentrate on transparent pixels, partial selections,
 * image edges and tiles that hold no stored pixels.
 */
#include "_manga/kernel/colour_filters.h"

#include "_manga/gradient/gradient.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

// A gradient of one colour throughout, 0xAARRGGBB.
CGradient OneColour(uint32_t argb)
{
    // Colour and opacity are passed separately: 0x80112233 becomes the opaque colour 0xFF112233
    // with an opacity of 128 / 255. Equal stops at both ends make the result independent of
    // luminance.
    CGradient gradient;
    gradient.Init(u"one colour", 0, 0);
    for (double pos : {0.0, 1.0})
        gradient.AddColorStop(argb | 0xFF000000u, (argb >> 24) / 255.0, GRADIENT_CURVE_FLAT, pos);
    return gradient;
}

TEST(ColourFilters, GradMapLooksUpByLuminance)
{
    const CGradient gradient = OneColour(0x80112233u);
    CImageTile32 image(300, 1);
    image.SetPixel(0, 0, TPixel32{0xFFFFFFFFu});
    image.SetPixel(1, 0, TPixel32{0x80000000u});
    image.SetPixel(2, 0, TPixel32{0x00FFFFFFu});
    CImageTile32 masked(image);
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    FilterGradMap32(ctx, image, gradient, 0x80112233u, 0xFF000000u);
    // The gradient's alpha is multiplied by the pixel's own: 0xFF gives 0x80, while 0x80 gives 128
    // * 128 / 255 = 64 = 0x40. A fully transparent pixel keeps its hidden colour.
    EXPECT_EQ(0x80112233u, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0x40112233u, image.GetPixel(1, 0).m_v);
    EXPECT_EQ(0x00FFFFFFu, image.GetPixel(2, 0).m_v);
    EXPECT_EQ(1, CountPresentTiles(image));

    CImageTile8 mask(300, 1);
    mask.Fill(TPixel8{128});
    mask.GetTileForWrite(0, 0);
    TFilterContext maskCtx;
    maskCtx.Init32(masked, 0, 0, &mask, nullptr);
    FilterGradMap32(maskCtx, masked, OneColour(0x80000000u), 0x80000000u, 0);
    // Half the colour, the whole alpha product.
    EXPECT_EQ(0x807F7F7Fu, masked.GetPixel(0, 0).m_v);

    CImageTile64 deep(1, 1);
    deep.SetPixel(0, 0, TPixel64{9, 9, 9, 0xFFFF});
    TFilterContext deepCtx;
    deepCtx.Init64(deep, 0, 0, nullptr, nullptr);
    FilterGradMap64(deepCtx, deep, OneColour(0xFF0000FFu), 0xFF0000FFu, 0);
    const TPixel64 p = deep.GetPixel(0, 0);
    EXPECT_EQ(65535, p.m_b);
    EXPECT_EQ(0, p.m_r);
    EXPECT_EQ(65535, p.m_a);
}

TEST(ColourFilters, ChromaticAberrationShiftsRedAndBlue)
{
    CImageTile32 image(8, 2);
    for (int32_t x = 0; x < 8; ++x)
        for (int32_t y = 0; y < 2; ++y)
            image.SetPixel(x, y, TPixel32{0xFF000000u | uint32_t(10 * x + 1) << 16 | 0x4000u | uint32_t(20 + x)});
    const CImageTile32 source(image);
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    FilterChromaticAb32(ctx, image, source, 3, 0);
    // Red is read 3 pixels to the right and blue 3 to the left. At x = 2 red comes from x = 5 (10
    // * 5 + 1 = 51 = 0x33), and blue would come from x = -1, which counts as 0.
    EXPECT_EQ(0xFF334000u, image.GetPixel(2, 0).m_v) << "blue from outside the image";
    EXPECT_EQ(0xFF004000u | 22u, image.GetPixel(5, 1).m_v) << "red from outside the image";
    EXPECT_EQ(0xFF004000u | 24u, image.GetPixel(7, 0).m_v);

    // Under a selection the mix has no full-selection case.
    CImageTile64 deep(4, 1);
    deep.Fill(TPixel64{0, 0, 0, 0xFFFF});
    deep.SetPixel(1, 0, TPixel64{0, 0, 65535, 0xFFFF});
    const CImageTile64 deepSource(deep);
    CImageTile8 mask(4, 1);
    mask.Fill(TPixel8{255});
    mask.GetTileForWrite(0, 0);
    TFilterContext deepCtx;
    deepCtx.Init64(deep, 0, 0, &mask, nullptr);
    FilterChromaticAb64(deepCtx, deep, deepSource, 1, 0);
    // Pixel 0 takes its red of 65535 from pixel 1, yet even a mask value of 255 goes through the
    // mix, which ends one lower.
    EXPECT_EQ(65534, deep.GetPixel(0, 0).m_r);
    EXPECT_EQ(0, deep.GetPixel(1, 0).m_r);
}

TEST(ColourFilters, ChannelOperation)
{
    CImageTile32 image(300, 1);
    image.SetPixel(0, 0, TPixel32{0x280A141Eu});
    image.SetPixel(1, 0, TPixel32{0x000A141Eu});
    CImageTile32 opaque(image);
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    FilterChannelOp32(ctx, image, 0, 5, 6, 7);
    // The four selectors apply to alpha, red, green and blue in that order. Here alpha is kept and
    // the colours are inverted: 0x0A becomes 0xF5.
    EXPECT_EQ(0x28F5EBE1u, image.GetPixel(0, 0).m_v);

    CImageTile8 mask(300, 1);
    mask.SetPixel(5, 0, TPixel8{1});
    TFilterContext maskCtx;
    maskCtx.Init32(opaque, 0, 0, &mask, nullptr);
    // Set after Init32 so that the area is the whole row, whatever the initialisation made of the
    // nearly empty mask.
    maskCtx.m_rect = TRect(0, 0, 300, 1);
    FilterChannelOp32(maskCtx, opaque, 9, 1, 2, 3);
    EXPECT_EQ(0xFF0A141Eu, opaque.GetPixel(1, 0).m_v) << "transparent and unselected pixels are rebuilt too";
    EXPECT_EQ(0xFF000000u, opaque.GetPixel(7, 0).m_v);
    // A tile without stored pixels is not rebuilt: it stays unallocated and its uniform value
    // stays 0, although alpha is being set to full elsewhere.
    EXPECT_EQ(nullptr, opaque.m_tiles[1]);
    EXPECT_EQ(0u, opaque.m_uniform[1].m_v);

    CImageTile64 deep(1, 1);
    deep.SetPixel(0, 0, TPixel64{3, 2, 1, 10});
    TFilterContext deepCtx;
    deepCtx.Init64(deep, 0, 0, nullptr, nullptr);
    FilterChannelOp64(deepCtx, deep, 11, 10, 8, 42);
    const TPixel64 p = deep.GetPixel(0, 0);
    EXPECT_EQ(65533, p.m_a);
    EXPECT_EQ(2, p.m_r);
    EXPECT_EQ(0, p.m_g);
    EXPECT_EQ(3, p.m_b);
}

TEST(ColourFilters, BalanceSkipsTransparentAndUnselected)
{
    CImageTile32 image(3, 1);
    image.Fill(TPixel32{0xFF808080u});
    image.SetPixel(2, 0, TPixel32{0x00808080u});
    CImageTile8 mask(3, 1);
    mask.Fill(TPixel8{255});
    mask.SetPixel(0, 0, TPixel8{0});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, &mask, nullptr);
    const TColorBalanceParam red{100, 0, 0, 0, 0, 0};
    FilterBalance32(ctx, image, red);
    // The expected value comes from the per-pixel function itself, so this test covers which
    // pixels are changed, not the balance arithmetic.
    uint32_t expected = 0xFF808080u;
    ColorBalancePixel(expected, red);
    EXPECT_EQ(0xFF808080u, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(expected, image.GetPixel(1, 0).m_v);
    EXPECT_EQ(0x00808080u, image.GetPixel(2, 0).m_v);
}

} // namespace
