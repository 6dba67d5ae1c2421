/*
 * Checks the scaling of tiled images against results worked out by hand: area averaging, nearest
 * sampling of 1-bit images, the target rectangle of a scaled source rectangle, and clipping at the
 * image edges. Positions and steps are in 1/65536 of a pixel. Most cases paint a small source,
 * scale it once and compare pixels. The clipping case runs the serial and the parallel kernel on
 * the same input, so they have to agree with each other as well as with the expected area.
 */
#include "_manga/layer/layer_scale.h"

#include "_manga/resample/resize.h"
#include "_manga/image/tile_memory.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(LayerScale, IntegerEnlargementCopiesEachPixelIntoA2x2Block)
{
    CImageTile8 src(100, 100);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            src.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x * 7 + y * 3)});
    CImageTile8 dst(200, 200);
    ASSERT_TRUE(ScaleBitmap(dst, src, TRect(100, 100), RESIZE_AREA, nullptr));
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x)
            ASSERT_EQ(src.GetPixel(x / 2, y / 2).m_v, dst.GetPixel(x, y).m_v) << x << " " << y;
}

TEST(LayerScale, HalvingAveragesWithStepOfTwoPixels)
{
    int32_t x = 0, y = 0, w = 100, h = 100, kind = RESIZE_AREA;
    int64_t stepX = 0, stepY = 0;
    CImageTile8 src(200, 200);
    CImageTile8 dst(100, 100);
    ASSERT_TRUE(PrepareResize(dst, src, x, y, w, h, kind, stepX, stepY));
    EXPECT_EQ(RESIZE_AREA, kind);
    // 200 source pixels over 100 target pixels is a step of 2.0, which is 2 x 65536 = 131072.
    EXPECT_EQ(131072, stepX);
    EXPECT_EQ(131072, stepY);
    // Row 1 of the first footprint inked: the rows and columns 0..1 weigh
    // 65025, row and column 2 the minimum 255.
    src.SetPixel(0, 1, TPixel8{255});
    src.SetPixel(1, 1, TPixel8{255});
    ASSERT_TRUE(ScaleBitmap(dst, src, TRect(200, 200), RESIZE_AREA, nullptr));
    // Two inked pixels of weight 65025 against four such weights and five of 255: 2 x 65025 x 255
    // / (4 x 65025 + 5 x 255) = 126.9, cut to 126. A plain 2 x 2 mean would give 127.
    EXPECT_EQ(126, dst.GetPixel(0, 0).m_v);
}

TEST(LayerScale, TargetRectangleCoversTheSourceRectangleWithOneExtraPixel)
{
    const CImageTile32 src(300, 200);
    const CImageTile32 dst(150, 50);
    const TRect rect = GetScaledTargetRect(dst, src, TRect(128, 0, 172, 128));
    // Across, the scale is 150 / 300, so 128 becomes 64 and 172 becomes 86 + 1. Down, it is 50 /
    // 200, so 128 becomes 32 + 1.
    EXPECT_EQ(TRect(64, 0, 87, 33), rect);
}

// Rectangles reaching past the right and bottom edge, or starting left of
// and above the image, are clipped: both kernels write exactly the pixels
// of the clipped part.
TEST(LayerScale, ClippedRectanglesWriteOnlyTheirInside)
{
    CImageTile32 src(300, 300);
    src.FillRect(0, 0, 300, 300, TPixel32{0xFF336699u});
    struct TCase {
        int32_t x, y, w, h;
        TRect inside;
    } cases[] = {
        {100, 120, 500, 500, TRect(100, 120, 100, 80)},
        {-20, -30, 70, 80, TRect(0, 0, 50, 50)},
    };
    for (const TCase& c : cases) {
        CImageTile32 serial(200, 200);
        CImageTile32 parallel(200, 200);
        // The source has one colour, so averaging cannot change it, and a wrong pixel can only
        // come from clipping.
        Resize<CImageTile32, CImageTile32>(serial, src, c.x, c.y, c.w, c.h, RESIZE_AREA, nullptr);
        ResizeMT(parallel, src, c.x, c.y, c.w, c.h, RESIZE_AREA, nullptr);
        EXPECT_TRUE(SameTilePixels(serial, parallel));
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 200; ++x)
                ASSERT_EQ(c.inside.Contains(x, y) ? 0xFF336699u : 0u, parallel.GetPixel(x, y).m_v) << x << " " << y;
    }
}

TEST(LayerScale, NearestOneBitSamplesPixelCentres)
{
    // 5 x 3 -> 3 x 2: steps trunc(5 / 3 x 65536) = 109226 and 98304; the
    // columns sample 0, 2 and 4, the rows 0 and 2.
    CImageTile1 src(5, 3);
    for (int32_t x = 0; x < 5; x += 2)
        src.SetPixel(x, 0, TPixel1{1});
    src.SetPixel(4, 2, TPixel1{1});
    // This dot lies in a column and a row that are not sampled, so it must not show up in the
    // result.
    src.SetPixel(1, 1, TPixel1{1});
    CImageTile1 dst(3, 2);
    ASSERT_TRUE(ResizeNearest(dst, src, 0, 0, 3, 2, nullptr));
    const int expected[2][3] = {{1, 1, 1}, {0, 0, 1}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(expected[y][x], dst.GetPixel(x, y).m_v) << x << " " << y;
}

TEST(LayerScale, NearestOneBitReadsZeroOutsideAndCreatesNoEmptyTiles)
{
    CImageTile1 src(256, 256);
    CImageTile1 dst(512, 512);
    ASSERT_TRUE(ResizeNearest(dst, src, -10, -10, 600, 600, nullptr));
    // The target rectangle covers all 4 x 4 tiles, yet writing zeros must not allocate one.
    EXPECT_EQ(0, GetPresentTileCount(dst));
    EXPECT_EQ(0u, dst.GetPixel(511, 511).m_v);
}

} // namespace
} // namespace vask
