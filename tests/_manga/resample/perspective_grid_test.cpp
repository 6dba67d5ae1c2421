/*
 * Splits quads in perspective and compares the cells with positions worked out independently.
 * Divide doubles the number of cells along each side per level and appends them row by row,
 * putting each lattice point where the projective map of the whole quad sends its source position.
 * Expected values come from hand calculation on a trapezoid and from a separately solved
 * homography. SplitQuad and SnapVertical, which handle one split and nearly vertical lines, are
 * also called directly. Refused quads must leave the caller's list as it was.
 */
#include "_manga/resample/perspective_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vask {
namespace {

constexpr double kEps = 1e-9;

// Corners going top-left, top-right, bottom-right, bottom-left, each with
// destination (x, y) and source (u, v).
TQuadPoints MakeQuad(const double (&points)[4][4])
{
    TQuadPoints quad;
    for (const auto& p : points)
        quad.Add(p[0], p[1], p[2], p[3]);
    return quad;
}

// 20 wide at the top, 40 wide at the bottom and 40 high, over a 100 x 100 source. Its diagonals,
// (10, 0) to (40, 40) and (30, 0) to (0, 40), cross at (20, 13.33), well above half height, so a
// perspective split is easy to tell from an even one.
const double kTrapezoid[4][4] = {{10, 0, 0, 0}, {30, 0, 100, 0}, {40, 40, 100, 100}, {0, 40, 0, 100}};

TQuadPoint Corner(const TQuadPoints& cell, int k)
{
    TQuadPoint p;
    cell.CopyPoint(p, k);
    return p;
}

// Takes x and y first, then u and v. The trace names the corner, since a failure is otherwise
// reported from inside this helper.
void ExpectCorner(const TQuadPoints& cell, int k, double x, double y, double u, double v)
{
    SCOPED_TRACE(k);
    const TQuadPoint p = Corner(cell, k);
    EXPECT_NEAR(p.m_x, x, kEps);
    EXPECT_NEAR(p.m_y, y, kEps);
    EXPECT_NEAR(p.m_u, u, kEps);
    EXPECT_NEAR(p.m_v, v, kEps);
}

// The projective map that takes the unit square's corners (0, 0), (1, 0),
// (1, 1), (0, 1) to the quad's destination corners 0..3.
struct THomography {
    // Eight coefficients are enough because the ninth, the constant term of the divisor, is fixed
    // at 1.
    double a, b, c, d, e, f, g, h;

    explicit THomography(const TQuadPoints& quad)
    {
        double x[4], y[4];
        for (int k = 0; k < 4; ++k)
            quad.GetPoint(x[k], y[k], k);
        // dx3 and dy3 measure how far the quad is from a parallelogram. Where both are 0, g and h
        // become 0 too, the divisor in Map stays 1 and the map is affine.
        const double dx1 = x[1] - x[2], dx2 = x[3] - x[2], dx3 = x[0] - x[1] + x[2] - x[3];
        const double dy1 = y[1] - y[2], dy2 = y[3] - y[2], dy3 = y[0] - y[1] + y[2] - y[3];
        // Zero when corners 1, 2 and 3 lie on one line, so the constructor must be given a quad
        // where they do not.
        const double den = dx1 * dy2 - dx2 * dy1;
        g = (dx3 * dy2 - dx2 * dy3) / den;
        h = (dx1 * dy3 - dx3 * dy1) / den;
        a = x[1] - x[0] + g * x[1];
        b = x[3] - x[0] + h * x[3];
        c = x[0];
        d = y[1] - y[0] + g * y[1];
        e = y[3] - y[0] + h * y[3];
        f = y[0];
    }
    TPointD Map(double s, double t) const
    {
        // The divisor makes the spacing uneven. For the trapezoid g = 0 and h = -0.5, so t = 0.5
        // gives y = 20 * 0.5 / 0.75 = 13.33 and not 20.
        const double w = g * s + h * t + 1.0;
        return TPointD((a * s + b * t + c) / w, (d * s + e * t + f) / w);
    }
};

TEST(PerspectiveGridTest, OneLevelSplitsTrapezoidAtItsPerspectiveCentre)
{
    TPerspectiveGrid grid;
    grid.m_levels = 1;
    std::vector<TQuadPoints> cells;
    ASSERT_TRUE(grid.Divide(MakeQuad(kTrapezoid), cells));
    ASSERT_EQ(cells.size(), 4u);
    // Height of the diagonals' crossing. A third of the way down, the left side has gone from x =
    // 10 to 20 / 3 and the right side from 30 to 100 / 3, which gives the split points of the
    // sides.
    const double third = 40.0 / 3.0;
    ExpectCorner(cells[0], 0, 10, 0, 0, 0);
    ExpectCorner(cells[0], 1, 20, 0, 50, 0);
    ExpectCorner(cells[0], 2, 20, third, 50, 50);
    ExpectCorner(cells[0], 3, 20.0 / 3.0, third, 0, 50);
    // The other three cells: right, bottom and left split points.
    ExpectCorner(cells[1], 0, 20, 0, 50, 0);
    ExpectCorner(cells[1], 1, 30, 0, 100, 0);
    ExpectCorner(cells[1], 2, 100.0 / 3.0, third, 100, 50);
    ExpectCorner(cells[1], 3, 20, third, 50, 50);
    // Cells are in row order, so 3 is the bottom right one and 2 the bottom left, unlike the
    // corners, which run around the cell.
    ExpectCorner(cells[3], 0, 20, third, 50, 50);
    ExpectCorner(cells[3], 1, 100.0 / 3.0, third, 100, 50);
    ExpectCorner(cells[3], 3, 20, 40, 50, 100);
    ExpectCorner(cells[2], 3, 0, 40, 0, 100);
}

TEST(PerspectiveGridTest, TwoLevelsPutTheQuarterRowWhereTheProjectionDoes)
{
    TPerspectiveGrid grid;
    grid.m_levels = 2;
    std::vector<TQuadPoints> cells;
    ASSERT_TRUE(grid.Divide(MakeQuad(kTrapezoid), cells));
    ASSERT_EQ(cells.size(), 16u);
    // Lattice row 1 (source v = 25) is the bottom edge of the first cell row.
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        for (int k : {2, 3}) {
            const TQuadPoint p = Corner(cells[j], k);
            // With t = 0.25 the trapezoid's map gives y = 20 * 0.25 / 0.875 = 40 / 7, about 5.71.
            // Halving the first split evenly would give 6.67.
            EXPECT_NEAR(p.m_y, 40.0 / 7.0, kEps);
            EXPECT_EQ(p.m_v, 25.0);
        }
    }
}

