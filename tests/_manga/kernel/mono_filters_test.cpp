/*
 * Checks the grey conversions and the line extraction on tiled 32-bit and 64-bit images, with and
 * without a selection. A filter context is initialised from the image, its offset and an optional
 * mask, then passed to the filter together with the image that is changed in place. Grey filters
 * blend by the mask value, whereas line extraction treats the mask as on or off at 128. Pixels
 * with alpha 0 keep their colour in the grey filters, and tiles that hold nothing must not be
 * created.
 */
#include "_manga/kernel/mono_filters.h"

#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

TEST(MonoFilters, GreyValues)
{
    CImageTile32 image(300, 2);
    image.SetPixel(0, 0, TPixel32{0xFFFF0000u});
    image.SetPixel(1, 0, TPixel32{0x80010100u});
    image.SetPixel(2, 0, TPixel32{0x00FF0000u});
    // Copied before the first filter overwrites the image, so both grey formulas start from the
    // same pixels. The context can serve both because their sizes match.
    CImageTile32 average(image);
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    FilterMonoY32(ctx, image);
    EXPECT_EQ(0xFF4C4C4Cu, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0x00FF0000u, image.GetPixel(2, 0).m_v) << "transparent pixels keep their colour";
    EXPECT_EQ(nullptr, image.m_tiles[2]) << "absent transparent tiles stay absent";
    FilterMonoRGB32(ctx, average);
    EXPECT_EQ(0x80000000u, average.GetPixel(1, 0).m_v);
    EXPECT_EQ(0xFF555555u, average.GetPixel(0, 0).m_v);
    EXPECT_EQ(1, CountPresentTiles(average));

    CImageTile64 deep(2, 1);
    deep.SetPixel(0, 0, TPixel64{0, 0, 65535, 0xFFFF});
    // The fields run blue, green, red, alpha. The average (1 + 1 + 0) / 3 truncates to 0.
    deep.SetPixel(1, 0, TPixel64{1, 1, 0, 0xFFFF});
    CImageTile64 deepAverage(deep);
    TFilterContext deepCtx;
    deepCtx.Init64(deep, 0, 0, nullptr, nullptr);
    FilterMonoY64(deepCtx, deep);
    EXPECT_EQ(19595, deep.GetPixel(0, 0).m_b);
    FilterMonoRGB64(deepCtx, deepAverage);
    EXPECT_EQ(0, deepAverage.GetPixel(1, 0).m_g);
    EXPECT_EQ(21845, deepAverage.GetPixel(0, 0).m_r);
}

TEST(MonoFilters, SelectionMix)
{
    CImageTile32 image(3, 1);
    image.Fill(TPixel32{0xFFFFFF00u});
    image.SetPixel(2, 0, TPixel32{0x00FFFF00u});
    CImageTile8 mask(3, 1);
    mask.SetPixel(0, 0, TPixel8{128});
    mask.SetPixel(2, 0, TPixel8{255});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, &mask, nullptr);
    FilterMonoRGB32(ctx, image);
    // Grey 170 mixed at 128: blue 0 -> Div255(170 * 128) = 85, red 255 -> 212.
    EXPECT_EQ(0xFFD4D455u, image.GetPixel(0, 0).m_v);
    // The mask was never set here and reads 0, so nothing changes. The next pixel is fully
    // selected but has alpha 0, which also protects it.
    EXPECT_EQ(0xFFFFFF00u, image.GetPixel(1, 0).m_v);
    EXPECT_EQ(0x00FFFF00u, image.GetPixel(2, 0).m_v);

    // Channel 0 under grey 255 at 128 gives 128.
    CImageTile64 deep(2, 1);
    deep.Fill(TPixel64{0, 65535, 65535, 0xFFFF});
    CImageTile8 deepMask(2, 1);
    deepMask.SetPixel(0, 0, TPixel8{255});
    deepMask.SetPixel(1, 0, TPixel8{128});
    TFilterContext deepCtx;
    deepCtx.Init64(deep, 0, 0, &deepMask, nullptr);
    FilterMonoRGB64(deepCtx, deep);
    EXPECT_EQ(43690, deep.GetPixel(0, 0).m_b);
    EXPECT_EQ(43690, deep.GetPixel(0, 0).m_r);
    // 43690 * 128 / 255 is 21930.67, and the fraction is dropped.
    EXPECT_EQ(21930, deep.GetPixel(1, 0).m_b);
}

TEST(MonoFilters, LineExtraction)
{
    const TLevelParam identity{0, 0.5, 1, 0, 1, 1};
    CImageTile32 image(4, 1);
    image.SetPixel(0, 0, TPixel32{0xC8FFFFFFu});
    image.SetPixel(1, 0, TPixel32{0xC8000000u});
    image.SetPixel(2, 0, TPixel32{0xC8FFFFFFu});
    image.SetPixel(3, 0, TPixel32{0xFF808080u});
    CImageTile8 mask(4, 1);
    mask.Fill(TPixel8{128});
    // One below the threshold: this white pixel survives, while the white one at 128 is cleared
    // entirely rather than by half.
    mask.SetPixel(2, 0, TPixel8{127});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, &mask, nullptr);
    FilterLineExt32(ctx, image, identity);
    EXPECT_EQ(0u, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xC8000000u, image.GetPixel(1, 0).m_v);
    EXPECT_EQ(0xC8FFFFFFu, image.GetPixel(2, 0).m_v);
    // Alpha is scaled by the inverse of the brightness: 255 - 128 = 127 = 0x7F. Black therefore
    // keeps its alpha and white loses all of it.
    EXPECT_EQ(0x7Fu, image.GetPixel(3, 0).m_v >> 24);

    CImageTile64 deep(300, 1);
    deep.SetPixel(0, 0, TPixel64{65535, 65535, 65535, 1000});
    deep.SetPixel(1, 0, TPixel64{0, 0, 0, 1000});
    TFilterContext deepCtx;
    deepCtx.Init64(deep, 0, 0, nullptr, nullptr);
    FilterLineExt64(deepCtx, deep, identity);
    EXPECT_EQ(0, deep.GetPixel(0, 0).m_a);
    EXPECT_EQ(1000, deep.GetPixel(1, 0).m_a);
    EXPECT_EQ(1, CountPresentTiles(deep));
}

} // namespace
