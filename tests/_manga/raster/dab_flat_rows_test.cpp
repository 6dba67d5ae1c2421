// The grey row kernels against their rule pixel by pixel: every row length
// around the groups of eight lanes, edge and random values and alphas, and
// the values past the row left alone; the falloff indices of a row against
// the exact quotients, the AVX2 falloff alphas against those indices and the
// AVX2 falloff table against its rule.
#include "_manga/raster/dab_flat_rows.h"

#include "_manga/core/cpu_features.h"
#include "_manga/pixel/pixel_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace vask {
namespace {

uint16_t PickGreyLane(std::mt19937& rng)
{
    static const uint16_t kEdges[] = {0, 1, 2, 255, 256, 32767, 32768, 65280, 65534, 65535};
    return rng() % 2 ? kEdges[rng() % (sizeof(kEdges) / sizeof(kEdges[0]))] : static_cast<uint16_t>(rng());
}

TEST(GreyRows, SixteenBitLerpFollowsItsRuleAtEveryLength)
{
    std::mt19937 rng(11);
    const int32_t kGuard = 9;
    for (int32_t count = 0; count <= 40; ++count) {
        for (int32_t trial = 0; trial < 50; ++trial) {
            const uint32_t value = PickGreyLane(rng);
            std::vector<uint16_t> row(count + kGuard);
            std::vector<uint16_t> alphas(count + kGuard);
            for (size_t i = 0; i < row.size(); ++i) {
                row[i] = PickGreyLane(rng);
                alphas[i] = PickGreyLane(rng);
            }
            const std::vector<uint16_t> before = row;
            LerpGreyRow(row.data(), count, value, alphas.data());
            for (int32_t i = 0; i < count + kGuard; ++i) {
                const uint32_t a = alphas[i];
                const uint32_t expected = i < count ? Div65535(value * a + before[i] * (65535 - a)) : before[i];
                ASSERT_EQ(row[i], expected) << "count " << count << " pixel " << i << " value " << value
                                            << " alpha " << a << " was " << before[i];
            }
        }
    }
}

// The falloff indices of a row are the exact quotients scale w / d, for the
// simple rasteriser's 4 w / f (unit steps, f up to 2^20) and the full one's
// h4 d2 / r2 (steps of -8 in 1/8 pixel, radii up to 50), at every row length
// around the groups of four lanes, with the quotients next to whole numbers
// that the rounding must not cross.
TEST(GreyRows, FalloffIndicesAreTheExactQuotients)
{
    std::mt19937 rng(12);
    for (int32_t trial = 0; trial < 4000; ++trial) {
        const bool simple = trial % 2 == 0;
        int64_t d = 0;
        int64_t scale = 0;
        int64_t step = 0;
        int64_t limit = 0; // w stays below d for the full rasteriser's d2 < r2, below f^2 for the simple one
        if (simple) {
            const int64_t f = trial % 8 == 0 ? (int64_t(1) << 20) - 1 - int64_t(rng() % 16) : 1 + int64_t(rng() % 4000);
            d = f;
            scale = 4;
            step = 1;
            limit = f * f;
        } else {
            const int64_t r8 = 25 + int64_t(rng() % 375);
            d = r8 * r8;
            scale = r8 / 2;
            step = -8;
            limit = d;
        }
        const int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(limit - 1)));
        const int32_t count = 1 + int32_t(rng() % 24);
        const int64_t span = (count - 1) * std::abs(step);
        const int64_t dx0 = int64_t(rng() % (2 * root + 1)) - root;
        const int64_t dxEnd = dx0 + (count - 1) * step;
        const int64_t dx2 = std::max(dx0 * dx0, dxEnd * dxEnd);
        if (dx2 >= limit || span > 2 * root)
            continue;
        const int64_t room = limit - 1 - dx2;
        // Rows whose w lands on or next to a multiple of the divisor.
        int64_t dy2 = int64_t(rng() % (room + 1));
        if (rng() % 2 == 0) {
            const int64_t w = dx0 * dx0 + dy2;
            const int64_t whole = (w * scale / d) * d;
            const int64_t target = (whole + d - 1) / scale + int64_t(rng() % 3) - 1;
            dy2 = std::min(std::max<int64_t>(target - dx0 * dx0, 0), room);
        }
        int32_t indices[24];
        GetFalloffIndexRow(dx0, step, dy2, scale, count, 1.0 / static_cast<double>(d), 0.5 / static_cast<double>(d),
                           indices);
        for (int32_t i = 0; i < count; ++i) {
            const int64_t dx = dx0 + i * step;
            const int64_t expected = (dx * dx + dy2) * scale / d;
            ASSERT_EQ(indices[i], expected) << (simple ? "simple" : "full") << " d " << d << " scale " << scale
                                            << " dx " << dx << " dy2 " << dy2 << " pixel " << i;
        }
    }
}

