#include "_manga/raster/dab.h"

#include "_manga/pixel/dab_falloff.h"
#include "tests/_manga/raster/dab_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace vask {
namespace {

TEST(Dab, BoxIsFloorAndCeilOfTheCircleClippedToTheTarget)
{
    struct TCase {
        TDabCircle dab;
        bool drawn;
        TRect box;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TCase cases[] = {
        {Circle(10.5, 20.25, 3.0), true, TRect(7, 17, 7, 7)},
        {Circle(10, 20, 2), true, TRect(8, 18, 4, 4)},
        {Circle(-2.5, 30.2, 5), true, TRect(0, 25, 3, 11)},
        {Circle(50, 40, 1e9), true, TRect(0, 0, 64, 48)},
        {Circle(10, 10, 0), false, TRect()},
        {Circle(10, 10, -1), false, TRect()},
        {Circle(-5, 10, 5), false, TRect()}, // touches column 0 only at its rim
        {Circle(10, 60, 5), false, TRect()},
        {Circle(nan, 10, 5), false, TRect()},
        {Circle(10, 10, inf), false, TRect()},
    };
    for (const TCase& c : cases) {
        TRect box;
        EXPECT_EQ(GetDabBox(c.dab, 64, 48, box), c.drawn) << c.dab.m_x << " " << c.dab.m_radius;
        if (c.drawn) {
            EXPECT_EQ(box, c.box) << c.dab.m_x << " " << c.dab.m_radius;
        }
    }
}

TEST(Dab, SmallDabsEndAtRadiusThree)
{
    EXPECT_TRUE(IsSmallDab(3.0));
    EXPECT_FALSE(IsSmallDab(3.0001));
}

TEST(Dab, FixedPointSetUpMustFitInt)
{
    EXPECT_TRUE(IsDabInRange(Circle(1000, 1000, 2000), 16));
    EXPECT_FALSE(IsDabInRange(Circle(3e8, 10, 5), 4));
    EXPECT_FALSE(IsDabInRange(Circle(10, 10, 3e8), 4));
    EXPECT_FALSE(IsDabInRange(Circle(10, 10, 3e7), 100));
}

TEST(Dab, CornersAreCountedStrictlyInside)
{
    // Radius 1 pixel (8 units): the pixel right of the centre has corners at
    // distances 0, 8, 8 and 8 sqrt 2.
    EXPECT_EQ(CountCornersInside(0, 0, 64), 1);
    EXPECT_EQ(CountCornersInside(0, 0, 65), 3);
    EXPECT_EQ(CountCornersInside(-8, -8, 129), 4);
    EXPECT_EQ(CountCornersInside(100, 100, 64), 0);
    // Large offsets stay exact in 64 bits.
    EXPECT_EQ(CountCornersInside(-200000, 0, 50000000000LL), 4);
    EXPECT_EQ(CountCornersInside(-200000, 0, 40000000000LL), 2);
}

TEST(Dab, CoverageCountsSubSamplesFromTheTopLeftCorner)
{
    struct TCase {
        int64_t sx0, sy0;
        int32_t n, stepX, stepY;
        int64_t rn2;
        uint32_t coverage;
    };
    const TCase cases[] = {
        {-4, -4, 4, 1, 1, 16, 127}, // 8 of 16
        {0, -4, 4, 1, 1, 16, 175},  // 11 of 16
        {0, 0, 4, 1, 1, 16, 239},   // 15 of 16
        {0, 0, 4, 2, 2, 16, 255},   // 4 samples, all inside
        {0, 0, 4, 3, 1, 16, 223},   // columns 0 and 3: 7 of 8
        {50, 50, 4, 1, 1, 16, 0},
        {0, 0, 0, 1, 1, 16, 0},     // no samples
        {0, 0, 4, 0, -1, 16, 239},  // steps below 1 count as 1
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GetDabCoverage(MakeDabSampleGrid(c.n, c.stepX, c.stepY), c.sx0, c.sy0, c.rn2), c.coverage)
            << c.sx0 << "," << c.sy0 << " n " << c.n << " steps " << c.stepX << "," << c.stepY;
}

// The coverage counts each sample row's inside samples from the row's root;
// it gives what testing every sample gives, for grids with any steps, on
// both sides of the centre and near the rim.
TEST(Dab, CoverageMatchesTestingEverySample)
{
    std::mt19937 rng(8);
    for (int round = 0; round < 20000; ++round) {
        const int32_t n = 1 + int32_t(rng() % 12);
        const TDabSampleGrid grid = MakeDabSampleGrid(n, 1 + int32_t(rng() % 4), 1 + int32_t(rng() % 4));
        const int64_t rn = int64_t(rng() % 4000);
        const int64_t rn2 = rn * rn + int64_t(rng() % 3);
        const int64_t sx0 = int64_t(rng() % (2 * rn + 2 * n + 1)) - rn - n;
        const int64_t sy0 = int64_t(rng() % (2 * rn + 2 * n + 1)) - rn - n;
        int64_t inside = 0;
        for (int64_t j = 0; j < grid.m_rows; ++j)
            for (int64_t i = 0; i < grid.m_columns; ++i) {
                const int64_t sx = sx0 + i * grid.m_stepX, sy = sy0 + j * grid.m_stepY;
                inside += sx * sx + sy * sy < rn2;
            }
        const uint32_t expected = uint32_t(inside * 255 / (grid.m_columns * grid.m_rows));
        ASSERT_EQ(GetDabCoverage(grid, sx0, sy0, rn2), expected)
            << "n " << n << " steps " << grid.m_stepX << "," << grid.m_stepY << " at " << sx0 << "," << sy0
            << " rn2 " << rn2;
        int64_t roots[12];
        GetSampleRowRoots(grid, sy0, rn2, roots);
        ASSERT_EQ(GetDabCoverageFromRoots(grid, sx0, roots), expected) << "from the row's roots, round " << round;
    }
}

// The scaled coverage is 255 x inside / count for every grid up to the
// largest that takes the multiplication (256 x 256 samples) and past it.
TEST(Dab, CoverageScaleIsTheExactQuotient)
{
    for (int32_t n : {1, 2, 3, 4, 7, 8, 15, 16, 63, 255, 256, 257}) {
        for (int32_t step : {1, 2, 5}) {
            const TDabSampleGrid grid = MakeDabSampleGrid(n, step, step);
            const int64_t count = grid.m_columns * grid.m_rows;
            EXPECT_EQ(grid.m_coverageFactor != 0, count <= 65536) << "n " << n << " step " << step;
            for (int64_t inside = 0; inside <= count; ++inside)
                ASSERT_EQ(ScaleDabCoverage(grid, inside), uint32_t(inside * 255 / count))
                    << "n " << n << " step " << step << " inside " << inside;
        }
    }
}

// The transposed grid is the grid made with the steps swapped, for sample
// counts and steps at and past their edges (none, steps below 1, steps past
// the count, grids past the scale's limit).
TEST(Dab, TransposedGridIsTheGridOfTheSwappedSteps)
{
    for (int32_t n : {-3, 0, 1, 5, 25, 256, 300}) {
        for (int32_t stepX : {-2, 0, 1, 2, 5, 7, 400}) {
            for (int32_t stepY : {-1, 1, 3, 5, 25}) {
                const TDabSampleGrid t = TransposeDabSampleGrid(MakeDabSampleGrid(n, stepX, stepY));
                const TDabSampleGrid made = MakeDabSampleGrid(n, stepY, stepX);
                const std::vector<int64_t> got = {t.m_samples, t.m_stepX, t.m_stepY, t.m_columns, t.m_rows,
                                                  int64_t(t.m_coverageFactor)};
                const std::vector<int64_t> want = {made.m_samples, made.m_stepX,  made.m_stepY,
                                                   made.m_columns, made.m_rows, int64_t(made.m_coverageFactor)};
                EXPECT_EQ(got, want) << "n " << n << " steps " << stepX << "," << stepY;
            }
        }
    }
}

TEST(Dab, ExactDividerIsTheIntegerQuotientUpToItsLimit)
{
    // Numerators at, next to and between the multiples of each divisor, up
    // to the limit, where a rounded reciprocal lands on the wrong side.
    const int64_t limit = CExactDivider::kLimit;
    std::mt19937_64 random(150);
    for (int64_t d : {int64_t(1), int64_t(2), int64_t(3), int64_t(7), int64_t(25), int64_t(6400), int64_t(1) << 20,
                      int64_t(16000) * 16000, (int64_t(1) << 33) + 1, limit - 1}) {
        const CExactDivider divide(d);
        std::vector<int64_t> numerators = {0, 1, d - 1, d, d + 1, limit - 1, limit - 1 - (limit - 1) % d};
        for (int i = 0; i < 2000; ++i) {
            const int64_t q = static_cast<int64_t>(random() % static_cast<uint64_t>((limit - 1) / d + 1));
            for (int64_t off : {int64_t(-1), int64_t(0), int64_t(1)})
                numerators.push_back(q * d + off);
            numerators.push_back(static_cast<int64_t>(random() % static_cast<uint64_t>(limit)));
        }
        for (int64_t n : numerators) {
            if (n < 0 || n >= limit)
                continue;
            ASSERT_EQ(divide(n), n / d) << "n " << n << " d " << d;
        }
    }
}

TEST(Dab, FalloffIndexDropsLowBitsOnlyForLargeRadii)
{
    EXPECT_EQ(GetFalloffIndex(1312, 40, 6400), 8);    // (1312 >> 8) x 40 / 25
    EXPECT_EQ(GetFalloffIndex(100, 8, 256), 0);       // 0 x 8 / 1
    EXPECT_EQ(GetFalloffIndex(100, 4, 200), 2);       // small: 100 x 4 / 200
    // Radius 2000: (d2 >> 8) x h overflows 32 bits.
    const int64_t r2 = 16000LL * 16000;
    EXPECT_EQ(GetFalloffIndex(r2 - 1, 8000, r2), 7999);
}

TEST(Dab, MaskValueGatesAndScales)
{
    struct TCase {
        uint32_t alpha, m;
        bool drawn;
        uint32_t out;
    };
    const TCase cases[] = {
        {200, 0, false, 200}, {200, 255, true, 200}, {200, 128, true, 100}, {65535, 128, true, 32895},
    };
    for (const TCase& c : cases) {
        uint32_t a = c.alpha;
        EXPECT_EQ(ApplyDabMask(a, c.m), c.drawn);
        EXPECT_EQ(a, c.out) << c.alpha << " " << c.m;
    }
}

TEST(Dab, FalloffApplyScalesByTheEntryOfTheIntegerDistance)
{
    CDabFalloff falloff;
    falloff.Setup(10.0, 255, kFalloffGauss, 1.0);
    falloff.SetCenter(20.7, 30.2); // integer centre (20, 30)
    struct TCase {
        int32_t x, y;
        uint32_t v, out;
    };
    const TCase cases[] = {
        {20, 30, 200, 200}, // entry 0 = 255
        {25, 30, 255, 45},  // d2 25, index 4 x 25 / 10 = 10: int(255 exp(-0.25 / 0.1458))
        {20, 40, 255, 0},   // d2 = r x r: outside
        {29, 35, 255, 0},
    };
    for (const TCase& c : cases) {
        uint32_t v = c.v;
        falloff.Apply(v, c.x, c.y);
        EXPECT_EQ(v, c.out) << c.x << "," << c.y;
    }
}

} // namespace
} // namespace vask
