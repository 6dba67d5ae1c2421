// test-labels: threads
#include "_manga/kernel/unsharp_mask.h"

#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace vask;

// The fixed seed 11 gives each call the same picture, so two results can differ only through the
// thread count. Just the even rows are painted, which puts strong contrast between neighbouring
// rows for the filter to work on.
std::vector<uint32_t> Sharpened(int threads)
{
    CImageTile32 image(400, 300);
    std::mt19937 rng(11);
    for (int32_t y = 0; y < 300; y += 2)
        for (int32_t x = 0; x < 400; ++x)
            image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(rng())});
    {
        // The inner block ends the setting's lifetime before the pixels are read back.
        const CThreadSetting setting(threads);
        TFilterContext ctx;
        ctx.Init32(image, 0, 0, nullptr, nullptr);
        FilterUnsharpMask32(ctx, image, 3.0, 150);
    }
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x)
            v.push_back(image.GetPixel(x, y).m_v);
    return v;
}

TEST(UnsharpMaskThreads, TilesEqualSerialRun)
{
    const std::vector<uint32_t> serial = Sharpened(1);
    EXPECT_EQ(Sharpened(2), serial);
    EXPECT_EQ(Sharpened(8), serial);
}

} // namespace
