/*
 * Compares the outlines built by CPolygon and its companion functions with coordinates worked out
 * by hand. The comparison goes point by point, so the starting point and the direction count as
 * much as the shape. Exact comparison serves where the arithmetic leaves no rounding, and
 * ExpectNear where rotations or normals do. Some point lists are filled beforehand to show whether
 * a builder replaces or extends what it is given.
 */
#include "_manga/core/polygon.h"

#include <cmath>

#include <gtest/gtest.h>

#include "_manga/core/maths.h"

namespace vask {
namespace {

using TPoints = std::vector<TPointD>;

void ExpectNear(const TPoints& expected, const TPoints& actual)
{
    // Leaves this helper when the sizes differ, so the loop cannot index past the shorter list.
    // The calling test goes on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, actual[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 1e-9) << "point " << i;
    }
}

TEST(PolygonBuilderTest, NewPolygonIsEmpty)
{
    CPolygon polygon;
    EXPECT_TRUE(polygon.m_points.empty());
    EXPECT_TRUE(polygon.m_bounds.IsEmpty());
}

TEST(PolygonBuilderTest, RectanglesAndRotation)
{
    CPolygon polygon;
    // The first two arguments are the centre: 5 - 10 / 2 = 0 and 5 - 20 / 2 = -5 give the first
    // corner.
    polygon.SetRect(5, 5, 10, 20, 0);
    EXPECT_EQ((TPoints{{0, -5}, {10, -5}, {10, 15}, {0, 15}}), polygon.m_points);
    // A quarter turn maps (x, y) to (-y, x), so the first corner (-5, -10) becomes (10, -5).
    polygon.SetRect(0, 0, 10, 20, kPi / 2);
    ExpectNear({{10, -5}, {10, 5}, {-10, 5}, {-10, -5}}, polygon.m_points);

    TPoints points;
    SetRectWithMidpoints(points, 0, 0, 4, 2, 0);
    EXPECT_EQ((TPoints{{-2, -1}, {0, -1}, {2, -1}, {2, 0}, {2, 1}, {0, 1}, {-2, 1}, {-2, 0}}), points);

    points = {{2, 1}};
    RotatePoints(points, 1, 1, kPi);
    ExpectNear({{0, 1}}, points);
}

TEST(PolygonBuilderTest, EllipseAndCirclePointCounts)
{
    const struct {
        // The count grows with the circumference, about one point per 8 units: 1000 * pi / 8 gives
        // 392. Sizes 10 and 2000 meet the limits of 32 and 512, and a negative size gets the
        // minimum.
        double size;
        size_t points;
    } cases[] = {{10, 32}, {1000, 392}, {2000, 512}, {-4, 32}};
    CPolygon polygon;
    TPoints circle;
    for (const auto& c : cases) {
        polygon.SetEllipse(0, 0, c.size, c.size, 0);
        EXPECT_EQ(c.points, polygon.m_points.size()) << c.size;
        SetCircle(circle, 0, 0, c.size / 2);
        EXPECT_EQ(c.points, circle.size()) << c.size;
    }
    polygon.SetEllipse(10, 20, 8, 4, kPi / 2);
    ExpectNear({{10, 24}}, {polygon.m_points[0]}); // the x half-axis turned downwards
    SetCircle(circle, 10, 0, 3);
    EXPECT_EQ(TPointD(13, 0), circle[0]);
}

TEST(PolygonBuilderTest, Superellipse)
{
    CPolygon polygon;
    polygon.SetSuperellipse(0, 0, 20, 10, 2, 0);
    // With 512 points, index 128 is a quarter of the way round and index 64 an eighth.
    ASSERT_EQ(512u, polygon.m_points.size());
    ExpectNear({{10, 0}}, {polygon.m_points[0]});
    ExpectNear({{0, 5}}, {polygon.m_points[128]});
    // Exponent 2 is the ellipse.
    const TPointD p = polygon.m_points[64];
    EXPECT_NEAR(1, (p.x / 10) * (p.x / 10) + (p.y / 5) * (p.y / 5), 1e-12);

    // A large exponent pushes the diagonal point towards the corner.
    polygon.SetSuperellipse(0, 0, 20, 10, 40, 0);
    EXPECT_GT(polygon.m_points[64].x, 9);
    EXPECT_GT(polygon.m_points[64].y, 4.5);
}

TEST(PolygonBuilderTest, RegularPolygonAndStar)
{
    TPoints points = {{7, 7}};
    // Two corners make no polygon, so nothing is added and the point already there stays.
    AppendRegularPolygon(points, 0, 0, 2, 10, 0);
    EXPECT_EQ(1u, points.size());
    AppendRegularPolygon(points, 5, 5, 4, 10, 0);
    ExpectNear({{7, 7}, {5, -5}, {15, 5}, {5, 15}, {-5, 5}}, points);
    points.clear();
    AppendRegularPolygon(points, 0, 0, 4, 10, kPi / 2);
    ExpectNear({{10, 0}}, {points[0]});

    // Unlike AppendRegularPolygon, SetStar replaces the list, so zero tips leave it empty. Two
    // tips give four points, alternating between radius 10 and 10 * 0.5.
    SetStar(points, 0, 0, 10, 0.5, 0);
    EXPECT_TRUE(points.empty());
    SetStar(points, 0, 0, 10, 0.5, 2);
    ExpectNear({{0, -10}, {5, 0}, {0, 10}, {-5, 0}}, points);
}

TEST(PolygonBuilderTest, RoundedRectangle)
{
    TPoints points;
    RoundRectOutline(points, 50, 50, 100, 100, 1);
    // Each corner takes its 16 steps plus one point, 17 in all. The list opens with the end of the
    // last arc, so the first corner fills indices 1 to 17 and the others end at 34, 51 and,
    // wrapping round, 0.
    ASSERT_EQ(68u, points.size()); // 16 steps per corner at least
    EXPECT_EQ(TPointD(50, 0), points[0]);
    EXPECT_EQ(TPointD(50, 0), points[1]);
    EXPECT_EQ(TPointD(100, 50), points[17]);
    EXPECT_EQ(TPointD(50, 100), points[34]);
    EXPECT_EQ(TPointD(0, 50), points[51]);

    RoundRectOutline(points, 0, 0, 2000, 1000, 0.5);
    // r = 250: int(250 * 2 pi / 32) = 49 steps per corner.
    EXPECT_EQ(8u + 4u * 48u, points.size());

    // Ratio 0 repeats the corner points.
    RoundRectOutline(points, 0, 0, 10, 6, 0);
    ASSERT_EQ(68u, points.size());
    EXPECT_EQ(TPointD(-5, -3), points[0]);
    EXPECT_EQ(TPointD(5, -3), points[1]);
    EXPECT_EQ(TPointD(5, -3), points[2]);
    EXPECT_EQ(TPointD(5, -3), points[17]);

    CPolygon polygon;
    polygon.SetRoundRect(0, 0, 10, 6, kPi, 0);
    ExpectNear({{5, 3}, {-5, 3}}, {polygon.m_points[0], polygon.m_points[1]});
}

TEST(PolygonBuilderTest, StrokeSegments)
{
    CPolygon polygon;
    polygon.SetLineQuad(0, 0, 2, 10, 0, 1);
    // The values 2 and 1 are half widths at the two ends, so the quad narrows from 4 to 2.
    EXPECT_EQ((TPoints{{0, 2}, {0, -2}, {10, -1}, {10, 1}}), polygon.m_points);

    TPoints points;
    SetCappedLineQuad(points, 0, 0, 2, 10, 0, 1);
    // Each end is moved outwards by its own half width, from 0 to -2 and from 10 to 11.
    EXPECT_EQ((TPoints{{-2, 2}, {-2, -2}, {11, -1}, {11, 1}}), points);

    polygon.SetWedge(0, 0, 0, 10, 3);
    EXPECT_EQ((TPoints{{-3, 0}, {3, 0}, {0, 10}}), polygon.m_points);

    SetDiamond(points, 0, 0, 10, 0, 2, 0.25);
    EXPECT_EQ((TPoints{{0, 0}, {2.5, 2}, {10, 0}, {2.5, -2}}), points);

    // A zero-length segment has no normal: its side points collapse.
    polygon.SetLineQuad(3, 3, 2, 3, 3, 2);
    EXPECT_EQ((TPoints{{3, 3}, {3, 3}, {3, 3}, {3, 3}}), polygon.m_points);
}

TEST(PolygonBuilderTest, SpindleWindowStaysInside)
{
    const struct {
        double f, g, v, w;
    } cases[] = {{0.5, 0.4, 0.3, 0.7}, {0.1, 0.4, 0, 0.4}, {0.9, 0.4, 0.6, 1},
                 // Longer than the segment: the window ends at P1 and starts before P0.
                 {0.5, 1.5, -0.5, 1}};
    TPoints points;
    for (const auto& c : cases) {
        SetSpindle(points, 0, 0, 10, 0, 1, c.f, c.g);
        ExpectNear({{0, 0}, {10 * c.v, 1}, {10 * c.w, 1}, {10, 0}, {10 * c.w, -1}, {10 * c.v, -1}}, points);
    }
}

TEST(ThickLineTest, OpenPolyline)
{
    CPolygon polygon;
    polygon.SetThickLine({{0, 0}, {10, 0}}, 4);
    // Width 4 puts 2 on either side. The outline runs forwards along one side and back along the
    // other.
    EXPECT_EQ((TPoints{{0, 2}, {10, 2}, {10, -2}, {0, -2}}), polygon.m_points);

    // Collinear: the middle point falls back to the previous edge's normal.
    polygon.SetThickLine({{0, 0}, {5, 0}, {10, 0}}, 4);
    EXPECT_EQ((TPoints{{0, 2}, {5, 2}, {10, 2}, {10, -2}, {5, -2}, {0, -2}}), polygon.m_points);

    // A right-angle bend meets at the mitre point.
    polygon.SetThickLine({{0, 0}, {10, 0}, {10, 10}}, 2);
    // Both offset edges meet at one point per side: (9, 1) inside the bend and (11, -1) outside.
    ExpectNear({{0, 1}, {9, 1}, {9, 10}, {11, 10}, {11, -1}, {0, -1}}, polygon.m_points);

    polygon.SetThickLine({{1, 1}}, 4);
    EXPECT_TRUE(polygon.m_points.empty());
}

TEST(ThickLineTest, ClosedOutline)
{
    TPoints points = {{9, 9}};
    // The last point repeats the first, so only two distinct points remain, too few for a closed
    // outline. The old content is cleared all the same.
    GetClosedThickLineOutline(points, {{0, 0}, {10, 0}, {0, 0}}, 2);
    EXPECT_TRUE(points.empty());

    GetClosedThickLineOutline(points, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2);
    // The band is a single list: the inner loop, closed by its first point, then the outer loop in
    // the opposite direction, also closed.
    ExpectNear({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}, {-1, -1}, {-1, 11}, {11, 11}, {11, -1}, {-1, -1}}, points);
}