// Every lattice point, at every level, is the projective image of its source
// position; for the parallelogram that is the plain even subdivision.
TEST(PerspectiveGridTest, CellCornersFollowTheProjectiveMapping)
{
    const double parallelogram[4][4] = {{0, 0, 0, 0}, {40, 0, 64, 0}, {60, 30, 64, 32}, {20, 30, 0, 32}};
    const double irregular[4][4] = {{3, 7, 0, 0}, {91, -4, 64, 0}, {70, 55, 64, 32}, {-10, 38, 0, 32}};
    // The left and right destination corners change places, which reverses the direction the
    // corners run in; this is still a valid quad.
    const double mirrored[4][4] = {{30, 0, 0, 0}, {10, 0, 64, 0}, {0, 40, 64, 32}, {40, 40, 0, 32}};
    // The source runs backwards on both axes, so it must not be assumed that u and v grow from
    // corner 0 to corner 2.
    const double flippedSource[4][4] = {{10, 0, 64, 32}, {30, 0, 0, 32}, {40, 40, 0, 0}, {0, 40, 64, 0}};
    for (const auto* points : {&parallelogram, &irregular, &mirrored, &flippedSource}) {
        const TQuadPoints quad = MakeQuad(*points);
        const THomography map(quad);
        // Corners 0 and 2 hold opposite ends of the source rectangle, enough to turn any u and v
        // back into the 0 to 1 range.
        const TQuadPoint origin = Corner(quad, 0);
        const TQuadPoint far = Corner(quad, 2);
        for (int levels = 1; levels <= 3; ++levels) {
            SCOPED_TRACE(testing::Message() << "quad " << (*points)[0][0] << " levels " << levels);
            TPerspectiveGrid grid;
            grid.m_levels = levels;
            std::vector<TQuadPoints> cells;
            ASSERT_TRUE(grid.Divide(quad, cells));
            // Each level halves both directions: 3 levels give 8 x 8 = 64 cells.
            const int n = 1 << levels;
            ASSERT_EQ(cells.size(), static_cast<size_t>(n * n));
            for (const TQuadPoints& cell : cells) {
                ASSERT_EQ(cell.GetCount(), 4);
                for (int k = 0; k < 4; ++k) {
                    const TQuadPoint p = Corner(cell, k);
                    // Scales the source position to the unit square with signed differences, so a
                    // reversed source works as well. With u running from 64 to 0, u = 16 gives (16
                    // - 64) / (0 - 64) = 0.75.
                    const TPointD expected = map.Map((p.m_u - origin.m_u) / (far.m_u - origin.m_u),
                                                     (p.m_v - origin.m_v) / (far.m_v - origin.m_v));
                    EXPECT_NEAR(p.m_x, expected.x, 1e-9);
                    EXPECT_NEAR(p.m_y, expected.y, 1e-9);
                }
            }
        }
    }
}

