// The grey row kernels against their rule pixel by pixel: every row length
// around the groups of eight lanes, edge and random values and alphas, and
// the values past the row left alone.
#include "_manga/raster/dab_flat_rows.h"

#include "_manga/pixel/pixel_math.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace
} // namespace vask
