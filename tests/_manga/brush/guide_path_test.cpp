/*
 * Checks how the engine turns a snap ruler into a list of guide points and then moves pen samples
 * onto them. BuildGuidePath comes first: it makes the points, shifted by the layer's origin, and
 * sets the guide index to -1. The first MapToGuide call, given the same sample twice, puts the
 * index on a nearby point; later calls walk on from there and return one sample for each point
 * passed. Path and index live in the engine, so a walk depends on the calls made before it.
 */
#include "_manga/brush/brush_engine.h"
#include "_manga/ruler/snap_ruler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vask {
namespace {

CSnapRuler CircleRuler(int32_t cx, int32_t cy)
{
    CSnapRuler ruler;
    ruler.m_kind = kSnapCircle;
    ruler.m_centerX = cx;
    ruler.m_centerY = cy;
    return ruler;
}

CSnapRuler PathRuler(const std::vector<TPointD>& points)
{
    CSnapRuler ruler;
    ruler.m_kind = kSnapPath;
    ruler.m_pathPoints = points;
    return ruler;
}

// Speed is set to the pressure, so one expected number checks that both are spread alike.
TPenSample Sample(double x, double y, double pressure)
{
    TPenSample sample(x, y, pressure);
    sample.m_speed = pressure;
    return sample;
}

TEST(GuidePathTest, CirclePointCounts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The circle gets int(4 pi r) points, about half a pixel apart: radius 100 gives int(1256.6) =
    // 1256. The huge radius is held at 1048576 points, and NaN ends up with the 10 points of
    // radius 0.
    struct TCase {
        double x;
        size_t count;
    };
    // First points right of the centre (300, 200) of a layer at (128, 128).
    const TCase cases[] = {
        {172.0, 10},         // the centre itself: radius 0
        {172.05, 10},        // int(0.05 x 4 pi) = 0
        {172.5, 70},         // int(6.28) = 6 becomes 6 x 10 + 10
        {272.0, 1256},       // radius 100
        {172.0 + 1e9, 1048576},
        {nan, 10},
    };
    const CSnapRuler ruler = CircleRuler(300, 200);
    CBrushEngine engine;
    for (const TCase& c : cases) {
        // In work-area coordinates the centre is (300 - 128, 200 - 128) = (172, 72). The y passed
        // is the centre's own, so the radius is just x - 172.
        engine.BuildGuidePath(&ruler, c.x, 72.0, 128, 128);
        const std::vector<TPointD>& path = engine.GetGuidePath();
        ASSERT_EQ(path.size(), c.count) << c.x;
        EXPECT_EQ(engine.GetGuideIndex(), -1);
        // Written as a negated comparison so that NaN, which compares false with everything,
        // enters the branch too. 172.05 also has 10 points but goes on to the checks with its
        // radius of 0.05.
        if (c.count == 10 && !(c.x > 172.01)) {
            EXPECT_EQ(path[3], TPointD(172.0, 72.0)); // radius 0 (also for a radius that is not finite)
            continue;
        }
        const double r = c.x - 172.0;
        EXPECT_DOUBLE_EQ(path[0].x, 172.0 + r);
        EXPECT_DOUBLE_EQ(path[0].y, 72.0);
        // Points are evenly spaced by angle, the second lying one step towards positive y. The
        // tolerance grows with the radius: 0.0001 at radius 100.
        const double a = 2.0 * 3.141592653589793 / c.count;
        EXPECT_NEAR(path[1].x, 172.0 + r * std::cos(a), 1e-6 * r);
        EXPECT_NEAR(path[1].y, 72.0 + r * std::sin(a), 1e-6 * r);
    }
}

TEST(GuidePathTest, CurveAndPathGuidesInWorkAreaCoordinates)
{
    CBrushEngine engine;
    CSnapRuler ruler = PathRuler({{130, 140}, {150, 160}});
    engine.BuildGuidePath(&ruler, 0, 0, 128, 128);
    EXPECT_EQ(engine.GetGuidePath(), (std::vector<TPointD>{{2, 12}, {22, 32}}));

    ruler.m_kind = kSnapCurve;
    // The path points are still set in the ruler, so a result starting at (0, 0) shows that the
    // kind selects which list is used.
    ruler.m_curvePoints = {{128, 128}, {138, 128}};
    engine.BuildGuidePath(&ruler, 0, 0, 128, 128);
    const std::vector<TPointD>& curve = engine.GetGuidePath();
    ASSERT_GE(curve.size(), 20u); // step 0.5 along 10 pixels
    EXPECT_EQ(curve.front(), TPointD(0, 0));
    // The tolerance lets the curve end one half-pixel step short, at 9.5.
    EXPECT_NEAR(curve.back().x, 10.0, 0.6);

    // One point makes no curve, and the points of the previous build must not remain.
    ruler.m_curvePoints = {{128, 128}};
    engine.BuildGuidePath(&ruler, 0, 0, 128, 128);
    EXPECT_TRUE(engine.GetGuidePath().empty());

    ruler.m_kind = 1; // parallel lines: no guide
    engine.BuildGuidePath(&ruler, 0, 0, 0, 0);
    EXPECT_TRUE(engine.GetGuidePath().empty());
}

TEST(GuidePathTest, OtherRulersPassSamplesThrough)
{
    CBrushEngine engine;
    CSnapRuler ruler;
    ruler.m_kind = 1;
    const TPenSample sample = Sample(3.5, 4.5, 0.7);
    // The casts give both entries one type, which the braced list needs. The previous sample
    // passed below differs in position and pressure, so an unchanged result shows that nothing of
    // it is mixed in.
    for (const CSnapRuler* r : {static_cast<const CSnapRuler*>(nullptr), static_cast<const CSnapRuler*>(&ruler)}) {
        engine.BuildGuidePath(r, 0, 0, 0, 0);
        const std::vector<TPenSample> out = engine.MapToGuide(r, sample, Sample(0, 0, 0.1));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].m_x, 3.5);
        EXPECT_EQ(out[0].m_y, 4.5);
        EXPECT_EQ(out[0].m_state.m_pressure, 0.7);
    }
}

