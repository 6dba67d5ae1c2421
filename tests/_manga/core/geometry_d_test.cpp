/*
 * Checks rectangles that grow point by point, infinite and bounded line geometry, and angles
 * between points, using small coordinates that can be worked out by hand. The line tests build on
 * one another: a foot is the nearest point on a line, and both the bounded crossing and the mirror
 * image can be understood through it. Special attention goes to lines shrunk to a single point,
 * which have no direction and get a defined result in each operation tested. Exact comparison is
 * used where the arithmetic comes out even, a tolerance elsewhere.
 */
#include "_manga/core/geometry_d.h"

#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "_manga/core/maths.h"

namespace vask {
namespace {

// Empty is not the same as zero width and height: a rectangle around one point has both at 0 and
// still is not empty.
TEST(TRectDTest, DefaultIsEmptyAndIncludePointMakesAPointRectangle)
{
    TRectD r;
    EXPECT_TRUE(r.IsEmpty());
    r.IncludePoint(3, 4);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_EQ(3, r.x);
    EXPECT_EQ(4, r.y);
    EXPECT_EQ(0, r.w);
    EXPECT_EQ(0, r.h);
}

// After the second point the box spans x 1 to 3 and y 4 to 10, and the third widens it to x 1 to 7
// and y 2 to 10. That gives w = 6 and h = 8.
TEST(TRectDTest, IncludePointGrowsOnEverySide)
{
    TRectD r;
    r.IncludePoint(3, 4);
    r.IncludePoint(1, 10);
    r.IncludePoint(7, 2);
    EXPECT_EQ(1, r.GetX());
    EXPECT_EQ(2, r.GetY());
    EXPECT_EQ(7, r.GetRight());
    EXPECT_EQ(10, r.GetBottom());
    r.IncludePoint(5, 5); // inside: no change
    EXPECT_EQ(6, r.w);
    EXPECT_EQ(8, r.h);
}

// One row of the table; x and y count only when ok is true.
struct TIntersectCase {
    const char* name;
    TLineD a;
    TLineD b;
    bool ok;
    double x;
    double y;
};

TLineD Line(double x0, double y0, double x1, double y1)
{
    TLineD l;
    l.Set(x0, y0, x1, y1);
    return l;
}

TEST(TLineDTest, IntersectByLineKinds)
{
    // Lines are treated as endless. In "sloped crossing" y = x meets y = 4 - x at (2, 2), although
    // both pairs of end points stop at x = 1. The mixed kinds appear in both orders, as the first
    // line's kind decides how the second is read.
    const TIntersectCase cases[] = {
        {"two horizontals", Line(0, 1, 5, 1), Line(0, 3, 5, 3), false, 0, 0},
        {"two verticals", Line(1, 0, 1, 5), Line(3, 0, 3, 5), false, 0, 0},
        {"horizontal and vertical", Line(0, 3, 5, 3), Line(7, 0, 7, 1), true, 7, 3},
        {"vertical and horizontal", Line(7, 0, 7, 1), Line(0, 3, 5, 3), true, 7, 3},
        {"sloped crossing", Line(0, 0, 1, 1), Line(0, 4, 1, 3), true, 2, 2},
        {"parallel sloped", Line(0, 0, 1, 1), Line(0, 1, 1, 2), false, 0, 0},
        {"sloped and horizontal", Line(0, 0, 1, 2), Line(-5, 4, 5, 4), true, 2, 4},
        {"sloped and vertical", Line(0, 0, 1, 2), Line(3, 0, 3, 1), true, 3, 6},
        {"horizontal and sloped", Line(-5, 4, 5, 4), Line(0, 0, 1, 2), true, 2, 4},
        {"vertical and sloped", Line(3, 0, 3, 1), Line(0, 0, 1, 2), true, 3, 6},
        // After a horizontal line a single point counts as vertical...
        {"horizontal and point", Line(0, 4, 5, 4), Line(2, 9, 2, 9), true, 2, 4},
        // ...and after a sloped line as horizontal.
        {"sloped and point", Line(0, 0, 1, 2), Line(9, 6, 9, 6), true, 3, 6},
    };
    for (const TIntersectCase& c : cases) {
        // An unlikely starting value, so a failed call that still writes the point is caught.
        TPointD p(-99, -99);
        EXPECT_EQ(c.ok, c.a.Intersect(c.b, p)) << c.name;
        if (c.ok) {
            EXPECT_NEAR(c.x, p.x, 1e-12) << c.name;
            EXPECT_NEAR(c.y, p.y, 1e-12) << c.name;
        } else {
            EXPECT_EQ(TPointD(-99, -99), p) << c.name << ": point written on failure";
        }
    }
}

// The return value is the distance and the foot comes back through the argument. For (0, 2) and
// the diagonal the foot is (1, 1), at a distance of sqrt(2). A line of one point still stores that
// point as the foot.
TEST(TLineDTest, GetFootOnEveryKindOfLine)
{
    TPointD foot;
    EXPECT_EQ(5, Line(0, 0, 10, 0).GetFoot(TPointD(5, 5), foot));
    EXPECT_EQ(TPointD(5, 0), foot);

    EXPECT_EQ(3, Line(2, 0, 2, 10).GetFoot(TPointD(5, 7), foot));
    EXPECT_EQ(TPointD(2, 7), foot);

    EXPECT_NEAR(std::sqrt(2.0), Line(0, 0, 4, 4).GetFoot(TPointD(0, 2), foot), 1e-12);
    EXPECT_NEAR(1, foot.x, 1e-12);
    EXPECT_NEAR(1, foot.y, 1e-12);

    // A single point never wins a nearest search.
    EXPECT_EQ(DBL_MAX, Line(1, 1, 1, 1).GetFoot(TPointD(5, 5), foot));
    EXPECT_EQ(TPointD(1, 1), foot);
}

// Only the place along the line counts, not the side or the distance.
TEST(TLineDTest, IsFootInsideIncludesTheEnds)
{
    const TLineD l = Line(0, 0, 10, 0);
    EXPECT_TRUE(l.IsFootInside(TPointD(5, 3)));
    EXPECT_TRUE(l.IsFootInside(TPointD(0, -3)));
    EXPECT_TRUE(l.IsFootInside(TPointD(10, 3)));
    EXPECT_FALSE(l.IsFootInside(TPointD(10.5, 3)));
    EXPECT_FALSE(l.IsFootInside(TPointD(-0.5, 3)));
}

// The lines cross at (5, 5), which need not lie on the third line; its foot there must. That foot
// is (5, 0), inside 0 to 10 but outside 6 to 10. Parallel lines fail before this test.
TEST(TLineDTest, IntersectInsideTestsTheCrossingAgainstTheThirdLine)
{
    const TLineD a = Line(0, 0, 10, 10);
    const TLineD b = Line(0, 5, 10, 5);
    TPointD p;
    EXPECT_TRUE(a.IntersectInside(b, Line(0, 0, 10, 0), p));
    EXPECT_EQ(TPointD(5, 5), p);
    EXPECT_FALSE(a.IntersectInside(b, Line(6, 0, 10, 0), p));
    EXPECT_FALSE(b.IntersectInside(Line(0, 7, 3, 7), Line(0, 0, 10, 0), p));
}

// The image lies as far beyond the foot as the point lies before it: foot (1, 1) and point (0, 2)
// give (2, 0).
TEST(TLineDTest, MirrorReflectsAcrossTheLine)
{
    TPointD image;
    Line(0, 0, 4, 4).Mirror(TPointD(0, 2), image);
    EXPECT_NEAR(2, image.x, 1e-12);
    EXPECT_NEAR(0, image.y, 1e-12);
    Line(0, 1, 10, 1).Mirror(TPointD(3, 5), image);
    EXPECT_EQ(TPointD(3, -3), image);
}

// With y growing downwards, clockwise from rightwards is down, so y rises by 2. A single point has
// no direction and stays.
TEST(TLineDTest, OffsetSidewaysTurnsTheDirectionClockwiseOnScreen)
{
    TLineD l = Line(0, 0, 10, 0);
    l.OffsetSideways(2);
    EXPECT_EQ(0, l.x0);
    EXPECT_EQ(2, l.y0);
    EXPECT_EQ(10, l.x1);
    EXPECT_EQ(2, l.y1);

    TLineD point = Line(3, 3, 3, 3);
    point.OffsetSideways(2);
    EXPECT_EQ(3, point.x0);
    EXPECT_EQ(3, point.y1);
}

// The direction is that of the first point seen from the second, here (0, 3), hence pi / 2. Equal
// points give 0.
TEST(AngleTest, DirectionAndTurnAngles)
{
    EXPECT_EQ(0, GetDirectionAngle(TPointD(2, 2), TPointD(2, 2)));
    EXPECT_DOUBLE_EQ(kPi / 2, GetDirectionAngle(TPointD(2, 5), TPointD(2, 2)));

    // Straight on is 0 and doubling back is pi. In the last case below the directions are about
    // 3.042 and -3.042, so the raw difference of 6.084 folds to 0.199.
    EXPECT_EQ(0, GetTurnAngle(TPointD(0, 0), TPointD(1, 0), TPointD(2, 0)));
    EXPECT_DOUBLE_EQ(kPi / 2, GetTurnAngle(TPointD(0, 0), TPointD(1, 0), TPointD(1, 1)));
    EXPECT_DOUBLE_EQ(kPi, GetTurnAngle(TPointD(0, 0), TPointD(1, 0), TPointD(0, 0)));
    // The raw difference is just under 2 pi here; folded it is a slight bend.
    EXPECT_NEAR(2 * std::atan(0.1), GetTurnAngle(TPointD(-1, 0.1), TPointD(0, 0), TPointD(1, 0.1)), 1e-12);
}

} // namespace
} // namespace vask
