// test-labels: threads
#include "_manga/kernel/dilate.h"

#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace vask;

std::vector<uint8_t> DilatedPixels(bool (*dilate)(CImageTile8&, int32_t, TProgressFunc), int32_t r, int threads)
{
    CImageTile8 image(700, 520);
    // The fixed seed makes the input the same for each thread count, so a difference in the output
    // can come only from the dilation.
    std::mt19937 rng(5);
    for (int32_t i = 0; i < 3000; ++i)
        image.SetPixel(static_cast<int32_t>(rng() % 700), static_cast<int32_t>(rng() % 520),
                       TPixel8{static_cast<uint8_t>(rng() % 256)});
    image.FillRect(100, 100, 300, 260, TPixel8{255});
    image.FillTile(4, 3, TPixel8{120});
    {
        // The setting lasts for this block only, around the dilation.
        const CThreadSetting setting(threads);
        dilate(image, r, nullptr);
    }
    std::vector<uint8_t> v;
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            v.push_back(image.GetPixel(x, y).m_v);
    return v;
}

TEST(Dilate8Threads, WavesEqualSerialRun)
{
    // The run with one thread is the reference for 2 and 8 threads. Radii 1 and 40 reach one
    // neighbouring tile, while 140 reaches two (140 / 128 + 1), so tiles depend on more distant
    // ones.
    for (auto dilate : {&DilateSquare8, &DilateCross8, &DilateDisc8})
        for (int32_t r : {1, 40, 140}) {
            if (dilate == &DilateDisc8 && r > 40)
                continue; // the exact disc search is serial and slow at this radius
            const std::vector<uint8_t> serial = DilatedPixels(dilate, r, 1);
            EXPECT_EQ(DilatedPixels(dilate, r, 2), serial) << r;
            EXPECT_EQ(DilatedPixels(dilate, r, 8), serial) << r;
        }
}

} // namespace
