/*
 * Checks the piecewise linear value map, the drawing of line segments into tables, and the tone
 * curve with its point editing, tables and distance queries. Curve points live in the range 0 to 1
 * on both axes, while the tables scale them to 0 to 65535 or 0 to 255. Many expected values are
 * exact, so a change in rounding, in clamping or in which indices a segment covers shows up here.
 */
#include "_manga/core/tone_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace vask {
namespace {

using TPoints = std::vector<TPointD>;

// The two pieces have different slopes: 0.2 up to x = 50 and 1.8 from there to 100. A lookup that
// picks the wrong piece therefore gives a visibly wrong value.
CValueMap SliderMap()
{
    CValueMap map;
    map.Add(0, 0);
    map.Add(50, 10);
    map.Add(100, 100);
    return map;
}

TEST(ValueMapTest, EmptyMapPassesValuesThrough)
{
    CValueMap map;
    EXPECT_EQ(7, map.Map(7, 3));
    // With no points the scale is not used, so even 0 is accepted.
    EXPECT_EQ(7, map.Map(7, 0));
    EXPECT_EQ(-2, map.Unmap(-2, 5));
    map = SliderMap();
    map.Clear();
    EXPECT_EQ(42, map.Map(42, 2));
}

TEST(ValueMapTest, MapAndUnmap)
{
    const CValueMap map = SliderMap();
    // The scale stretches the x axis: 150 at scale 2 is looked up as 75, which gives 10 + 25 * 1.8
    // = 55. Inputs outside the points take the value of the nearest end.
    const struct {
        double x;
        int scale;
        double mapped;
    } forward[] = {{75, 1, 55}, {150, 2, 55}, {100, 1, 100}, {1000, 1, 100}, {-5, 1, 0}, {25, 1, 5}, {50, 1, 10}};
    for (const auto& c : forward)
        EXPECT_DOUBLE_EQ(c.mapped, map.Map(c.x, c.scale)) << c.x << " / " << c.scale;

    // The inverse clamps y first and multiplies by the scale last: 200 becomes 100, which maps
    // back to 100 and gives 300 at scale 3.
    const struct {
        double y;
        int scale;
        double unmapped;
    } inverse[] = {{55, 1, 75}, {55, 2, 150}, {100, 1, 100}, {200, 3, 300}, {-1, 3, 0}, {5, 1, 25}};
    for (const auto& c : inverse)
        EXPECT_DOUBLE_EQ(c.unmapped, map.Unmap(c.y, c.scale)) << c.y << " / " << c.scale;
}

TEST(TableRasterTest, SegmentsFillTheirIndicesOnly)
{
    std::vector<double> table(8, 0.0);
    // Whole indices between x = 1.5 and 4.5 are 2, 3 and 4. Index 2 lies 0.5 after the start on a
    // slope of 1, so it gets 2.5.
    RasterizeSegmentToTable({1.5, 2}, {4.5, 5}, table.data(), 8, false);
    EXPECT_EQ((std::vector<double>{0, 0, 2.5, 3.5, 4.5, 0, 0, 0}), table);

    // A segment that runs backwards or leaves the table is dropped whole, not cut: 5 to 8 leaves
    // even the valid entries 5 to 7 at 0.
    RasterizeSegmentToTable({4.5, 5}, {1.5, 2}, table.data(), 8, false); // backwards
    RasterizeSegmentToTable({5, 9}, {8, 9}, table.data(), 8, false);     // past the end
    RasterizeSegmentToTable({-1, 9}, {2, 9}, table.data(), 8, false);    // before the start
    EXPECT_EQ((std::vector<double>{0, 0, 2.5, 3.5, 4.5, 0, 0, 0}), table);

    // In maximum mode entries only rise.
    RasterizePolylineToTable({{2, 3}, {3, 3}, {5, 3}}, table.data(), 8, true);
    // Index 2 rises from 2.5 to 3 and index 5 from 0 to 3, while 3.5 and 4.5 are already higher
    // and stay.
    EXPECT_EQ((std::vector<double>{0, 0, 3, 3.5, 4.5, 3, 0, 0}), table);
    // Without maximum mode the old entry is overwritten, even by a lower value: 3.5 becomes 3.
    RasterizePolylineToTable({{2, 3}, {3, 3}}, table.data(), 8, false);
    EXPECT_EQ(3, table[3]);
}

TEST(ToneCurveTest, NewCurveIsTheIdentity)
{
    CToneCurve curve;
    EXPECT_TRUE(curve.IsIdentity());
    EXPECT_EQ((TPoints{{0, 0}, {1, 1}}), curve.GetSamples());
    // The wrong size and the 9.0 entries show that building replaces whatever the vector held.
    std::vector<double> table(3, 9.0);
    curve.BuildTable65536(table);
    ASSERT_EQ(65536u, table.size());
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(i, table[i]);
    curve.BuildTable256(table);
    ASSERT_EQ(256u, table.size());
    EXPECT_EQ(255, table[255]);
}

TEST(ToneCurveTest, SetPointsClampsOrResets)
{
    CToneCurve curve;
    curve.SetPoints({{-1, 2}, {0.5, 0.5}, {3, -4}});
    EXPECT_FALSE(curve.IsIdentity());
    EXPECT_EQ((TPoints{{0, 1}, {0.5, 0.5}, {1, 0}}), curve.GetPoints());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN coordinate becomes 0, on either axis.
    curve.SetPoints({{nan, 0.5}, {1, nan}});
    EXPECT_EQ((TPoints{{0, 0.5}, {1, 0}}), curve.GetPoints());

    // A single point does not make a curve, so the call falls back to the identity and drops the
    // point.
    curve.SetPoints({{0.3, 0.3}});
    EXPECT_TRUE(curve.IsIdentity());
    EXPECT_EQ((TPoints{{0, 0}, {1, 1}}), curve.GetPoints());
}

TEST(ToneCurveTest, FlatCurveTable)
{
    CToneCurve curve;
    curve.SetPoints({{0.25, 0.5}, {0.75, 0.5}});
    std::vector<double> table;
    curve.BuildTable65536(table);
    ASSERT_EQ(65536u, table.size());
    for (int i = 0; i < 65536; ++i) {
        // The points lie at 0.25 * 65535 = 16383.75 and 0.75 * 65535 = 49151.25, so the curve
        // itself covers indices 16384 to 49151 with 0.5 * 65535 = 32767.5. The flat runs outside
        // it hold the whole number 32767.
        const double expected = (i >= 16384 && i <= 49151) ? 32767.5 : 32767.0;
        ASSERT_EQ(expected, table[i]) << i;
    }

    curve.BuildTable256(table);
    ASSERT_EQ(256u, table.size());
    // The same edges at this size are 63.75 and 191.25, so entries 64 to 191 belong to the curve.
    EXPECT_EQ(127, table[63]);
    EXPECT_EQ(127.5, table[64]);
    EXPECT_EQ(127.5, table[191]);
    EXPECT_EQ(127, table[192]);
}

TEST(ToneCurveTest, InvertedIdentityFalls)
{
    CToneCurve curve;
    curve.Invert();
    EXPECT_FALSE(curve.IsIdentity());
    EXPECT_EQ((TPoints{{0, 1}, {1, 0}}), curve.GetPoints());
    std::vector<double> table;
    curve.BuildTable65536(table);
    EXPECT_EQ(65535, table[0]);
    EXPECT_NEAR(0, table[65535], 1e-6);
    for (int i = 0; i < 65536; i += 97)
        ASSERT_NEAR(65535 - i, table[i], 1e-6) << i;
}

TEST(ToneCurveTest, OvershootIsClamped)
{
    // A steep rise between two flat runs overshoots on both sides.
    CToneCurve curve;
    curve.SetPoints({{0, 0}, {0.4, 0}, {0.45, 1}, {0.5, 1}, {1, 1}});
    std::vector<double> table;
    curve.BuildTable65536(table);
    const auto [low, high] = std::minmax_element(table.begin(), table.end());
    EXPECT_EQ(0, *low);
    EXPECT_EQ(65535, *high);
    // Entries where the curve dips below 0 keep the 0 they started with.
    EXPECT_EQ(0, table[static_cast<int>(0.38 * 65535)]);
    EXPECT_EQ(65535, table[static_cast<int>(0.47 * 65535)]);
}

TEST(ToneCurveTest, EditingPoints)
{
    CToneCurve curve;
    // The last argument is the index the new point takes; the points from there on move up by one.
    EXPECT_TRUE(curve.InsertPoint(0.5, 0.8, 1));
    EXPECT_EQ((TPoints{{0, 0}, {0.5, 0.8}, {1, 1}}), curve.GetPoints());
    EXPECT_TRUE(curve.IsInnerIndex(1));
    EXPECT_FALSE(curve.IsInnerIndex(0));
    EXPECT_FALSE(curve.IsInnerIndex(2));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(curve.SetPoint(nan, 1.5, 1));
    EXPECT_EQ(TPointD(0, 1), curve.GetPoints()[1]);
    EXPECT_TRUE(curve.SetPoint(0.5, 0.5, 1));
    EXPECT_EQ(TPointD(0.5, 0.5), curve.GetPoints()[1]);
    // With three points, index 3 is past the end for changing a point but is the append position
    // for inserting one; 4 is refused for both.
    EXPECT_FALSE(curve.SetPoint(0.5, 0.5, 3));
    EXPECT_FALSE(curve.InsertPoint(0.5, 0.5, 4));
    EXPECT_TRUE(curve.InsertPoint(0.9, 0.9, 3)); // appends
    EXPECT_EQ(TPointD(0.9, 0.9), curve.GetPoints().back());

    EXPECT_FALSE(curve.RemovePoint(-1));
    // Four points are left at this time. Removing the last and then index 1 leaves the two end
    // points of the identity.
    EXPECT_TRUE(curve.RemovePoint(3));
    EXPECT_TRUE(curve.RemovePoint(1));
    EXPECT_TRUE(curve.IsIdentity());

    // Down to nothing: tables still build without reading past the points.
    EXPECT_TRUE(curve.RemovePoint(0));
    EXPECT_TRUE(curve.RemovePoint(0));
    std::vector<double> table;
    curve.BuildTable256(table);
    EXPECT_EQ(256u, table.size());
}

TEST(ToneCurveTest, NearestPointAndNearestOnCurve)
{
    CToneCurve curve;
    curve.SetPoints({{0, 0}, {0.5, 0.7}, {1, 1}});
    int index = -1;
    EXPECT_NEAR(0.1, curve.FindNearestPoint(0.5, 0.6, index), 1e-12);
    EXPECT_EQ(1, index);

    CToneCurve identity;
    int segment = 5;
    // The closest place to (0, 1) on the diagonal is (0.5, 0.5), inside the first segment.
    EXPECT_NEAR(std::sqrt(0.5), identity.FindNearestOnCurve(0, 1, segment), 1e-12);
    EXPECT_EQ(0, segment);
    // The foot of (2, 2) lies beyond the end of the curve, so nothing is found. The distance is 0
    // then, as for a direct hit, and only the index of -1 tells the two apart.
    EXPECT_EQ(0, identity.FindNearestOnCurve(2, 2, segment));
    EXPECT_EQ(-1, segment);

    int sample = -1;
    curve.FindNearestOnCurve(0.5, 0.7, sample);
    // This index counts curve samples, not control points, so the middle point is only known to
    // fall strictly inside the list.
    EXPECT_GT(sample, 0);
    EXPECT_LT(sample, static_cast<int>(curve.GetSamples().size()) - 1);
}

} // namespace
} // namespace vask
