/*
 * Checks Catmull-Rom interpolation from the single-value formula up to whole smoothed polylines. A
 * segment runs between two middle points and is shaped by a neighbour on either side; past the
 * ends of the list that neighbour is either the clamped end point or an extrapolated one. The
 * smoothing functions sample segment after segment, with a count taken from the length or a given
 * step, and close with the last input point. Most expected values are small enough to work out by
 * hand.
 */
#include "_manga/core/spline.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace vask {
namespace {

using TPoints = std::vector<TPointD>;

// The outer values set only the slopes, half the distance across each middle value: for -4, 0, 2,
// 4 these are (2 + 4) / 2 = 3 and (4 - 0) / 2 = 2. At 0 and 1 the result must equal the middle
// values exactly, whatever the neighbours.
TEST(CatmullRomTest, SegmentRunsFromBToC)
{
    const double neighbours[][2] = {{0, 0}, {-50, 7}, {100, -3}};
    for (const auto& n : neighbours) {
        EXPECT_EQ(2, CatmullRom1D(n[0], 2, 5, n[1], 0));
        EXPECT_EQ(5, CatmullRom1D(n[0], 2, 5, n[1], 1));
    }
    // Evenly spaced values make a straight line.
    EXPECT_DOUBLE_EQ(1.5, CatmullRom1D(0, 1, 2, 3, 0.5));
    // s = 3, e = 2: 0 + 1.5 + (6 - 6 - 2) / 4 + (-4 + 3 + 2) / 8.
    EXPECT_DOUBLE_EQ(1.125, CatmullRom1D(-4, 0, 2, 4, 0.5));

    const TPointD p = CatmullRomPoint({0, 0}, {1, 10}, {2, 20}, {3, 30}, 0.25);
    EXPECT_DOUBLE_EQ(1.25, p.x);
    EXPECT_DOUBLE_EQ(12.5, p.y);
}

TEST(SplineStepsTest, StepCountRule)
{
    // The counts fit four ranges: 1 below 2, then 5 up to 15, int(d / 2) up to 30 and int(d / 5)
    // beyond. The count therefore drops at 30, from 15 to 6 for d = 31.
    const struct {
        double d;
        int steps;
    } cases[] = {{0, 1}, {1.99, 1}, {2, 5}, {15, 5}, {15.5, 7}, {30, 15}, {31, 6}, {100, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(c.steps, GetSplineSteps(c.d)) << c.d;
}

TEST(SplinePointsTest, ClampedPoints)
{
    const TPoints points = {{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(TPointD(0, 0), GetClampedPoint({}, 0));
    EXPECT_EQ(TPointD(1, 2), GetClampedPoint(points, -3));
    EXPECT_EQ(TPointD(3, 4), GetClampedPoint(points, 1));
    EXPECT_EQ(TPointD(5, 6), GetClampedPoint(points, 3));
}

TEST(SplinePointsTest, ExtrapolatedPointsContinueTheCurve)
{
    // The added point lies a quarter of the end segment's length beyond the end: 4 / 4 = 1, so 8
    // becomes 9. An index further out gives the same point.
    const TPoints line = {{0, 0}, {4, 0}, {8, 0}};
    TPointD p = GetExtrapolatedPoint(line, 3);
    EXPECT_NEAR(9, p.x, 1e-12);
    EXPECT_NEAR(0, p.y, 1e-12);
    EXPECT_EQ(p, GetExtrapolatedPoint(line, 10));
    p = GetExtrapolatedPoint(line, -1);
    EXPECT_NEAR(-1, p.x, 1e-12);
    EXPECT_NEAR(0, p.y, 1e-12);

    // A right turn at the middle point turns once more, a quarter step long.
    p = GetExtrapolatedPoint({{0, 0}, {4, 0}, {4, 4}}, 3);
    EXPECT_NEAR(3, p.x, 1e-12);
    EXPECT_NEAR(4, p.y, 1e-12);

    // Two points hold no turn to continue, so the end point itself comes back; an index inside the
    // list gives the stored point.
    EXPECT_EQ(TPointD(4, 0), GetExtrapolatedPoint({{0, 0}, {4, 0}}, 2));
    EXPECT_EQ(TPointD(1, 1), GetExtrapolatedPoint({{0, 0}, {1, 1}, {2, 0}}, 1));
}

TEST(SplinePointsTest, SegmentEvaluation)
{
    const TPoints points = {{0, 0}, {10, 0}, {10, 10}};
    double x = -1;
    double y = -1;
    EXPECT_TRUE(CatmullRomAtClamped(points, 1, 0, x, y));
    EXPECT_EQ(10, x);
    EXPECT_EQ(0, y);
    EXPECT_TRUE(CatmullRomAtExtrapolated(points, 1, 1, x, y));
    EXPECT_EQ(10, x);
    EXPECT_EQ(10, y);
    // The two differ only through the virtual neighbour after the end.
    double cx = 0, cy = 0, ex = 0, ey = 0;
    CatmullRomAtClamped(points, 1, 0.5, cx, cy);
    CatmullRomAtExtrapolated(points, 1, 0.5, ex, ey);
    // At the middle of the segment, a clamped neighbour (10, 10) gives x = 10.625 and an
    // extrapolated one (7.5, 10) gives 10.78125. Both neighbours have the same y, so only x tells
    // them apart.
    EXPECT_NE(cx, ex);
}

TEST(SmoothPolylineTest, TwoPointsGiveAStraightRun)
{
    TPoints out;
    SmoothPolyline({{0, 0}, {10, 0}}, out);
    ASSERT_EQ(6u, out.size()); // 5 samples for a length of 10, then the end
    EXPECT_EQ(TPointD(0, 0), out.front());
    EXPECT_EQ(TPointD(10, 0), out.back());
    for (size_t i = 1; i < out.size(); ++i) {
        EXPECT_EQ(0, out[i].y);
        EXPECT_GT(out[i].x, out[i - 1].x);
    }
}

TEST(SmoothPolylineTest, SampleCountsFollowLengthAndStep)
{
    TPoints out;
    SmoothPolyline({{0, 0}, {42, 0}}, out);
    EXPECT_EQ(8u + 1u, out.size()); // int(42 / 5) samples

    SmoothPolylineStep({{0, 0}, {1, 0}}, out, 0.3);
    EXPECT_EQ(4u + 1u, out.size()); // int(1 / 0.3) + 1 samples

    // Each segment leaves out its end point, which the next one supplies as its start; only the
    // last point is added separately.
    SmoothPolylineStep({{0, 0}, {1, 0}, {2, 0}}, out, 0.3);
    EXPECT_EQ(4u + 4u + 1u, out.size());
}

TEST(SmoothPolylineTest, CoincidingPointsAndShortInputs)
{
    // The old content shows that the output is replaced, not appended to.
    TPoints out = {{9, 9}};
    SmoothPolyline({{5, 5}, {5, 5}, {5, 5}}, out);
    EXPECT_EQ((TPoints{{5, 5}}), out); // no segment adds anything, the last point stays

    SmoothPolyline({{3, 3}}, out);
    EXPECT_TRUE(out.empty());
    out = {{9, 9}};
    SmoothPolyline({}, out);
    EXPECT_TRUE(out.empty());
}

TEST(SmoothPolylineTest, HostileCoordinatesStayBounded)
{
    TPoints out;
    // At one sample per 5 units this length would ask for 2e11 points, and the step of 1e-15 below
    // for 1e15, so the count has to be capped.
    SmoothPolyline({{0, 0}, {1e12, 0}}, out);
    EXPECT_LE(out.size(), 65537u);
    SmoothPolylineStep({{0, 0}, {1, 0}}, out, 1e-15);
    EXPECT_LE(out.size(), 65538u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    SmoothPolyline({{0, 0}, {nan, 0}, {10, 0}}, out);
    EXPECT_EQ(1u, out.size()); // the segments touching NaN add nothing
    SmoothPolylineStep({{0, 0}, {10, 0}}, out, nan);
    EXPECT_EQ(TPointD(10, 0), out.back());
}

} // namespace
} // namespace vask
