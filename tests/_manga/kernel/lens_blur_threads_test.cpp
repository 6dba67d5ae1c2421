// test-labels: threads
#include "_manga/kernel/lens_blur.h"

#include "_manga/core/parallel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace vask;

template <class TTiled>
std::vector<uint64_t> Pixels(const TTiled& image)
{
    // Pixels are collected row by row, so two images of equal size can be compared as plain
    // vectors.
    std::vector<uint64_t> v;
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x) {
            const auto p = image.GetPixel(x, y);
            // A 32-bit pixel fills only four of the eight bytes. Without the zero the rest would
            // be indeterminate and equal pixels could compare as different.
            uint64_t bits = 0;
            std::memcpy(&bits, &p, sizeof p);
            v.push_back(bits);
        }
    return v;
}

TEST(LensBlurThreads, ParallelStepsEqualSerialSteps)
{
    std::mt19937 rng(8);
    CImageTile32 image32(150, 70);
    CImageTile64 image64(150, 70);
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 150; ++x) {
            // One draw feeds both images; the shifts take overlapping parts of it to fill four
            // 16-bit channels.
            const uint32_t v = static_cast<uint32_t>(rng());
            image32.SetPixel(x, y, TPixel32{v});
            image64.SetPixel(x, y, TPixel64{static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 7),
                                            static_cast<uint16_t>(v >> 3), static_cast<uint16_t>(v >> 16)});
        }
    TFilterContext ctx;
    ctx.Init32(image32, 0, 0, nullptr, nullptr);
    // The rectangle starts off the tile grid and runs from column 3 to 142, across the tile edge
    // at 128, leaving a border on each side.
    ctx.m_rect = TRect(3, 2, 140, 60);
    // Both runs get the same source, radius and gamma, so the way of stepping is the only
    // difference.
    for (double gamma : {2.0, 3.0}) {
        CLensBlur serial, parallel;
        serial.Init32(ctx, image32, 4, gamma);
        parallel.Init32(ctx, image32, 4, gamma);
        // The context has no progress callback that could cancel, so waiting for done alone is
        // enough.
        while (!serial.IsDone())
            serial.Step(1000);
        while (!parallel.IsDone())
            parallel.StepParallel(1000);
        EXPECT_EQ(Pixels(parallel.GetOutput32()), Pixels(serial.GetOutput32()));

        // The same two objects are initialised again for 64-bit pixels, which also covers reuse
        // after a finished run.
        serial.Init64(ctx, image64, 4, gamma);
        parallel.Init64(ctx, image64, 4, gamma);
        while (!serial.IsDone())
            serial.Step(1000);
        while (!parallel.IsDone())
            parallel.StepParallel(1000);
        EXPECT_EQ(Pixels(parallel.GetOutput64()), Pixels(serial.GetOutput64()));
    }
}

} // namespace
