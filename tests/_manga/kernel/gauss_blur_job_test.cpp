/*
 * Tests CGaussBlurJob, which takes a copy of an image in Init8 or Init32, blurs that copy in Run
 * and hands it out in GetResult. GetResult has one parameter for each pixel type and fills only
 * the one that matches the Init call; the other must keep its size. It also resizes the target and
 * stores tiles of equal pixels as a single value, even if Run was never called.
 */
#include "_manga/kernel/gauss_blur_job.h"

#include "_manga/kernel/gauss_blur.h"
#include "_manga/kernel/gauss_blur_grey.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace vask;

// Opaque stripes three pixels wide, so a blur of sigma 2 mixes both colours at each pixel.
void FillStripes(CImageTile32& image)
{
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{(x / 3) % 2 != 0 ? 0xFF2040F0u : 0xFF000000u});
}

TEST(GaussBlurJobTest, MaskWithoutAllocatedTileBlursTheWholeImage)
{
    CImageTile8 image(200, 100);
    std::mt19937 rng(2);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            image.SetPixel(x, y, TPixel8{static_cast<uint8_t>(rng())});
    CImageTile8 mask(200, 100);
    mask.Fill(TPixel8{0}); // no allocated tile: no selection, whatever the values
    CGaussBlurJob job;
    job.Init8(&mask, 0, 0, image);
    image.SetPixel(0, 0, TPixel8{77}); // the job holds its own copy
    job.Run(3.0);
    CImageTile8 result(1, 1);
    CImageTile32 untouched(5, 5);
    job.GetResult(result, untouched);

    CImageTile8 expected(200, 100);
    // The source was altered after Init8, so the expected picture is drawn again from the same
    // seed. The loops must run in the same order as above.
    rng.seed(2);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            expected.SetPixel(x, y, TPixel8{static_cast<uint8_t>(rng())});
    TFilterContext ctx;
    ctx.InitWhole(expected, nullptr);
    FilterGauss8(&ctx, expected, 3.0);
    ASSERT_EQ(result.m_width, 200);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            ASSERT_EQ(result.GetPixel(x, y).m_v, expected.GetPixel(x, y).m_v);
    EXPECT_EQ(untouched.m_width, 5);
}

TEST(GaussBlurJobTest, OffsetMaskTileLimitsTheWorkRectangle)
{
    CImageTile32 image(256, 128);
    FillStripes(image);
    CImageTile8 mask(384, 128);
    mask.PrepareTiles(128, 0, 128, 128); // only tile (1, 0): image rectangle (0, 0, 128, 128)
    mask.FillRect(128, 0, 128, 128, TPixel8{255});
    CGaussBlurJob job;
    // Mask column 128 falls on image column 0, so the tile selects the left half of the image.
    job.Init32(&mask, 128, 0, image);
    job.Run(2.0);
    CImageTile8 untouched(1, 1);
    CImageTile32 result(1, 1);
    job.GetResult(untouched, result);
    // Column 64 lies in a coloured stripe (64 / 3 = 21, odd), which the black beside it must
    // change.
    EXPECT_NE(result.GetPixel(64, 64).m_v, image.GetPixel(64, 64).m_v);
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 128; x < 256; ++x)
            ASSERT_EQ(result.GetPixel(x, y).m_v, image.GetPixel(x, y).m_v);
    EXPECT_EQ(untouched.m_width, 1);
}

TEST(GaussBlurJobTest, ResultFoldsUniformTiles)
{
    CImageTile32 image(256, 128);
    image.FillRect(0, 0, 256, 128, TPixel32{0xFF336699u});
    // Tile (1, 0): transparent pixels of two colours, uniform but for the colour.
    image.FillRect(128, 0, 128, 128, TPixel32{0x00FF0000u});
    // The second colour keeps the tile from being all equal. Folding is judged before transparent
    // colours are cleared, so it stays a tile although its pixels all end as 0.
    image.SetPixel(200, 3, TPixel32{0x0000FF00u});
    ASSERT_NE(image.m_tiles[0], nullptr);
    CGaussBlurJob job;
    job.Init32(nullptr, 0, 0, image);
    CImageTile8 untouched(1, 1);
    CImageTile32 result(1, 1);
    // Run is left out on purpose: this is the unblurred copy, with only the folding and clearing
    // applied.
    job.GetResult(untouched, result);
    EXPECT_EQ(result.m_tiles[0], nullptr); // all equal: stored as its value
    EXPECT_EQ(result.m_uniform[0].m_v, 0xFF336699u);
    ASSERT_NE(result.m_tiles[1], nullptr); // stays a tile, its transparent colour cleared
    EXPECT_EQ(result.GetPixel(200, 3).m_v, 0u);
    EXPECT_EQ(result.GetPixel(150, 3).m_v, 0u);

    // A blur that comes out uniform is folded too.
    CImageTile32 opaque(256, 256);
    opaque.FillRect(0, 0, 256, 256, TPixel32{0xFF336699u});
    ASSERT_NE(opaque.m_tiles[0], nullptr);
    CGaussBlurJob blurJob;
    blurJob.Init32(nullptr, 0, 0, opaque);
    blurJob.Run(5.0);
    // The result object still holds the 256 x 128 image from above and must take on the new size.
    blurJob.GetResult(untouched, result);
    for (int32_t n = 0; n < result.m_tileCount; ++n) {
        EXPECT_EQ(result.m_tiles[n], nullptr);
        EXPECT_EQ(result.m_uniform[n].m_v, 0xFF336699u);
    }
}

} // namespace