// The AVX2 alphas of a soft row are the table's entries at the row's falloff
// indices, for the simple rasteriser's rows (unit steps, f up to 2^20) and
// the full one's (steps of -8), at every length around the groups of
// sixteen: whole groups only, the pixels past them left alone.
TEST(GreyRows, FalloffAlphasOnAvx2AreTheTableAtTheIndices)
{
    if (!CpuHasAvx2())
        GTEST_SKIP() << "no AVX2";
    std::mt19937 rng(13);
    const int32_t kGuard = 5;
    for (int32_t trial = 0; trial < 3000; ++trial) {
        const bool simple = trial % 2 == 0;
        const int32_t count = trial % 70;
        int64_t d = 0;
        int64_t scale = 0;
        int64_t step = 0;
        if (simple) {
            const bool widest = trial % 64 == 0;
            const int64_t f = widest ? (int64_t(1) << 20) - 1 - int64_t(rng() % 16) : 40 + int64_t(rng() % 4000);
            d = f;
            scale = 4;
            step = 1;
        } else {
            const int64_t r8 = 400 + int64_t(rng() % 4000);
            d = r8 * r8;
            scale = r8 / 2;
            step = -8;
        }
        // A row through the circle wide enough for the run.
        const int64_t limit = simple ? d * d : d;
        const int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(limit - 1)));
        const int64_t span = count * std::abs(step);
        if (span > root)
            continue;
        const int64_t dx0 = int64_t(rng() % (root - span + 1)) * (step > 0 ? -1 : 1);
        const int64_t dxEnd = dx0 + count * step;
        const int64_t dy2 = int64_t(rng() % (limit - std::max(dx0 * dx0, dxEnd * dxEnd)));
        const double inverse = 1.0 / static_cast<double>(d);
        const double halfStep = 0.5 / static_cast<double>(d);
        std::vector<int32_t> indices(count + 1);
        GetFalloffIndexRow(dx0, step, dy2, scale, count, inverse, halfStep, indices.data());
        const int32_t largest = count > 0 ? *std::max_element(indices.begin(), indices.begin() + count) : 0;
        // Entries that differ from their neighbours, so that a lane reading
        // the wrong one shows.
        std::vector<uint16_t> byIndex(static_cast<size_t>(largest) + 2);
        const uint32_t seed = rng();
        for (size_t k = 0; k < byIndex.size(); ++k)
            byIndex[k] = static_cast<uint16_t>((k * 2654435761u + seed) >> 8);
        std::vector<uint16_t> alphas(count + kGuard, 0x5A5A);
        const int32_t done =
            GetFalloffAlphaRowAvx2(dx0, step, dy2, scale, count, inverse, halfStep, byIndex.data(), alphas.data());
        ASSERT_EQ(done, count / 16 * 16) << "count " << count;
        for (int32_t i = 0; i < count + kGuard; ++i) {
            const uint16_t expected = i < done ? byIndex[static_cast<size_t>(indices[i])] : 0x5A5A;
            ASSERT_EQ(alphas[i], expected) << (simple ? "simple" : "full") << " d " << d << " dx0 " << dx0 << " dy2 "
                                           << dy2 << " pixel " << i << " of " << count;
        }
    }
}

// The AVX2 falloff table of a 16-bit opacity: MulDiv65535 of the opacity and
// the factor capped at 65535, for edge and random factors (above the cap
// too) and opacities, at every length around the groups of sixteen.
TEST(GreyRows, FalloffTableOnAvx2ScalesTheCappedFactors)
{
    if (!CpuHasAvx2())
        GTEST_SKIP() << "no AVX2";
    std::mt19937 rng(14);
    static const uint32_t kFactors[] = {0, 1, 2, 32767, 32768, 65534, 65535, 65536, 0x7FFFFFFFu, 0xFFFFFFFFu};
    const int32_t kGuard = 5;
    for (int32_t count = 0; count <= 70; ++count) {
        for (uint32_t opacity : {0u, 1u, 255u, 32768u, 65534u, 65535u}) {
            std::vector<uint32_t> factors(count + kGuard);
            for (uint32_t& factor : factors)
                factor = rng() % 2 ? kFactors[rng() % (sizeof(kFactors) / sizeof(kFactors[0]))] : rng() % 70000;
            std::vector<uint16_t> alphas(count + kGuard, 0x5A5A);
            const int32_t done = ScaleFalloffRowAvx2(opacity, factors.data(), count, alphas.data());
            ASSERT_EQ(done, count / 16 * 16) << "count " << count;
            for (int32_t i = 0; i < count + kGuard; ++i) {
                const uint32_t capped = std::min<uint32_t>(factors[i], 65535);
                const uint32_t expected = i < done ? MulDiv65535(opacity, capped) : 0x5A5A;
                ASSERT_EQ(alphas[i], expected) << "opacity " << opacity << " factor " << factors[i] << " pixel " << i;
            }
        }
    }
}

} // namespace
} // namespace vask
