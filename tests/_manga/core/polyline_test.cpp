/*
 * Pins down the polygon, polyline and line-clipping helpers with small shapes whose answers can be
 * worked out by hand. Many helpers return a verdict or distance and hand further results back
 * through reference arguments, so the cases check both and often preset those arguments to values
 * that a correct call must replace. Degenerate input, such as empty lists or too few points, is
 * tested beside the ordinary shapes. The cases share just one constant square and can run in any
 * order.
 */
#include "_manga/core/polyline.h"

#include <cmath>

#include <gtest/gtest.h>

namespace vask {
namespace {

// Runs along +x first, then +y. This direction gives orientation -1, and the reversed list gives
// 1.
const TPolylineD kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TPolylineD Reversed(TPolylineD p)
{
    return TPolylineD(p.rbegin(), p.rend());
}

TEST(PolygonTestsTest, OrientationAndConvexity)
{
    // The notch at (5, 5) turns the other way: the edges (-5, 0) and (0, 5) have cross product
    // -25, while the corner at (10, 0) gives 10 * 5 = 50. Mixed signs make the shape concave.
    const TPolylineD lShape = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
    const TPolylineD collinear = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(-1, GetPolygonOrientation(kSquare));
    EXPECT_EQ(1, GetPolygonOrientation(Reversed(kSquare)));
    EXPECT_EQ(0, GetPolygonOrientation(collinear));
    EXPECT_EQ(0, GetPolygonOrientation({{0, 0}, {1, 1}}));

    // Winding does not matter for convexity: 1 is convex, -1 concave, and 0 means that the points
    // enclose no area to judge.
    EXPECT_EQ(1, IsConvexPolygon(kSquare));
    EXPECT_EQ(1, IsConvexPolygon(Reversed(kSquare)));
    EXPECT_EQ(-1, IsConvexPolygon(lShape));
    EXPECT_EQ(0, IsConvexPolygon(collinear));
    EXPECT_EQ(0, IsConvexPolygon({{0, 0}, {1, 1}}));
}

TEST(PolygonTestsTest, PointInConvexPolygon)
{
    EXPECT_EQ(1, PointInConvexPolygon(kSquare, 5, 5));
    EXPECT_EQ(1, PointInConvexPolygon(Reversed(kSquare), 5, 5));
    EXPECT_EQ(-1, PointInConvexPolygon(kSquare, 15, 5));
    EXPECT_EQ(1, PointInConvexPolygon(kSquare, 10, 5)); // on an edge
    EXPECT_EQ(1, PointInConvexPolygon(kSquare, 0, 0));  // on a corner
    // The point equals a vertex, yet the answer is 0: with fewer than three points there is no
    // polygon to be inside or outside of.
    EXPECT_EQ(0, PointInConvexPolygon({{0, 0}, {1, 1}}, 0, 0));
}

TEST(PolygonTestsTest, PointOnTheExtensionOfAnEdgeIsOutside)
{
    // (20, -10) lies on the line of the hypotenuse, far outside the triangle:
    // the edges before and after that line see it on opposite sides.
    const TPolylineD triangle = {{0, 0}, {10, 0}, {0, 10}};
    EXPECT_EQ(-1, PointInConvexPolygon(triangle, 20, -10));
    // (5, 5) is on the same line x + y = 10 as the point above, but between the ends of the
    // hypotenuse, so it counts as inside.
    EXPECT_EQ(1, PointInConvexPolygon(triangle, 5, 5));
}

TEST(PointListTest, BoundsFindAndNearestPoint)
{
    EXPECT_TRUE(GetPolylineBounds({}).IsEmpty());
    const TRectD b = GetPolylineBounds({{3, 4}, {-1, 8}, {5, 2}});
    EXPECT_EQ(-1, b.x);
    EXPECT_EQ(2, b.y);
    // Sizes are plain differences with nothing added for the last point: 5 - (-1) = 6 wide and 8 -
    // 2 = 6 high.
    EXPECT_EQ(6, b.w);
    EXPECT_EQ(6, b.h);

    const TPolylineD points = {{0, 0}, {4, 0}, {0, 4}, {4, 0}};
    EXPECT_EQ(1, FindPoint(points, TPointD(4, 0)));
    EXPECT_EQ(-1, FindPoint(points, TPointD(4, 1)));

    double distance = -1;
    // Point 3 repeats point 1: the first of the ties wins.
    EXPECT_EQ(1, GetNearestPointIndex(points, 4, 3, distance));
    EXPECT_EQ(3, distance);

    int index = -1;
    // An empty list answers distance 0 and index 0, so index 0 alone does not prove that a point
    // was found.
    EXPECT_EQ(0, GetDistanceToNearestPoint({}, 1, 1, index));
    EXPECT_EQ(0, index);
    EXPECT_EQ(1, GetDistanceToNearestPoint(points, 0, 3, index));
    EXPECT_EQ(2, index);
}

TEST(PointListTest, NearestPointOnPolyline)
{
    const TPolylineD open = {{0, 0}, {10, 0}, {10, 10}};
    int segment = 5;
    double fx = 0;
    double fy = 0;
    // (8, 5) is 5 away from the first edge and 2 from the second, where its foot is (10, 5). The
    // segment number is the index of the edge's start point.
    EXPECT_EQ(2, GetNearestPointOnPolyline(open, false, 8, 5, segment, fx, fy));
    EXPECT_EQ(1, segment);
    EXPECT_EQ(10, fx);
    EXPECT_EQ(5, fy);

    // Closed, the edge back to the start is the nearest.
    EXPECT_NEAR(std::sqrt(0.5), GetNearestPointOnPolyline(open, true, 4, 5, segment, fx, fy), 1e-12);
    // Segment 2 runs from the last point back to point 0 along y = x. (4, 5) projects to (4.5,
    // 4.5), half a unit off on each axis.
    EXPECT_EQ(2, segment);
    EXPECT_NEAR(4.5, fx, 1e-12);
    EXPECT_NEAR(4.5, fy, 1e-12);

    // The foot of (15, 3) falls beyond the end at x = 10, and the end point is not taken instead.
    // Distance 0 is then no hit; segment -1 tells it from a point lying on the line.
    EXPECT_EQ(0, GetNearestPointOnPolyline({{0, 0}, {10, 0}}, false, 15, 3, segment, fx, fy));
    EXPECT_EQ(-1, segment);
    EXPECT_EQ(0, GetNearestPointOnPolyline({{0, 0}}, false, 1, 1, segment, fx, fy));
    EXPECT_EQ(-1, segment);
}

TEST(PointListTest, ThinAndClose)
{
    TPolylineD points = {{0, 0}, {1, 0}, {2, 0}, {5, 0}, {6, 0}};
    // (1, 0) and (2, 0) are closer than 3 to the kept (0, 0) and go; (5, 0) stays. (6, 0) is just
    // 1 further on but stays as the last point.
    ThinPolyline(points, 3);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ((TPolylineD{{0, 0}, {5, 0}, {6, 0}}), points);

    TPolylineD two = {{0, 0}, {0.1, 0}};
    ThinPolyline(two, 3);
    EXPECT_EQ(2u, two.size());

    // Closing appends a copy of the first point, so an empty list has nothing to append and stays
    // empty.
    ClosePolyline(two);
    EXPECT_EQ((TPolylineD{{0, 0}, {0.1, 0}, {0, 0}}), two);
    TPolylineD none;
    ClosePolyline(none);
    EXPECT_TRUE(none.empty());
}

TEST(PointListTest, MapUnitToQuadNeedsExactlyFourPoints)
{
    TPointD p(0.5, 0.5);
    MapUnitToQuad(p, kSquare);
    EXPECT_EQ(TPointD(5, 5), p);

    TPointD corner(1, 1);
    // (1, 1) lands on the third point, which shows that the quad is listed around its outline and
    // not row by row.
    MapUnitToQuad(corner, {{0, 0}, {10, 0}, {12, 8}, {0, 10}});
    EXPECT_EQ(TPointD(12, 8), corner);

    TPointD q(0.5, 0.5);
    MapUnitToQuad(q, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(TPointD(0.5, 0.5), q);
}

TEST(OffsetPolygonEdgesTest, MovesEveryEdgeAwayFromTheMean)
{
    TPolylineD out;
    // The distances are per axis: 2 moves the vertical edges and 3 the horizontal ones. The top
    // edge goes to y = -3 and the right edge to x = 12, and they meet at (12, -3), the new place
    // of (10, 0).
    ASSERT_TRUE(OffsetPolygonEdges(kSquare, out, 2, 3));
    // out[i] is the new position of point i + 1.
    EXPECT_EQ((TPolylineD{{12, -3}, {12, 13}, {-2, 13}, {-2, -3}}), out);

    // Filled beforehand, so that the empty result shows that the call clears old content.
    out = kSquare;
    EXPECT_TRUE(OffsetPolygonEdges({}, out, 2, 2));
    EXPECT_TRUE(out.empty());

    // Two points give two parallel edges.
    EXPECT_FALSE(OffsetPolygonEdges({{0, 0}, {10, 0}}, out, 2, 2));
}

TEST(LineHelpersTest, PointOnLineAtXAndY)
{
    TPointD out;
    // The line rises 2 per unit of x: at x = 2, y is 1 + 2 * 2 = 5, and at y = 7, x is (7 - 1) / 2
    // = 3.
    PointOnLineAtX(TPointD(0, 1), TPointD(4, 9), 2, out);
    EXPECT_EQ(TPointD(2, 5), out);
    PointOnLineAtY(TPointD(0, 1), TPointD(4, 9), 7, out);
    EXPECT_EQ(TPointD(3, 7), out);
}

struct TClipCase {
    const char* name;
    double x0, y0, x1, y1;
    bool ok;
    double ex0, ey0, ex1, ey1;
    // Set when the ends were exchanged so that the major coordinate ascends, as for the line from
    // x = 20 to -5, which comes out as 0 to 10.
    bool swapped;
    // Meaningful after a successful clip. The "both left" line is 4 wide and 9 high but still
    // reports true, because it is rejected with its ends unchanged.
    bool xMajor;
};

TEST(ClipLineToRectTest, ClipsAlongTheMajorAxisOnly)
{
    const TRect rect(0, 0, 10, 10);
    const TClipCase cases[] = {
        {"horizontal", -5, 3, 20, 3, true, 0, 3, 10, 3, false, true},
        {"right to left", 20, 3, -5, 3, true, 0, 3, 10, 3, true, true},
        {"x-major slope", -10, 0, 20, 6, true, 0, 2, 10, 4, false, true},
        {"y-major", 4, -10, 6, 30, true, 4.5, 0, 5, 10, false, false},
        {"bottom to top", 6, 30, 4, -10, true, 4.5, 0, 5, 10, true, false},
        // A tie counts as y-major; the minor coordinate stays unclipped.
        {"diagonal", -5, -5, 15, 15, true, 0, 0, 10, 10, false, false},
        {"both left", -5, 0, -1, 9, false, -5, 0, -1, 9, false, true},
        {"both below", 0, 11, 9, 12, false, 0, 11, 9, 12, false, true},
    };
    for (const TClipCase& c : cases) {
        double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        // Both flags start as the opposite of the expected value, so a call that leaves one
        // unwritten fails.
        bool swapped = !c.swapped;
        bool xMajor = !c.xMajor;
        EXPECT_EQ(c.ok, ClipLineToRect(x0, y0, x1, y1, rect, swapped, xMajor)) << c.name;
        EXPECT_DOUBLE_EQ(c.ex0, x0) << c.name;
        EXPECT_DOUBLE_EQ(c.ey0, y0) << c.name;
        EXPECT_DOUBLE_EQ(c.ex1, x1) << c.name;
        EXPECT_DOUBLE_EQ(c.ey1, y1) << c.name;
        EXPECT_EQ(c.swapped, swapped) << c.name;
        EXPECT_EQ(c.xMajor, xMajor) << c.name;
    }
}

TEST(ClipLineToRectTest, MinorAxisIsNotClipped)
{
    double x0 = -10, y0 = -30, x1 = 110, y1 = 50;
    EXPECT_TRUE(ClipLineToRect(x0, y0, x1, y1, TRect(0, 0, 100, 20)));
    EXPECT_DOUBLE_EQ(0, x0);
    EXPECT_DOUBLE_EQ(100, x1);
    // Both ends stay outside the rows of the rectangle.
    EXPECT_NEAR(-30 + 80.0 / 120 * 10, y0, 1e-9);
    EXPECT_NEAR(50 - 80.0 / 120 * 10, y1, 1e-9);
}

struct TEdgeClipCase {
    const char* name;
    double x0, y0, x1, y1;
    bool ok;
    double ex0, ey0, ex1, ey1;
};

// The far edges are exclusive: a line along y = 10 is rejected while one along y = 0 is accepted.
// A false answer does not promise untouched ends, as "along the left edge" comes back cut to
// 0..10.
TEST(ClipLineToRectEdgesTest, MovesEndsOntoTheEdges)
{
    const TRect rect(0, 0, 10, 10);
    const TEdgeClipCase cases[] = {
        {"on the bottom edge line", 2, 10, 8, 10, false, 2, 10, 8, 10},
        {"on the top edge, inside", 2, 0, 8, 0, true, 2, 0, 8, 0},
        {"horizontal through", -5, 5, 15, 5, true, 0, 5, 10, 5},
        {"vertical through", 3, -4, 3, 40, true, 3, 0, 3, 10},
        {"diagonal through", -5, -5, 15, 15, true, 0, 0, 10, 10},
        {"one end inside", 5, 5, 5, 20, true, 5, 5, 5, 10},
        {"both right", 11, 0, 12, 9, false, 11, 0, 12, 9},
        {"along the left edge", 0, -5, 0, 20, false, 0, 0, 0, 10},
    };
    for (const TEdgeClipCase& c : cases) {
        double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        EXPECT_EQ(c.ok, ClipLineToRectEdges(x0, y0, x1, y1, rect)) << c.name;
        EXPECT_DOUBLE_EQ(c.ex0, x0) << c.name;
        EXPECT_DOUBLE_EQ(c.ey0, y0) << c.name;
        EXPECT_DOUBLE_EQ(c.ex1, x1) << c.name;
        EXPECT_DOUBLE_EQ(c.ey1, y1) << c.name;
    }
}

} // namespace
} // namespace vask
