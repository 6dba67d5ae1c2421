// test-labels: threads
#include "_manga/kernel/motion_blur.h"

#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace vask;

// Builds the same image from a fixed seed on each call, blurs it with the given thread count and
// returns the pixels row by row, so that runs compare as plain vectors.
std::vector<uint32_t> Blurred(int threads)
{
    CImageTile32 image(400, 300);
    std::mt19937 rng(21);
    for (int32_t i = 0; i < 20000; ++i)
        image.SetPixel(static_cast<int32_t>(rng() % 400), static_cast<int32_t>(rng() % 300),
                       TPixel32{static_cast<uint32_t>(rng())});
    {
        // The setting lives only in this block, around the blur; the pixels are read after it has
        // ended.
        const CThreadSetting setting(threads);
        TFilterContext ctx;
        ctx.Init32(image, 0, 0, nullptr, nullptr);
        FilterMotionBlur32(ctx, image, 12.0, 0.5);
    }
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x)
            v.push_back(image.GetPixel(x, y).m_v);
    return v;
}

// The serial run is the reference: tiles blurred in parallel must not read neighbours that were
// already overwritten.
TEST(MotionBlurThreads, TilesEqualSerialRun)
{
    const std::vector<uint32_t> serial = Blurred(1);
    EXPECT_EQ(Blurred(2), serial);
    EXPECT_EQ(Blurred(8), serial);
}

} // namespace