TEST(GuidePathTest, WalkSpreadsThePenValuesFromThePreviousSample)
{
    std::vector<TPointD> line;
    for (int i = 0; i <= 10; ++i)
        line.emplace_back(i, 0);
    const CSnapRuler ruler = PathRuler(line);
    CBrushEngine engine;
    engine.BuildGuidePath(&ruler, 0, 0, 0, 0);
    const TPenSample start = Sample(0.2, 1.0, 0.0);
    ASSERT_EQ(engine.MapToGuide(&ruler, start, start).size(), 1u);
    EXPECT_EQ(engine.GetGuideIndex(), 0);

    // The nearest point is now index 3, so the walk from 0 returns points 1, 2 and 3. Their
    // pressures are 0, 0.3 and 0.6: the spread starts at the previous sample's value and stops one
    // step before the new 0.9.
    const std::vector<TPenSample> out = engine.MapToGuide(&ruler, Sample(3.0, 0.4, 0.9), start);
    ASSERT_EQ(out.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(out[k].m_x, 1.0 + k);
        EXPECT_EQ(out[k].m_y, 0.0);
        EXPECT_NEAR(out[k].m_state.m_pressure, 0.9 * k / 3.0, 1e-12);
        EXPECT_NEAR(out[k].m_speed, 0.9 * k / 3.0, 1e-12);
    }
    EXPECT_EQ(engine.GetGuideIndex(), 3);
}

TEST(GuidePathTest, ClosedGuidesWrapAndOpenOnesStopAtTheirEnds)
{
    // A square whose last point lies 0.5 (closed) or 2 (open) below the first.
    for (const double gap : {0.5, 2.0}) {
        const CSnapRuler ruler = PathRuler({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, gap}});
        CBrushEngine engine;
        engine.BuildGuidePath(&ruler, 0, 0, 0, 0);
        const TPenSample start = Sample(0, 0, 1.0);
        engine.MapToGuide(&ruler, start, start);
        // From (0, 5) the closed guide's last point is 4.5 away and the first 5, so the walk steps
        // back over the seam to index 4. With the open guide the last point is nearer still, at 3,
        // but lies beyond the end, so the index stays at 0.
        const std::vector<TPenSample> out = engine.MapToGuide(&ruler, Sample(0, 5, 1.0), start);
        ASSERT_EQ(out.size(), 1u) << gap;
        EXPECT_EQ(out[0].m_y, gap < 1.0 ? gap : 0.0) << gap;
        EXPECT_EQ(engine.GetGuideIndex(), gap < 1.0 ? 4 : 0) << gap;
    }
}

TEST(GuidePathTest, JumpAcrossTheCircleFollowsTheArc)
{
    const CSnapRuler ruler = CircleRuler(0, 0);
    CBrushEngine engine;
    engine.BuildGuidePath(&ruler, 20, 0, 0, 0);
    const TPenSample start = Sample(20, 0, 1.0);
    engine.MapToGuide(&ruler, start, start);
    // Radius 20 gives 251 points, so the quarter turn ends at point 63, about 0.125 from the axis;
    // hence the tolerance of 0.2 on x. The pen is 25 from the centre, yet the samples keep the
    // guide's radius.
    const std::vector<TPenSample> out = engine.MapToGuide(&ruler, Sample(0, 25, 1.0), start);
    ASSERT_GT(out.size(), 10u);
    for (const TPenSample& s : out)
        EXPECT_NEAR(std::hypot(s.m_x, s.m_y), 20.0, 1e-9);
    EXPECT_NEAR(out.back().m_x, 0.0, 0.2);
    EXPECT_NEAR(out.back().m_y, 20.0, 1e-3);
}

} // namespace
} // namespace vask
