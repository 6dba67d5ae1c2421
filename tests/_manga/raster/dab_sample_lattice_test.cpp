/*
 * Checks the sample counts of CDabSampleLattice against CountSamplesInside, summed over the same
 * row roots. A lattice is built for one grid and one centre column; each pixel row is then started
 * with BeginRow before Covers and Count are asked about its pixels. Grids or offsets the lattice
 * cannot handle must be refused by BeginRow or Covers.
 */
#include "_manga/raster/dab_sample_lattice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

// Every pixel of rows across the circle, on grids whose step divides the
// sample count (and one whose step does not), with centres left and right
// of the image: the lattice counts what CountSamplesInside counts over the
// same roots.
TEST(DabSampleLatticeTest, CountsWhatTheRootsCount)
{
    struct TGrid {
        int32_t samples;
        int32_t stepX;
        int32_t stepY;
    };
    const TGrid grids[] = {{25, 5, 5}, {25, 5, 1}, {25, 1, 5}, {25, 1, 1}, {16, 4, 1}, {16, 1, 4}, {8, 2, 2}};
    const double centres[] = {3.5, 4.21, -2.93, 130.07};
    const double radii[] = {0.7, 2.5, 4.3, 9.96};
    int64_t counted = 0;
    for (const TGrid& g : grids) {
        const TDabSampleGrid grid = MakeDabSampleGrid(g.samples, g.stepX, g.stepY);
        for (double cx : centres) {
            for (double r : radii) {
                const int64_t n = g.samples;
                // Flooring matters for the centre left of the image: -2.93 x 25 = -73.25 has to
                // become -74, where a plain cast would give -73.
                const int64_t cnx = static_cast<int64_t>(std::floor(cx * n));
                const int64_t cny = static_cast<int64_t>(std::floor(1.37 * n));
                const int64_t rn = static_cast<int64_t>(r * n);
                CDabSampleLattice lattice(grid, cnx);
                for (int32_t y = -12; y <= 14; ++y) {
                    int64_t roots[CDabSampleLattice::kMaxRows];
                    // The row's offset and the radius are both in sample units, with n units to a
                    // pixel.
                    GetSampleRowRoots(grid, n * y - cny, rn * rn, roots);
                    ASSERT_TRUE(lattice.BeginRow(roots));
                    for (int32_t x = static_cast<int32_t>(cx - r) - 3; x <= static_cast<int32_t>(cx + r) + 3; ++x) {
                        ASSERT_TRUE(lattice.Covers(x));
                        int64_t inside = 0;
                        for (int64_t j = 0; j < grid.m_rows; ++j)
                            inside += CountSamplesInside(grid, n * x - cnx, roots[j]);
                        ASSERT_EQ(lattice.Count(x), inside) << g.samples << "/" << g.stepX << "x" << g.stepY << " at "
                                                            << cx << " r " << r << " pixel " << x << ", " << y;
                        counted += inside;
                    }
                }
            }
        }
    }
    // Rows and columns outside the circle count zero on both sides, so this makes sure that some
    // samples were really compared.
    EXPECT_GT(counted, 0);
}

TEST(DabSampleLatticeTest, StepsThatDoNotDivideTheCountOrHugeOffsetsAreLeftToTheRoots)
{
    const TDabSampleGrid uneven = MakeDabSampleGrid(11, 5, 5);
    int64_t roots[CDabSampleLattice::kMaxRows] = {3, 5, 3};
    CDabSampleLattice lattice(uneven, 7);
    EXPECT_FALSE(lattice.BeginRow(roots));
    // After a refused row no pixel is covered, not even pixel 0.
    EXPECT_FALSE(lattice.Covers(0));

    const TDabSampleGrid grid = MakeDabSampleGrid(25, 5, 5);
    // The grid itself is fine here; the centre offset of 2^31 alone causes the refusal.
    CDabSampleLattice far(grid, int64_t(1) << 31);
    EXPECT_FALSE(far.BeginRow(roots));
    CDabSampleLattice near(grid, 40);
    ASSERT_TRUE(near.BeginRow(roots));
    EXPECT_TRUE(near.Covers(1));
    EXPECT_FALSE(near.Covers(1 << 29)); // 5 x 2^29 leaves the span
}

} // namespace
} // namespace vask
