// test-labels: threads
#include "_manga/layer/layer_scale.h"

#include "_manga/resample/resize.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Painted tiles with detail, a uniform area, a tile of one colour and empty
// tiles, so that the area average, its all-equal path and the uniform-tile
// release all take part.
template <class T>
void Paint(T& image, typename T::TPixel (*pixel)(int32_t x, int32_t y))
{
    for (int32_t y = 40; y < 700; y += 2)
        for (int32_t x = (y % 5) + 30; x < 500; x += 3)
            image.SetPixel(x, y, pixel(x, y));
    image.FillRect(512, 0, 128, 256, pixel(1, 1));
}

TPixel32 Pixel32(int32_t x, int32_t y)
{
    return TPixel32{(static_cast<uint32_t>(x * 13 + y) & 255u) << 24 | static_cast<uint32_t>(x * y * 2654435761u) >> 8};
}

TPixel8 Pixel8(int32_t x, int32_t y)
{
    return TPixel8{static_cast<uint8_t>(x + y * 7 + 1)};
}

template <class T>
void ExpectParallelEqualsSerial(typename T::TPixel (*pixel)(int32_t, int32_t), int32_t w, int32_t h)
{
    T src(700, 720);
    Paint(src, pixel);
    const TRect bounds = src.GetTileBounds();
    T serial(w, h);
    ASSERT_TRUE(ScaleBitmap(serial, src, bounds, RESIZE_AREA, nullptr));
    serial.Optimize();
    for (int threads : {1, 2, 8}) {
        CThreadSetting setting(threads);
        T parallel(w, h);
        ASSERT_TRUE(ScaleBitmapMT(parallel, src, bounds, RESIZE_AREA, nullptr));
        parallel.Optimize();
        EXPECT_TRUE(SameTiles(serial, parallel)) << threads << " threads, " << w << " x " << h;
    }
}

TEST(LayerScaleThreads, ParallelAreaScaleEqualsSerialByteForByte)
{
    ExpectParallelEqualsSerial<CImageTile32>(Pixel32, 350, 360);
    ExpectParallelEqualsSerial<CImageTile32>(Pixel32, 259, 266);
    ExpectParallelEqualsSerial<CImageTile8>(Pixel8, 350, 360);
    ExpectParallelEqualsSerial<CImageTile8>(Pixel8, 1400, 1440);
}

} // namespace
} // namespace vask