TEST(OffsetOutlinesTest, TwoSidedBand)
{
    TPoints inner;
    TPoints outer;
    // Here the input does not repeat its first point. Both results keep its order, so index i
    // belongs to the same corner in all three lists.
    GetOffsetOutlines(inner, outer, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, false);
    ExpectNear({{1, 1}, {9, 1}, {9, 9}, {1, 9}}, inner);
    ExpectNear({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, outer);

    GetOffsetOutlines(inner, outer, {}, 2, false);
    EXPECT_TRUE(inner.empty());
    EXPECT_TRUE(outer.empty());
}

TEST(OffsetOutlinesTest, OneSidedMovesInwardsForEitherWinding)
{
    const TPoints clockwise = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const TPoints counter = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    TPoints moved;
    TPoints same;
    // The whole width of 2 goes inwards instead of 1 to each side, and the second list is the
    // input unchanged. Reversing the winding must not turn the offset outwards.
    GetOffsetOutlines(moved, same, clockwise, 2, true);
    ExpectNear({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, moved);
    EXPECT_EQ(clockwise, same);

    GetOffsetOutlines(moved, same, counter, 2, true);
    ExpectNear({{2, 8}, {8, 8}, {8, 2}, {2, 2}}, moved);
    EXPECT_EQ(counter, same);
}

} // namespace
} // namespace vask
