#include "_manga/raster/dab_sample_rows.h"

#include <gtest/gtest.h>

#include <random>

namespace vask {
namespace {

// Each pixel's count from the prepared row, one by one and four at a time,
// is what counting its sample rows one by one gives, for the grids the brush
// engine hands out and others whose column step divides the units, on both
// sides of the centre, for squared radii next to whole squares and up to the
// single-precision limit.
// Rows far from the centre (every 4th round) take sample columns up to the
// limit Prepare accepts.
TEST(SampleRowRanges, CountsMatchCountingEverySampleRow)
{
    std::mt19937 rng(9);
    const int32_t grids[][3] = {{25, 5, 1}, {25, 1, 5}, {11, 1, 1}, {5, 1, 1}, {16, 4, 1},
                                {64, 8, 8}, {6, 3, 2},  {1, 1, 1},  {64, 1, 64}};
    for (int round = 0; round < 20000; ++round) {
        const int32_t* g = grids[rng() % 9];
        const TDabSampleGrid grid = MakeDabSampleGrid(g[0], g[1], g[2]);
        const int64_t rn = round % 3 == 0 ? int64_t(rng() % 1900) : int64_t(rng() % 200);
        const int64_t rn2 = std::max<int64_t>(rn * rn + int64_t(rng() % 3) - 1, 0);
        const int32_t count = 1 + int32_t(rng() % CSampleRowRanges::kMaxPixels);
        const int64_t near = int64_t(rng() % (2 * rn + 2 * g[0] * count + 1)) - rn - int64_t(g[0]) * count;
        const int64_t far = int64_t(rng() % ((int64_t(1) << 21) - 1)) - (int64_t(1) << 20) + 1;
        const int64_t sx0 = round % 4 == 1 ? far : near;
        const int64_t sy0 = int64_t(rng() % (2 * rn + 2 * g[0] + 1)) - rn - g[0];
        CSampleRowRanges ranges;
        ASSERT_TRUE(ranges.Prepare(grid, sx0, sy0, rn2));
        int32_t counts[CSampleRowRanges::kMaxPixels];
        ranges.CountPixels(count, counts);
        for (int32_t p = 0; p < count; ++p) {
            int64_t expected = 0;
            for (int64_t j = 0; j < grid.m_rows; ++j) {
                const int64_t sy = sy0 + j * grid.m_stepY;
                expected += CountSamplesInside(grid, sx0 + p * int64_t(g[0]), LargestRootBelow(rn2 - sy * sy));
            }
            ASSERT_EQ(ranges.Count(p), expected) << "grid " << g[0] << "/" << g[1] << "/" << g[2] << " rn2 " << rn2
                                                 << " at " << sx0 << "," << sy0 << " pixel " << p;
            ASSERT_EQ(counts[p], expected) << "counted four pixels at a time: grid " << g[0] << "/" << g[1] << "/"
                                           << g[2] << " rn2 " << rn2 << " at " << sx0 << "," << sy0 << " pixel " << p;
        }
    }
}

// Pixel rows stacked into one grid, where the row step divides the units,
// count band by band what each row prepared on its own counts, from any
// first pixel of the row.
TEST(SampleRowRanges, StackedRowsCountAsEachRowAlone)
{
    std::mt19937 rng(10);
    const int32_t grids[][3] = {{25, 1, 5}, {16, 1, 4}, {6, 2, 3}, {5, 1, 5}};
    for (int round = 0; round < 5000; ++round) {
        const int32_t* g = grids[rng() % 4];
        const TDabSampleGrid grid = MakeDabSampleGrid(g[0], g[1], g[2]);
        const int32_t band = int32_t(grid.m_rows);
        const int32_t pixelRows = 1 + int32_t(rng() % (CSampleRowRanges::kMaxRows / band));
        TDabSampleGrid stacked = grid;
        stacked.m_rows = int64_t(band) * pixelRows;
        const int64_t rn = int64_t(rng() % 300);
        const int64_t rn2 = std::max<int64_t>(rn * rn + int64_t(rng() % 3) - 1, 0);
        const int32_t count = 1 + int32_t(rng() % 16);
        const int64_t sx0 = int64_t(rng() % (2 * rn + 2 * g[0] * count + 1)) - rn - int64_t(g[0]) * count;
        const int64_t sy0 = int64_t(rng() % (2 * rn + 2 * g[0] * pixelRows + 1)) - rn - int64_t(g[0]) * pixelRows;
        CSampleRowRanges all;
        ASSERT_TRUE(all.Prepare(stacked, sx0, sy0, rn2));
        for (int32_t k = 0; k < pixelRows; ++k) {
            CSampleRowRanges alone;
            ASSERT_TRUE(alone.Prepare(grid, sx0, sy0 + int64_t(k) * g[0], rn2));
            int32_t counts[16];
            const int32_t first = int32_t(rng() % count);
            all.CountBandPixels(k * band, (k + 1) * band, first, count - first, counts);
            for (int32_t p = first; p < count; ++p)
                ASSERT_EQ(counts[p - first], alone.Count(p)) << "grid " << g[0] << "/" << g[1] << "/" << g[2]
                                                             << " rn2 " << rn2 << " at " << sx0 << "," << sy0 << " row "
                                                             << k << " pixel " << p << " from " << first;
        }
    }
}

TEST(SampleRowRanges, RefusesWhatItCannotCountExactly)
{
    CSampleRowRanges ranges;
    EXPECT_FALSE(ranges.Prepare(MakeDabSampleGrid(7, 3, 1), 0, 0, 100));
    EXPECT_FALSE(ranges.Prepare(MakeDabSampleGrid(65, 1, 1), 0, 0, 100));
    EXPECT_FALSE(ranges.Prepare(MakeDabSampleGrid(0, 1, 1), 0, 0, 100));
    EXPECT_FALSE(ranges.Prepare(MakeDabSampleGrid(5, 1, 1), 0, 0, (int64_t(1) << 22) + 1));
    EXPECT_FALSE(ranges.Prepare(MakeDabSampleGrid(5, 1, 1), 0, 2044, 100));
    EXPECT_FALSE(ranges.Prepare(MakeDabSampleGrid(5, 1, 1), -(int64_t(1) << 20), 0, 100));
    EXPECT_TRUE(ranges.Prepare(MakeDabSampleGrid(5, 1, 1), 0, 2043, int64_t(1) << 22));
}

} // namespace
} // namespace vask
