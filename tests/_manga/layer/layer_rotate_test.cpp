/*
 * Checks RotateScale over several pixel depths, with nearest and bilinear style sampling chosen by
 * the kind 0 or 1. The helper builds a parameter set covering the whole destination, the test may
 * adjust it, and the result is read back from the destination image. The simple cases use
 * positions worked out by hand, and the last one repeats the fixed-point walk and compares it with
 * the sampler pixel by pixel.
 */
#include "_manga/layer/layer_rotate.h"

#include "_manga/image/tile_memory.h"
#include "_manga/resample/sampler.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

template <class T>
TRotateParam<T> Whole(T& dst, const T& src, double angle, int32_t kind)
{
    // The parameters hold addresses, so both images must outlive them. The source centre is kept
    // as a fraction, 50.5 for 101 columns.
    return TRotateParam<T>{&dst, &src, angle, 1.0, kind, nullptr, 0, 0, dst.m_width, dst.m_height,
                           src.m_width * 0.5, src.m_height * 0.5, 0.0, 0.0, nullptr};
}

TEST(LayerRotate, AngleZeroCopiesEveryPixelInPlace)
{
    // Both sizes are even, so source and destination centres agree at (100, 65) and no pixel
    // shifts.
    CImageTile32 src(200, 130);
    for (int32_t y = 0; y < 130; ++y)
        for (int32_t x = 0; x < 200; x += 3)
            src.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x * 1000 + y)});
    CImageTile32 dst(200, 130);
    RotateScale(Whole(dst, src, 0.0, 0));
    EXPECT_TRUE(SameTilePixels(src, dst));
}

TEST(LayerRotate, OddWidthUsesTheTruncatedCentre)
{
    // hx = 50 for 101 columns while the source centre is 50.5: destination
    // column x samples source column x + 1.
    CImageTile8 src(101, 4);
    src.SetPixel(10, 1, TPixel8{200});
    CImageTile8 dst(101, 4);
    RotateScale(Whole(dst, src, 0.0, 0));
    EXPECT_EQ(200, dst.GetPixel(9, 1).m_v);
    EXPECT_EQ(0, dst.GetPixel(10, 1).m_v);
}

TEST(LayerRotate, QuarterTurnIsCounterClockwiseOnScreen)
{
    // A pixel right of the centre goes above it.
    CImageTile16 src(64, 64);
    src.SetPixel(50, 32, TPixel16{40000});
    CImageTile16 dst(64, 64);
    RotateScale(Whole(dst, src, M_PI / 2, 0));
    // Pixel (32, 14) lies 18 rows above the centre. A quarter turn makes that 18 columns to the
    // right in the source, 32 + 18 = 50, on row 32.
    EXPECT_EQ(40000, dst.GetPixel(32, 14).m_v);
}

TEST(LayerRotate, ZeroSamplesAndEmptyCallsLeaveTheDestination)
{
    CImageTile64 src(256, 256);
    CImageTile64 dst(256, 256);
    const TPixel64 fill{1, 2, 3, 4};
    dst.Fill(fill);
    TRotateParam<CImageTile64> param = Whole(dst, src, 0.3, 1);
    RotateScale(param);
    // The fill is held as a tile value. With no tile created, the zero samples were skipped, not
    // written.
    EXPECT_EQ(0, GetPresentTileCount(dst));
    // The source now has a white pixel at the turning centre, so a call that drew would reach it.
    // The scale of 0, and then a start at column 300 of 256, are what make these calls empty.
    src.SetPixel(128, 128, TPixel64{65535, 65535, 65535, 65535});
    param.m_scale = 0;
    RotateScale(param);
    param.m_scale = 1;
    param.m_x = 300;
    RotateScale(param);
    EXPECT_EQ(0, GetPresentTileCount(dst));
    EXPECT_EQ(4, dst.GetPixel(128, 128).m_a);
}

TEST(LayerRotate, BilinearKeepsTheInsideOfAUniformArea)
{
    CImageTile32 src(300, 300);
    src.FillRect(0, 0, 300, 300, TPixel32{0xFF204080u});
    CImageTile32 dst(400, 400);
    TRotateParam<CImageTile32> param = Whole(dst, src, 0.5, 1);
    RotateScale(param);
    EXPECT_EQ(0xFF204080u, dst.GetPixel(200, 200).m_v);
    // This corner is about 280 pixels from the centre, while the source reaches 212 at most, 150
    // times the square root of 2.
    EXPECT_EQ(0u, dst.GetPixel(2, 2).m_v);
}


// Every destination pixel takes the tiled bilinear sample at the row's
// 16.16 start plus whole steps, across tile borders, absent tiles and the
// source's edge alike.
TEST(LayerRotate, BilinearSamplesMatchTheTiledSampler)
{
    CImageTile32 src(300, 260);
    for (int32_t y = 0; y < 260; ++y)
        for (int32_t x = 0; x < 300; ++x)
            if ((x / 128 + y / 128) % 3 != 1)
                src.SetPixel(x, y, TPixel32{(static_cast<uint32_t>(x * 7 + y) & 255u) << 24 | static_cast<uint32_t>(x * y * 977u)});
    // Tile (1, 0) was left out by the loop and becomes uniform here; tile (0, 1) stays absent. The
    // walk therefore meets painted, uniform and absent tiles.
    src.FillTile(1, 0, TPixel32{0x80402010u});
    CImageTile32 dst(360, 330);
    const double angle = 0.3;
    RotateScale(Whole(dst, src, angle, 1));
    const long double c = std::cos(static_cast<long double>(angle));
    const long double s = std::sin(static_cast<long double>(angle));
    // The steps are truncated: cos(0.3) x 65536 = 62608.93 becomes 62608. Over 359 steps that adds
    // up to about 333 units, so the expected position must be stepped along the row, not computed
    // anew for each pixel.
    const int64_t stepX = static_cast<int64_t>(c * 65536.0L);
    const int64_t stepY = static_cast<int64_t>(s * 65536.0L);
    for (int32_t y = 0; y < dst.m_height; ++y) {
        const long double dy = y - dst.m_height / 2;
        const long double dx = -(dst.m_width / 2);
        int64_t px = static_cast<int64_t>((dx * c - dy * s + 150.5L) * 65536.0L);
        int64_t py = static_cast<int64_t>((dx * s + dy * c + 130.5L) * 65536.0L);
        for (int32_t x = 0; x < dst.m_width; ++x, px += stepX, py += stepY) {
            // Starting from 0 makes a sample that writes nothing count as a clear pixel.
            TPixel32 expected{0};
            SampleBilinear<CImageTile32>(src, static_cast<int32_t>(px), static_cast<int32_t>(py), &expected);
            ASSERT_EQ(expected.m_v, dst.GetPixel(x, y).m_v) << x << " " << y;
        }
    }
}

} // namespace
} // namespace vask