TEST(PerspectiveGridTest, SixLevelsGive4096CellsInRowOrderAfterExistingOnes)
{
    TPerspectiveGrid grid;
    grid.m_levels = 6;
    // One empty quad is already in the list; it has to stay first, which moves all new cells up by
    // one.
    std::vector<TQuadPoints> cells(1);
    ASSERT_TRUE(grid.Divide(MakeQuad(kTrapezoid), cells));
    ASSERT_EQ(cells.size(), 4097u);
    EXPECT_EQ(cells[0].GetCount(), 0);
    // The source side 100 halves exactly into 64 steps of 1.5625.
    for (int index = 0; index < 4096; ++index) {
        const TQuadPoints& cell = cells[index + 1];
        const int row = index / 64;
        const int column = index % 64;
        const TQuadPoint tl = Corner(cell, 0);
        const TQuadPoint br = Corner(cell, 2);
        // 1.5625 is 25 / 16, so it and its multiples here have exact binary values and can be
        // compared without tolerance. Cell 65 is row 1, column 1 and starts at (1.5625, 1.5625).
        ASSERT_EQ(tl.m_u, column * 1.5625) << index;
        ASSERT_EQ(tl.m_v, row * 1.5625) << index;
        ASSERT_EQ(br.m_u, (column + 1) * 1.5625) << index;
        ASSERT_EQ(br.m_v, (row + 1) * 1.5625) << index;
    }
    ExpectCorner(cells[1], 0, 10, 0, 0, 0);
    ExpectCorner(cells[4096], 2, 40, 40, 100, 100);
}

TEST(PerspectiveGridTest, NoLevelsGiveTheQuadItself)
{
    const TQuadPoints quad = MakeQuad(kTrapezoid);
    // Zero and negative levels are accepted and mean no split: one cell comes back, with all four
    // corners bit for bit those of the quad.
    for (int levels : {0, -1, -100}) {
        TPerspectiveGrid grid;
        grid.m_levels = levels;
        std::vector<TQuadPoints> cells;
        ASSERT_TRUE(grid.Divide(quad, cells)) << levels;
        ASSERT_EQ(cells.size(), 1u);
        for (int k = 0; k < 4; ++k) {
            const TQuadPoint p = Corner(cells[0], k);
            const TQuadPoint q = Corner(quad, k);
            EXPECT_EQ(p.m_x, q.m_x);
            EXPECT_EQ(p.m_y, q.m_y);
            EXPECT_EQ(p.m_u, q.m_u);
            EXPECT_EQ(p.m_v, q.m_v);
        }
    }
}

TEST(PerspectiveGridTest, RefusedQuadsLeaveTheOutputAsItWas)
{
    // The bottom corners are exchanged, so the two sides cross at (20, 20).
    const double bowTie[4][4] = {{0, 0, 0, 0}, {40, 0, 100, 0}, {0, 40, 100, 100}, {40, 40, 0, 100}};
    // Corner 2 at (10, 10) lies inside the triangle of the other three, which makes the quad
    // concave.
    const double pushedIn[4][4] = {{0, 0, 0, 0}, {40, 0, 100, 0}, {10, 10, 100, 100}, {0, 40, 0, 100}};
    const double collinear[4][4] = {{0, 0, 0, 0}, {10, 10, 100, 0}, {20, 20, 100, 100}, {30, 30, 0, 100}};
    struct TCase {
        const char* name;
        const double (*points)[4][4];
        int levels;
    };
    // The first three cases fail by shape at a valid level. The last two use a good quad and fail
    // by level alone, one just past the limit and one that would ask for 2^31 cells along a side.
    const TCase cases[] = {
        {"bow-tie", &bowTie, 3},
        {"corner pushed inside", &pushedIn, 3},
        {"collinear", &collinear, 3},
        {"more levels than supported", &kTrapezoid, TPerspectiveGrid::kMaxLevels + 1},
        {"far too many levels", &kTrapezoid, 31},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPerspectiveGrid grid;
        grid.m_levels = c.levels;
        std::vector<TQuadPoints> cells(2);
        // Distinct values in the second quad reveal a refusal that overwrites, reorders or drops
        // existing entries, which the size alone would not show.
        cells[1].Add(1, 2, 3, 4);
        EXPECT_FALSE(grid.Divide(MakeQuad(*c.points), cells));
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0].GetCount(), 0);
        ExpectCorner(cells[1], 0, 1, 2, 3, 4);
    }

    TQuadPoints triangle;
    triangle.Add(0, 0, 0, 0);
    triangle.Add(10, 0, 10, 0);
    triangle.Add(0, 10, 0, 10);
    std::vector<TQuadPoints> cells;
    // Three points are refused whatever the levels, and an empty list stays empty.
    EXPECT_FALSE(TPerspectiveGrid().Divide(triangle, cells));
    EXPECT_TRUE(cells.empty());
}

