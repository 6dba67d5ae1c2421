/*
 * Checks the integer rectangle type and its free helpers, largely through tables of input and
 * expected result. A rectangle is a position plus a size, its right and bottom edges lie outside
 * it, and the all-zero value stands for "nothing" in unions, intersections and growing. Several
 * groups cover the ends of the 32-bit range, where edges or sizes are held instead of wrapping
 * around. Others cover grids on both sides of zero, where rounding down differs from plain
 * division. The cases share no state.
 */
#include "_manga/core/rect.h"

#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>

namespace vask {

TEST(Rect, OnlyTheAllZeroRectangleIsEmpty)
{
    EXPECT_TRUE(TRect().IsEmpty());
    EXPECT_TRUE(TRect(0, 0, 0, 0).IsEmpty());
    EXPECT_FALSE(TRect(0, 0, 0, 1).IsEmpty());
    // Zero size alone does not make a rectangle empty; its position must be zero too.
    EXPECT_FALSE(TRect(3, 4, 0, 0).IsEmpty());

    TRect r(1, 2, 3, 4);
    r.Clear();
    EXPECT_TRUE(r.IsEmpty());
}

TEST(Rect, ConstructorsAndSetters)
{
    EXPECT_EQ(TRect(7, 9), TRect(0, 0, 7, 9));
    // This constructor copies a rectangle and shifts it: 1 - 5 = -4 and 2 + 6 = 8, with the size
    // unchanged.
    EXPECT_EQ(TRect(TRect(1, 2, 3, 4), -5, 6), TRect(-4, 8, 3, 4));

    TRect r(1, 2, 3, 4);
    // Setting the size also moves the origin back to (0, 0).
    r.SetSize(5, 6);
    EXPECT_EQ(r, TRect(0, 0, 5, 6));
    EXPECT_TRUE(r.EqualsSize(5, 6));
    r.Offset(1, 0);
    // The size is still 5 x 6; the answer is false because EqualsSize also requires the origin to
    // be at (0, 0).
    EXPECT_FALSE(r.EqualsSize(5, 6));
}

TEST(Rect, ContainsExcludesTheRightAndBottomEdges)
{
    const TRect r(2, 3, 4, 5);
    EXPECT_TRUE(r.Contains(2, 3));
    // The last cell inside: 2 + 4 - 1 = 5 and 3 + 5 - 1 = 7.
    EXPECT_TRUE(r.Contains(5, 7));
    EXPECT_FALSE(r.Contains(6, 3));
    EXPECT_FALSE(r.Contains(2, 8));
    EXPECT_FALSE(r.Contains(1, 3));

    EXPECT_TRUE(r.ContainsRect(r));
    // Edges may coincide: 3 + 3 = 6 and 4 + 4 = 8 are exactly the right and bottom of r. One more
    // column, as in the next check, reaches 7 and no longer fits.
    EXPECT_TRUE(r.ContainsRect(TRect(3, 4, 3, 4)));
    EXPECT_FALSE(r.ContainsRect(TRect(3, 4, 4, 4)));
    EXPECT_FALSE(r.ContainsRect(TRect(1, 4, 1, 1)));
}

TEST(Rect, EdgesCentreAndArea)
{
    const TRect r(-2, 3, 5, 4);
    EXPECT_EQ(r.GetRight(), 3);
    EXPECT_EQ(r.GetBottom(), 7);
    // An odd width puts the centre between whole numbers: -2 + 5 / 2.0 = 0.5.
    EXPECT_DOUBLE_EQ(r.GetCenterX(), 0.5);
    EXPECT_DOUBLE_EQ(r.GetCenterY(), 5.0);
    EXPECT_EQ(r.GetArea(), 20);
}

TEST(Rect, Intersection)
{
    // Where nothing is shared, the result must be the all-zero rectangle and not a zero-sized one
    // at the meeting place, so that IsEmpty recognises it.
    struct Case {
        TRect a, b, expected;
    } cases[] = {
        {TRect(0, 0, 10, 10), TRect(10, 0, 5, 5), TRect()},           // touching edges
        {TRect(0, 0, 10, 10), TRect(2, 3, 4, 20), TRect(2, 3, 4, 7)},
        {TRect(2, 3, 4, 20), TRect(0, 0, 10, 10), TRect(2, 3, 4, 7)}, // order does not matter
        {TRect(-5, -5, 10, 10), TRect(0, 0, 10, 10), TRect(0, 0, 5, 5)},
        {TRect(0, 0, 10, 10), TRect(), TRect()},                       // the all-zero rectangle
        {TRect(0, 0, 10, 10), TRect(20, 20, 5, 5), TRect()},
        {TRect(0, 0, 10, 10), TRect(5, 5, 0, 0), TRect()},             // zero size covers nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetIntersectRect(c.a, c.b), c.expected) << c.a << " & " << c.b;

    TRect clipped;
    // Clips to the area from (0, 0) to (6, 8): columns -3..7 become 0..6 and rows 5..15 become
    // 5..8, which leaves a height of 3.
    clipped.SetClippedToSize(TRect(-3, 5, 10, 10), 6, 8);
    EXPECT_EQ(clipped, TRect(0, 5, 6, 3));
}

TEST(Rect, Include)
{
    // The all-zero rectangle is neutral on either side. Otherwise the outer edges are taken:
    // adding (-5, 20, 1, 1) to a 10 x 10 square spans x from -5 to 10 and y from 0 to 21.
    struct Case {
        TRect start, added, expected;
    } cases[] = {
        {TRect(1, 1, 2, 2), TRect(), TRect(1, 1, 2, 2)},
        {TRect(), TRect(4, 5, 6, 7), TRect(4, 5, 6, 7)},
        {TRect(0, 0, 10, 10), TRect(-5, 20, 1, 1), TRect(-5, 0, 15, 21)},
        {TRect(0, 0, 10, 10), TRect(2, 2, 3, 3), TRect(0, 0, 10, 10)},
        {TRect(0, 0, 2, 2), TRect(5, 5, 0, 0), TRect(0, 0, 5, 5)}, // zero size still stretches
    };
    for (const Case& c : cases) {
        TRect r = c.start;
        r.Include(c.added);
        EXPECT_EQ(r, c.expected) << c.start << " + " << c.added;
    }

    TRect p;
    p.IncludePoint(7, 8);
    EXPECT_EQ(p, TRect(7, 8, 1, 1));
    // A point counts as a 1 x 1 cell: columns 3..8 and rows 8..11 give a size of 5 x 3.
    p.IncludePoint(3, 10);
    EXPECT_EQ(p, TRect(3, 8, 5, 3));
}

TEST(Rect, InflateLeavesTheEmptyRectangleAlone)
{
    TRect empty;
    // Growing it would give it a size, and it would no longer stand for "nothing" when included in
    // another rectangle.
    empty.Inflate(2, 2);
    EXPECT_TRUE(empty.IsEmpty());

    TRect r(0, 0, 1, 1);
    // The amount goes on both sides, so the size grows by twice as much: 1 + 2 * 2 = 5. Negative
    // amounts shrink in the same way.
    r.Inflate(2, 2);
    EXPECT_EQ(r, TRect(-2, -2, 5, 5));
    r.Inflate(-1, 0);
    EXPECT_EQ(r, TRect(-1, -2, 3, 5));
}

TEST(Rect, InflateHoldsSidesToTheInt32Range)
{
    TRect r(INT32_MIN + 1, 10, 30, INT32_MAX);
    // The left edge would pass the smallest int and stops there, yet the width still grows by the
    // full 8 to 38. The height is held at the largest int, while y has room and moves normally.
    r.Inflate(4, INT32_MAX / 8);
    EXPECT_EQ(r, TRect(INT32_MIN, 10 - INT32_MAX / 8, 38, INT32_MAX));
}

// Two rectangles whose union spans more than an int holds (a layer a file
// placed at the far end of the range, and the document): the union keeps
// the nearer corner and its size stops at the largest int.
TEST(Rect, UnionsWiderThanTheInt32RangeSaturate)
{
    // In the first row the union reaches from INT32_MIN down to 30, a height of 2^31 + 30, one
    // that no int32 holds. The last row is an ordinary union that must not be affected.
    const struct {
        TRect a, b, both;
    } cases[] = {
        {TRect(0, 0, 40, 30), TRect(0, INT32_MIN, 40, 30), TRect(0, INT32_MIN, 40, INT32_MAX)},
        {TRect(INT32_MIN, 0, 10, 10), TRect(INT32_MAX - 10, 0, 10, 10), TRect(INT32_MIN, 0, INT32_MAX, 10)},
        {TRect(5, 5, 10, 10), TRect(-5, 0, 4, 30), TRect(-5, 0, 20, 30)},
    };
    for (const auto& c : cases) {
        TRect both = c.a;
        both.Include(c.b);
        EXPECT_EQ(both, c.both) << c.a << " " << c.b;
    }
}

TEST(Rect, FarEdgesAreHeldToTheInt32RangeBySizeOrByPosition)
{
    // Two ways to keep position plus size in range: shorten the size and keep the corner, or keep
    // the size and move the corner. For x = 2 with the largest width, the width drops by 2 or x
    // drops to 0. Negative sizes are held at the lower end in the same way. In the last row both
    // sums are -1, so nothing changes.
    const struct {
        TRect r, bySize, byPosition;
    } cases[] = {
        {TRect(2, 0, INT32_MAX, 10), TRect(2, 0, INT32_MAX - 2, 10), TRect(0, 0, INT32_MAX, 10)},
        {TRect(-5, -2, 10, INT32_MIN), TRect(-5, -2, 10, INT32_MIN + 2), TRect(-5, 0, 10, INT32_MIN)},
        {TRect(INT32_MAX, INT32_MIN, 4, -3), TRect(INT32_MAX, INT32_MIN, 0, 0),
         TRect(INT32_MAX - 4, INT32_MIN + 3, 4, -3)},
        {TRect(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN), TRect(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN),
         TRect(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN)},
    };
    for (const auto& c : cases) {
        TRect bySize = c.r;
        HoldFarEdgesBySize(bySize);
        EXPECT_EQ(bySize, c.bySize) << c.r;
        TRect byPosition = c.r;
        HoldFarEdgesByPosition(byPosition);
        EXPECT_EQ(byPosition, c.byPosition) << c.r;
    }
}

TEST(Rect, AlignOutAndCells)
{
    // Cells are the aligned rectangle in grid units. Columns -5..5 on a grid of 128 widen to
    // -128..128, which is cell -1 with a width of 2. A zero size at (5, 5) still takes the cell it
    // lies in, but the all-zero rectangle stays as it is.
    struct Case {
        TRect r;
        int grid;
        TRect aligned, cells;
    } cases[] = {
        {TRect(-5, 130, 10, 10), 128, TRect(-128, 128, 256, 128), TRect(-1, 1, 2, 1)},
        {TRect(5, 5, 0, 0), 4, TRect(4, 4, 4, 4), TRect(1, 1, 1, 1)},
        {TRect(), 4, TRect(), TRect()},
        {TRect(0, 0, 128, 128), 128, TRect(0, 0, 128, 128), TRect(0, 0, 1, 1)},
        {TRect(0, 0, 129, 1), 128, TRect(0, 0, 256, 128), TRect(0, 0, 2, 1)},
        {TRect(-128, -256, 128, 1), 128, TRect(-128, -256, 128, 128), TRect(-1, -2, 1, 1)},
    };
    for (const Case& c : cases) {
        TRect aligned = c.r;
        aligned.AlignOutSquare(c.grid);
        EXPECT_EQ(aligned, c.aligned) << c.r;
        TRect cells = c.r;
        cells.ToCells(c.grid);
        EXPECT_EQ(cells, c.cells) << c.r;
    }

    TRect r(-5, 5, 3, 3);
    // The grid may differ per axis: columns -5..-2 widen to -8..0 in steps of 4, and rows 5..8 to
    // 0..8 in steps of 8.
    r.AlignOut(4, 8);
    EXPECT_EQ(r, TRect(-8, 0, 8, 8));
}

// Power-of-two grids take their cells by shifts: the same cells as aligning
// out and dividing, for rectangles on both sides of 0 and of every size.
TEST(Rect, CellsOfPowerOfTwoGridsAreTheAlignedOnes)
{
    // The fixed seed yields the same rectangles on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int32_t grid : {1, 2, 4, 64, 128, 256, 1 << 20}) {
        for (int32_t i = 0; i < 2000; ++i) {
            // Even rounds stay near 0, where small grids and sign changes matter; odd rounds
            // spread over about 16 million to either side.
            const int32_t range = i % 2 == 0 ? 600 : 1 << 24;
            const TRect r(static_cast<int32_t>(rng() % (2 * range)) - range,
                          static_cast<int32_t>(rng() % (2 * range)) - range, static_cast<int32_t>(rng() % 300),
                          static_cast<int32_t>(rng() % 300));
            TRect expected = r;
            // Aligning has to come first: it makes every field a multiple of the grid, so the
            // division is exact. On unaligned negative values Divide would round towards zero and
            // pick the wrong cell.
            expected.AlignOut(grid, grid);
            expected.Divide(grid);
            TRect cells = r;
            cells.ToCells(grid);
            ASSERT_EQ(cells, expected) << r << " grid " << grid;
        }
    }
}

TEST(Rect, ScaleAndDivideTruncateTowardsZero)
{
    TRect r(-3, 5, 7, 9);
    r.Scale(2);
    EXPECT_EQ(r, TRect(-6, 10, 14, 18));
    TRect d(-7, 7, 9, 1);
    // Each field is divided on its own: -7 becomes -3, not -4, and a height of 1 becomes 0. A thin
    // rectangle can thus lose its extent, which ToCells avoids by aligning outwards first.
    d.Divide(2);
    EXPECT_EQ(d, TRect(-3, 3, 4, 0));
}

TEST(Rect, MultiplesOfAGrid)
{
    EXPECT_EQ(FloorToMultiple(130, 128), 128);
    EXPECT_EQ(FloorToMultiple(0, 4), 0);
    // Rounds towards minus infinity: truncating division would give -4, which lies above -5.
    EXPECT_EQ(FloorToMultiple(-5, 4), -8);
    EXPECT_EQ(FloorToMultiple(-8, 4), -8);
    EXPECT_EQ(CeilToMultiple(0, 4), 0);
    EXPECT_EQ(CeilToMultiple(1, 4), 4);
    EXPECT_EQ(CeilToMultiple(8, 4), 8);
}

TEST(Rect, NormalizeMovesTheOriginOfNegativeSizes)
{
    int x = 10, y = 10, w = -20, h = 5;
    // Works in place and on each axis separately: x = 10 with width -20 covers the same span as x
    // = -10 with width 20.
    NormalizeRect(x, y, w, h);
    EXPECT_EQ(TRect(x, y, w, h), TRect(-10, 10, 20, 5));
    x = 0, y = 4, w = 3, h = -4;
    NormalizeRect(x, y, w, h);
    EXPECT_EQ(TRect(x, y, w, h), TRect(0, 0, 3, 4));
}

TEST(Rect, TouchesNeedsMatchingSpans)
{
    // Spans 128..256 on both axes. Sharing an edge line is not enough: along that edge the other
    // span must be equal or have an end strictly inside this one. 64..192 qualifies through its
    // end at 192, while 128..384 has neither end strictly inside.
    const TRect cell(128, 128, 128, 128);
    struct Case {
        TRect other;
        bool touches;
    } cases[] = {
        {TRect(128, 0, 128, 128), true},    // above, same span
        {TRect(128, 256, 128, 128), true},  // below
        {TRect(0, 128, 128, 128), true},    // left
        {TRect(256, 128, 128, 128), true},  // right
        {TRect(0, 0, 128, 128), false},     // corner only
        {TRect(0, 0, 384, 128), false},     // wider strip above: span contains the cell's
        {TRect(128, 0, 256, 128), false},   // shares the start, reaches further
        {TRect(64, 0, 128, 128), true},     // ends strictly inside
        {TRect(192, 0, 128, 128), true},    // starts strictly inside
        {TRect(300, 300, 10, 10), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell.Touches(c.other), c.touches) << c.other;
}

TEST(Rect, FitAspect)
{
    // The result keeps the aspect of w x h, starts at (0, 0) without centring, and drops
    // fractions: 300 x 100 in a box of 100 x 100 is 100 wide and 100 * 100 / 300 = 33 high.
    struct Case {
        int boxW, boxH, w, h;
        TRect expected;
    } cases[] = {
        {200, 100, 400, 400, TRect(0, 0, 100, 100)},
        {100, 200, 400, 200, TRect(0, 0, 100, 50)},
        {100, 100, 300, 100, TRect(0, 0, 100, 33)},
        {100, 100, 100, 300, TRect(0, 0, 33, 100)},
        {100, 100, 50, 50, TRect(0, 0, 100, 100)}, // equal aspect: width-limited
        {90, 60, 49, 0, TRect(0, 0, 60, 60)},      // zero height counts as aspect 1
        {0, 10, 0, 10, TRect()},                   // degenerate: no undefined height
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFitAspectRect(c.boxW, c.boxH, c.w, c.h), c.expected)
            << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
}

TEST(Rect, RotatedBoundsSize)
{
    const double pi = 3.141592653589793;
    double w = 0, h = 0;
    // A quarter turn swaps width and height, and the position plays no part. The comparison needs
    // a tolerance because pi / 2 is not exact in a double.
    GetRotatedBoundsSize(TRect(5, 5, 10, 20), pi / 2, w, h);
    EXPECT_NEAR(w, 20, 1e-9);
    EXPECT_NEAR(h, 10, 1e-9);
    GetRotatedBoundsSize(TRect(0, 0, 10, 10), pi / 4, w, h);
    EXPECT_NEAR(w, 10 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(h, 10 * std::sqrt(2.0), 1e-9);
    GetRotatedBoundsSize(TRect(0, 0, 6, 4), 0, w, h);
    EXPECT_DOUBLE_EQ(w, 6);
    EXPECT_DOUBLE_EQ(h, 4);
}

// The bits of the bounds over sizes and a sweep of angles, odd ones
// included: fixed values of this implementation.
TEST(Rect, RotatedBoundsSizeBitsArePinned)
{
    // Includes zero and negative sizes, so their results are pinned as well.
    const int32_t sizes[][2] = {{0, 0}, {1, 1}, {7, 3}, {64, 65}, {301, 17}, {-4, 9}};
    const double odd[] = {0.0, -0.0, 1e-300, 1e300, -7.5, NAN, INFINITY};
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](double v) {
        // Hashing the bits tells 0.0 from -0.0 and lets NaN take part, which a comparison of
        // values could not do.
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof(bits));
        // Each step builds on the previous hash, so the order of sizes and angles, and of w before
        // h, is part of the pinned result.
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (const auto& size : sizes) {
        // Covers -7.42 to 7.42 radians, more than a full turn in each direction.
        for (int i = -200; i <= 200; ++i) {
            double w = -1, h = -1;
            GetRotatedBoundsSize(TRect(0, 0, size[0], size[1]), i * 0.0371, w, h);
            mix(w);
            mix(h);
        }
        for (const double angle : odd) {
            double w = -1, h = -1;
            GetRotatedBoundsSize(TRect(0, 0, size[0], size[1]), angle, w, h);
            mix(w);
            mix(h);
        }
    }
    // A single changed bit in any width or height alters this value, but the failure does not tell
    // which one. Adding a size or an angle to the tables changes it too.
    EXPECT_EQ(hash, 0x8a000f26c3d9e3b8ull);
}

} // namespace vask
