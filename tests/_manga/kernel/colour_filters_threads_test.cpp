// test-labels: threads
#include "_manga/kernel/colour_filters.h"
#include "_manga/kernel/hue_filters.h"

#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using namespace vask;

// One entry filters both depths with a shared context, so each comparison covers a 32-bit and a
// 64-bit kernel.
typedef std::function<void(const TFilterContext&, CImageTile32&, CImageTile64&)> TColourKernels;

// Both depths filtered under a partial selection with the given thread count.
std::vector<uint64_t> Filtered(int threads, const TColourKernels& kernels)
{
    CImageTile32 image(400, 300);
    CImageTile64 deep(400, 300);
    CImageTile8 mask(400, 300);
    // The fixed seed gives each call the same input, which the comparison between thread counts
    // relies on. With 40000 writes over 120000 pixels, at least two thirds keep their initial
    // value.
    std::mt19937 rng(5);
    for (int32_t i = 0; i < 40000; ++i) {
        const auto x = static_cast<int32_t>(rng() % 400);
        const auto y = static_cast<int32_t>(rng() % 300);
        const uint32_t v = rng();
        image.SetPixel(x, y, TPixel32{v});
        deep.SetPixel(x, y, TPixel64{static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 3),
                                     static_cast<uint16_t>(v >> 9), static_cast<uint16_t>(v >> 16)});
        mask.SetPixel(x, y, TPixel8{static_cast<uint8_t>(rng())});
    }
    {
        // The setting exists only in this block, so it surrounds the filter calls and not the
        // reading of the result.
        const CThreadSetting setting(threads);
        TFilterContext ctx;
        // The context is initialised from the 32-bit image but also serves the 64-bit one, so both
        // images must have the same size.
        ctx.Init32(image, 3, 0, &mask, nullptr);
        kernels(ctx, image, deep);
    }
    // Two entries are stored per pixel, the 32-bit value first. A mismatch at entry k therefore
    // belongs to pixel k / 2 in row order; entry 801 is the 64-bit value at (0, 1).
    std::vector<uint64_t> v;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x) {
            const TPixel64 p = deep.GetPixel(x, y);
            v.push_back(image.GetPixel(x, y).m_v);
            v.push_back(uint64_t(p.m_b) | uint64_t(p.m_g) << 16 | uint64_t(p.m_r) << 32 | uint64_t(p.m_a) << 48);
        }
    return v;
}

TEST(ColourFilterThreads, TileJobsEqualSerialRun)
{
    // One of the lambdas captures this by reference, so it has to outlive runs.
    const CGradient gradient;
    const std::vector<TColourKernels> runs = {
        [](const TFilterContext& c, CImageTile32& a, CImageTile64& b) {
            FilterHSV32(c, a, 40, 1.5, 0.8);
            FilterHSV64(c, b, 40, 1.5, 0.8);
        },
        [](const TFilterContext& c, CImageTile32& a, CImageTile64& b) {
            FilterHLS32(c, a, 200, 0.7, 1.2);
            FilterHLS2_64(c, b, 100, 1.4, 0.5);
        },
        [](const TFilterContext& c, CImageTile32& a, CImageTile64& b) {
            FilterHCL32(c, a, 300, 0.3f, -0.2f);
            FilterHLSPercent64(c, b, 10, -30, 40);
        },
        [&gradient](const TFilterContext& c, CImageTile32& a, CImageTile64& b) {
            FilterBalance32(c, a, TColorBalanceParam{30, 0, 50, 0, 0, 10});
            FilterGradMap64(c, b, gradient, 0xFF336699u, 0);
        },
        [](const TFilterContext& c, CImageTile32& a, CImageTile64& b) {
            // The filter writes into a, so the unshifted source has to be copied before the call.
            const CImageTile32 source(a);
            FilterChromaticAb32(c, a, source, 5, -2);
            FilterChannelOp64(c, b, 9, 11, 0, 3);
        },
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::vector<uint64_t> serial = Filtered(1, runs[i]);
        EXPECT_EQ(Filtered(8, runs[i]), serial) << i;
    }
}

} // namespace