TEST(PerspectiveGridTest, NearlyVerticalEdgeIsTakenAsVerticalThroughItsEnd)
{
    TPointD centre, top, bottom, left, right;
    // The left side leans by 0.05 over 100, about 0.03 degree. Corners are passed in row order, so
    // the third point is the bottom left one.
    ASSERT_TRUE(TPerspectiveGrid().SplitQuad(TPointD(100, 0), TPointD(200, 0), TPointD(100.05, 100),
                                             TPointD(200, 100), centre, top, bottom, left, right));
    // The diagonals y = x - 100 and y = (200 - x) * 100 / 99.95 meet at x = 29995 / 199.95, about
    // 150.01. The centre therefore comes from the corners as given, before the left side is
    // straightened.
    const double cx = 29995.0 / 199.95;
    const double cy = cx - 100.0;
    EXPECT_NEAR(centre.x, cx, kEps);
    EXPECT_NEAR(centre.y, cy, kEps);
    EXPECT_EQ(top.x, centre.x);
    EXPECT_EQ(top.y, 0.0);
    EXPECT_EQ(bottom.x, centre.x);
    EXPECT_EQ(bottom.y, 100.0);
    // The straightened side stands at the x of its lower end, 100.05. The line actually drawn
    // between the corners would be near 100.025 at this height.
    EXPECT_EQ(left.x, 100.05);
    EXPECT_EQ(left.y, centre.y);
    EXPECT_EQ(right.x, 200.0);
    EXPECT_EQ(right.y, centre.y);
}

// SplitQuad takes its corners in row order: tl, tr, bl, br.
TEST(PerspectiveGridTest, SplitFailsWhenTwoLinesDoNotMeet)
{
    // A value that none of the splits here can produce, so an output still equal to it was not
    // written.
    const TPointD unset(-1, -1);
    {
        // Both diagonals run at 45 degrees: not even the centre is found.
        TPointD centre = unset, top = unset, bottom, left, right;
        EXPECT_FALSE(TPerspectiveGrid().SplitQuad(TPointD(0, 0), TPointD(10, 0), TPointD(20, 10), TPointD(10, 10),
                                                  centre, top, bottom, left, right));
        EXPECT_EQ(centre, unset);
        EXPECT_EQ(top, unset);
    }
    {
        // Vertical sides pointing opposite ways are not parallel, and two
        // vertical lines do not intersect: the centre is written, no more.
        TPointD centre = unset, top = unset, bottom, left, right;
        // The diagonals y = -x / 2 and y = 10 - x meet at (20, -10), outside the corners, because
        // they are extended as lines. Callers must not use the outputs after a false return, since
        // centre may already be set.
        EXPECT_FALSE(TPerspectiveGrid().SplitQuad(TPointD(0, 0), TPointD(10, 0), TPointD(0, 10), TPointD(10, -5),
                                                  centre, top, bottom, left, right));
        EXPECT_NEAR(centre.x, 20.0, kEps);
        EXPECT_NEAR(centre.y, -10.0, kEps);
        EXPECT_EQ(top, unset);
    }
}

TEST(PerspectiveGridTest, SnapVerticalMovesOnlyTheStartOfNearlyVerticalSegments)
{
    struct TCase {
        TLineD line;
        // Expected x of the start point. The end point never moves, so a snapped line takes its x
        // from there.
        double snappedX0;
    };
    const TCase cases[] = {
        {TLineD(TPointD(0, 0), TPointD(0.08, 100)), 0.08},   // 0.046 degree off, downwards
        {TLineD(TPointD(5, 100), TPointD(5.08, 0)), 5.08},   // 0.046 degree off, upwards
        {TLineD(TPointD(0, 0), TPointD(0.1, 100)), 0.0},     // 0.057 degree off: kept
        {TLineD(TPointD(0, 0), TPointD(100, 0.01)), 0.0},    // nearly horizontal
        {TLineD(TPointD(3, 3), TPointD(3, 3)), 3.0},         // no length, no direction
    };
    for (const TCase& c : cases) {
        TLineD a = c.line;
        TLineD b = c.line;
        // Both segments are handled in one call and changed in place; passing the same one twice
        // shows that each gets the same treatment.
        TPerspectiveGrid().SnapVertical(a, b);
        for (const TLineD& line : {a, b}) {
            EXPECT_EQ(line.x0, c.snappedX0);
            EXPECT_EQ(line.y0, c.line.y0);
            EXPECT_EQ(line.x1, c.line.x1);
            EXPECT_EQ(line.y1, c.line.y1);
        }
    }
}

} // namespace
} // namespace vask
