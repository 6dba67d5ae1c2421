// test-labels: threads
#include "_manga/image/noise_table.h"

#include "_manga/core/maths.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace vask {
namespace {

// The first use of the table in this process: several threads ask at once,
// one builds it from its generator's sequence (each thread has its own),
// row by row.
TEST(NoiseTable, BuiltOnceFromTheGeneratorOnFirstUse)
{
    std::vector<std::thread> threads;
    std::vector<int> sums(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &sums] {
            SRand(4242);
            for (int i = 0; i < 64; ++i)
                sums[t] += GetNoise(i, t);
        });
    for (std::thread& t : threads)
        t.join();

    SRand(4242);
    for (int32_t y = 0; y < 512; ++y)
        for (int32_t x = 0; x < 512; ++x)
            ASSERT_EQ(GetNoise(x, y), Rand() & 0xFF) << x << "," << y;
    for (int t = 0; t < 8; ++t) {
        int sum = 0;
        for (int i = 0; i < 64; ++i)
            sum += GetNoise(i, t);
        EXPECT_EQ(sums[t], sum);
    }
}

TEST(NoiseTable, CoordinatesWrapEvery512)
{
    const int32_t points[][2] = {{0, 0}, {17, 300}, {511, 511}, {-1, -1}, {-513, 1000}};
    for (const auto& p : points) {
        const uint8_t v = GetNoise(p[0], p[1]);
        EXPECT_EQ(GetNoise(p[0] + 512, p[1]), v);
        EXPECT_EQ(GetNoise(p[0], p[1] - 1024), v);
        EXPECT_EQ(GetNoise(p[0] & 511, p[1] & 511), v);
    }
    std::set<uint8_t> values;
    for (int32_t x = 0; x < 4096; ++x)
        values.insert(GetNoise(x, x / 512));
    EXPECT_GT(values.size(), 200u);
}

// Runs after the first use above: a rebuild refills the table from the
// generator's next values, and the wrap still holds.
TEST(NoiseTable, RebuildRefillsFromTheGenerator)
{
    GetNoise(0, 0);
    SRand(77);
    BuildNoiseTable();
    SRand(77);
    for (int32_t y = 0; y < 512; ++y)
        for (int32_t x = 0; x < 512; ++x)
            ASSERT_EQ(GetNoise(x, y), Rand() & 0xFF) << x << "," << y;
    EXPECT_EQ(GetNoise(0, 3), GetNoise(512, 3));
}

} // namespace
} // namespace vask
