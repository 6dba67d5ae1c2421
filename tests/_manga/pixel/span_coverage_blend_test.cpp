// The coverage blends against the dab kernel they stand for, pixel by
// pixel: every destination alpha class, destinations holding the colour's
// channels or not, colours of every alpha class, alphas 0, 255 and between,
// over group and run lengths on both sides of the vector steps.
#include "_manga/pixel/span_coverage_blend.h"

#include "_manga/pixel/blend_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vask {
namespace {

struct TCoverageBlendValues {
    std::mt19937 m_random{2024};

    uint32_t Next() { return static_cast<uint32_t>(m_random()); }
    uint32_t Alpha()
    {
        const uint32_t r = Next() % 4;
        return r == 0 ? 0 : r == 1 ? 255 : Next() % 256;
    }
    // Half of the pixels hold the colour's channels.
    uint32_t Pixel(uint32_t colour) { return Alpha() << 24 | ((Next() & 1) != 0 ? colour & 0xFFFFFF : Next() & 0xFFFFFF); }
};

const uint32_t kCoverageColours[] = {0xFF2050A0u, 0x802050A0u, 0x00C08040u, 0x01FFFFFFu, 0xFE000000u};

TEST(SpanCoverageBlend, GroupsEqualTheDabKernelOnEveryPixel)
{
    TCoverageBlendValues values;
    for (uint32_t colour : kCoverageColours) {
        for (int32_t count = 1; count <= 12; ++count) {
            for (int32_t round = 0; round < 200; ++round) {
                std::vector<uint32_t> pixels(static_cast<size_t>(count));
                std::vector<uint32_t> alphas(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) {
                    pixels[i] = values.Pixel(colour);
                    alphas[i] = values.Alpha();
                }
                std::vector<uint32_t> expected = pixels;
                for (int32_t i = 0; i < count; ++i)
                    kernel::DabOver32(expected[i], colour, alphas[i]);
                BlendCoverageGroup32(pixels.data(), alphas.data(), count, colour);
                ASSERT_EQ(pixels, expected) << "colour " << colour << " count " << count;
            }
        }
    }
}

// The whole blend, and each instruction set's vector steps alone: the
// pixels of their steps blended, the rest untouched.
TEST(SpanCoverageBlend, EmptyRunsEqualTheDabKernelAtAlphaZero)
{
    const TEmptyRunSteps forms[] = {nullptr, GetEmptyRunStepsSse2(), GetEmptyRunStepsAvx2()};
    TCoverageBlendValues values;
    for (uint32_t colour : kCoverageColours) {
        for (int32_t count = 0; count <= 40; ++count) {
            for (int32_t round = 0; round < 100; ++round) {
                std::vector<uint32_t> pixels(static_cast<size_t>(count));
                for (uint32_t& p : pixels)
                    p = values.Pixel(colour);
                // A run already repainted: its transparent pixels hold the channels.
                if (round % 4 == 0) {
                    for (uint32_t& p : pixels)
                        p = (p >> 24) == 0 ? colour & 0xFFFFFF : p;
                    if (count > 0 && round % 8 == 0)
                        pixels[values.Next() % count] = 0;
                }
                // An empty run painted before but for one pixel, transparent
                // or not: no step may pass over it.
                if (round % 4 == 1) {
                    for (uint32_t& p : pixels)
                        p = colour & 0xFFFFFF;
                    if (count > 0)
                        pixels[values.Next() % count] = round % 8 == 1 ? 0 : values.Pixel(colour);
                }
                std::vector<uint32_t> expected = pixels;
                for (uint32_t& p : expected)
                    kernel::DabOver32(p, colour, 0);
                for (int32_t f = 0; f < 3; ++f) {
                    if (f > 0 && forms[f] == nullptr)
                        continue;
                    std::vector<uint32_t> painted = pixels;
                    int32_t done = count;
                    if (f == 0)
                        BlendEmptyRun32(painted.data(), count, colour);
                    else
                        done = forms[f](painted.data(), count, colour);
                    ASSERT_GE(done, count - 16);
                    std::vector<uint32_t> want(expected.begin(), expected.begin() + done);
                    want.insert(want.end(), pixels.begin() + done, pixels.end());
                    ASSERT_EQ(painted, want) << "form " << f << " colour " << colour << " count " << count
                                             << " round " << round;
                }
            }
        }
    }
}

} // namespace
} // namespace vask
