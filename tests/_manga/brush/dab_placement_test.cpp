/*
 * Feeds short strokes with known sample positions to the engine and checks where dabs land, how
 * many there are and what each one records. A fixture begins the stroke and then asks for the dabs
 * of a sample range. Distances are chosen so that the spacing can be worked out by hand: a dab is
 * due once its distance from the previous dab, measured in radii, reaches the interval, and
 * positions are tried in small steps along a segment. Symmetry, scatter and draw counts are
 * checked through the counters that the engine or the brush block keeps.
 */
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_script_host.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vask {
namespace {

// An engine, a brush and a straight stroke through the given x positions at y = 30.
struct TPlacementFixture {
    CBrushEngine engine;
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CDirtyRegion region;

    // Sets the type on both the brush and the engine, since the engine's draw type is a setting of
    // its own. Anti-aliasing and symmetry are not touched here, so a case may set them beforehand.
    // The stroke must have been begun before Place is called.
    void Start(int32_t type, double size, const std::vector<double>& xs)
    {
        brush.SetType(type);
        engine.SetDrawType(type);
        color.m_size = size;
        stroke.Clear();
        stroke.SetBrush(&brush);
        // Straight segments keep the x positions exact; a curve through the samples would change
        // the distances.
        stroke.m_curve = false;
        for (double x : xs)
            stroke.AddSample(TPenSample(x, 30.0, 1.0));
        // ASSERT returns from this helper alone, so a failed start is reported but the calling
        // test goes on.
        ASSERT_TRUE(engine.BeginIfNeeded(stroke, color, 0, stroke.GetCount(), region));
    }

    // The range is given in sample indices: 0 and 1 cover the segment between the first two
    // samples, or the single dab of a one-sample stroke.
    std::vector<TDab> Place(int32_t first, int32_t end)
    {
        std::vector<TDab> list;
        EXPECT_TRUE(engine.PlaceDabs(stroke, color, first, end, list, 0));
        return list;
    }
};

TEST(DabPlacementTest, OneSampleStrokePlacesOneDabUnlessGated)
{
    TPlacementFixture pen;
    pen.Start(kBrushPen, 10.0, {40.0});
    const std::vector<TDab> dabs = pen.Place(0, 1);
    ASSERT_EQ(dabs.size(), 1u);
    EXPECT_DOUBLE_EQ(dabs[0].m_x, 40.0);
    EXPECT_DOUBLE_EQ(dabs[0].m_radius, 5.0);
    EXPECT_EQ(dabs[0].m_first, 1);
    EXPECT_EQ(pen.engine.GetDabList(0).size(), 1u);

    TPlacementFixture bitmap;
    bitmap.Start(kBrushBitmap, 10.0, {40.0});
    // A single sample has no direction to rotate along, so no dab may be placed. The parameter
    // takes effect although it is set after Start, because it is read during placing.
    bitmap.brush.m_params.m_value[1] = 1; // rotates along the stroke
    EXPECT_TRUE(bitmap.Place(0, 1).empty());
}

TEST(DabPlacementTest, ScatterCountsByDistanceAndCarriesTheFraction)
{
    TPlacementFixture scatter;
    scatter.Start(kBrushScatter, 10.0, {0.0, 10.0});
    scatter.brush.m_params.m_value[0] = 20;
    scatter.brush.m_params.m_value[3] = 0;
    // Starting before the first sample never scatters.
    EXPECT_TRUE(scatter.Place(-1, 0).empty());
    // The pen is 10 px from the first sample at radius 5: 24.2 dabs.
    const std::vector<TDab> dabs = scatter.Place(1, 2);
    // The 24 whole dabs are placed and the remaining 0.2 is kept in the brush block. The total of
    // 24.2 also shows that the empty call before it added nothing.
    ASSERT_EQ(dabs.size(), 24u);
    EXPECT_EQ(dabs[23].m_index, 23);
    EXPECT_NEAR(scatter.brush.m_unified.m_blocks[0].m_scatterRemainder, 0.2, 1e-9);
    EXPECT_NEAR(scatter.brush.m_unified.m_blocks[0].m_scatterTotal, 24.2, 1e-9);
}

TEST(DabPlacementTest, RadiusFloorFollowsAntiAliasing)
{
    for (const bool antiAlias : {false, true}) {
        TPlacementFixture f;
        f.color.m_antiAlias = antiAlias ? 1 : 0;
        f.Start(kBrushPen, 0.4, {10.0, 20.0});
        const std::vector<TDab> dabs = f.Place(0, 1);
        ASSERT_FALSE(dabs.empty());
        // Size 0.4 means radius 0.2. That is kept with anti-aliasing on and raised to 0.5 with it
        // off.
        EXPECT_DOUBLE_EQ(dabs[0].m_radius, antiAlias ? 0.2 : 0.5);
        EXPECT_DOUBLE_EQ(dabs[0].m_x, 10.0);
    }
}

TEST(DabPlacementTest, DueExactlyWhereTheMeasuredDistanceReachesTheInterval)
{
    TPlacementFixture pen;
    pen.Start(kBrushPen, 10.0, {0.0});
    ASSERT_EQ(pen.Place(0, 1).size(), 1u); // the block's last dab: (0, 30), radius 5
    const double interval = 0.1;
    // 0.1 times the radius of 5 is 0.5 pixels. The neighbouring doubles on both sides of it test
    // the comparison at its very edge.
    const double reach = interval * 5.0;
    for (const bool scripted : {false, true}) {
        for (double d : {0.0, reach * 0.5, std::nextafter(reach, 0.0), reach, std::nextafter(reach, 1.0), reach * 2.0}) {
            TDab dab;
            dab.Init(&pen.stroke, &pen.color);
            dab.m_x = d;
            dab.m_y = 30.0;
            dab.m_radius = 5.0;
            // MeasureDabDistance writes the distance into the dab it is given, so it works on a
            // copy. That way the later check shows that IsDabDue fills in m_distance itself.
            TDab measured = dab;
            const double ratio = pen.engine.MeasureDabDistance(measured, 0);
            // The expectation comes from the measured ratio and not from d, as rounding could put
            // a neighbour of 0.5 on either side of the interval. A scripted dab is due at any
            // distance, even 0.
            const bool expected = scripted || ratio >= interval;
            EXPECT_EQ(pen.engine.IsDabDue(dab, 0, interval, scripted), expected) << d;
            if (expected) {
                EXPECT_EQ(dab.m_distance, measured.m_distance) << d;
            }
        }
    }
}

TEST(DabPlacementTest, EdgeSamplingFollowsMotionAndSize)
{
    struct TCase {
        double size;
        int32_t samples;
        int32_t stepsX;
        int32_t stepsY;
    };
    // The first dab has not moved; the second moves along x.
    const TCase cases[] = {{300.0, 11, 1, 1}, {300.0, 16, 4, 1}, {100.0, 11, 1, 1}, {100.0, 25, 5, 1}};
    // The table holds two rows per stroke, one for the first dab and one for the second, so k
    // moves by 2 and k + i selects the row.
    for (size_t k = 0; k < 4; k += 2) {
        TPlacementFixture f;
        f.Start(kBrushPen, cases[k].size, {10.0, 110.0});
        const std::vector<TDab> dabs = f.Place(0, 1);
        ASSERT_GE(dabs.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const TCase& c = cases[k + i];
            EXPECT_EQ(dabs[i].m_samples, c.samples) << c.size << " " << i;
            EXPECT_EQ(dabs[i].m_stepsX, c.stepsX) << c.size << " " << i;
            EXPECT_EQ(dabs[i].m_stepsY, c.stepsY) << c.size << " " << i;
        }
    }
}

TEST(DabPlacementTest, StepFollowsRadiusAndSegment)
{
    TPlacementFixture f;
    f.Start(kBrushPen, 10.0, {0.0});
    // The pen samples every 1 px at radius 10 and every 0.8 px at radius 40.
    EXPECT_NEAR(f.engine.ComputeStep(f.brush, 10.0, 100.0, 0.1, false) * 100.0, 1.0, 1e-12);
    // The result is a fraction of the segment, so multiplying by its length of 100 gives pixels.
    EXPECT_NEAR(f.engine.ComputeStep(f.brush, 40.0, 100.0, 0.1, false) * 100.0, 0.8, 1e-12);
    // At most a fifth of a segment; tiny dabs at least 0.1 px.
    EXPECT_DOUBLE_EQ(f.engine.ComputeStep(f.brush, 10.0, 2.0, 0.1, false), 0.2);
    // 0.1 x 0.2 would be 0.02 pixels, which the lower limit raises to 0.1. In the line above, 1
    // pixel on a length of 2 would be 0.5 and is cut to 0.2.
    EXPECT_NEAR(f.engine.ComputeStep(f.brush, 0.2, 100.0, 0.1, false) * 100.0, 0.1, 1e-12);
    // The brush keeps its pen type throughout; the engine's draw type selects the rule.
    f.engine.SetDrawType(kBrushDot);
    EXPECT_DOUBLE_EQ(f.engine.ComputeStep(f.brush, 10.0, 1.0, 0.1, false), 0.005);
    // A script's own interval sets the step of the script brush alone.
    SetScriptInterval(0.3);
    f.engine.SetDrawType(kBrushPen);
    EXPECT_NEAR(f.engine.ComputeStep(f.brush, 10.0, 100.0, 0.1, false) * 100.0, 1.0, 1e-12);
    f.engine.SetDrawType(kBrushProgram);
    EXPECT_EQ(f.engine.ComputeStep(f.brush, 10.0, 100.0, 0.1, false), 0.3 / 100.0);
    // The script interval is global, so it is set back to 0 for the tests that follow.
    SetScriptInterval(0.0);
}

TEST(DabPlacementTest, PenPlacesAtTheIntervalAlongTheStroke)
{
    struct TCase {
        double size;
        double interval; // 0.1 x the mean radius
        double step;     // pixels between tested positions
    };
    const TCase cases[] = {{20.0, 1.0, 1.0}, {80.0, 4.0, 0.8}};
    for (const TCase& c : cases) {
        TPlacementFixture f;
        f.Start(kBrushPen, c.size, {0.0, 100.0});
        const std::vector<TDab> dabs = f.Place(0, 1);
        ASSERT_GT(dabs.size(), 10u) << c.size;
        EXPECT_EQ(dabs[0].m_x, 0.0);
        for (size_t i = 1; i < dabs.size(); ++i) {
            const double gap = dabs[i].m_x - dabs[i - 1].m_x;
            EXPECT_GE(gap, c.interval - 1e-9) << c.size << " " << i;
            // Positions are tried one step apart, so a dab lands on the first one at or past the
            // interval and overshoots by less than a step. For size 80 the gaps lie between 4.0
            // and 4.8 pixels.
            EXPECT_LT(gap, c.interval + c.step) << c.size << " " << i;
            EXPECT_DOUBLE_EQ(dabs[i].m_prevX, dabs[i - 1].m_x);
            EXPECT_DOUBLE_EQ(dabs[i].m_distance, gap);
            EXPECT_EQ(dabs[i].m_index, static_cast<int32_t>(i));
        }
    }
}

TEST(DabPlacementTest, SegmentOfEndlessLengthIsSkipped)
{
    TPlacementFixture f;
    // The difference of 3.4e308 is larger than a double can hold, so the length becomes infinite.
    // PlaceDabs still reports success, but places no dab, not even at the first sample.
    f.Start(kBrushPen, 10.0, {-1.7e308, 1.7e308});
    EXPECT_TRUE(f.Place(0, 1).empty());
}

TEST(DabPlacementTest, MirrorCopiesCountSeparately)
{
    TPlacementFixture f;
    CSymmetryRuler ruler;
    ruler.m_mode = kSymmetryMirror;
    ruler.m_axis = 0;
    f.engine.SetSymmetry(ruler);
    f.Start(kBrushPen, 10.0, {40.0});
    const std::vector<TDab> dabs = f.Place(0, 1);
    ASSERT_EQ(dabs.size(), 2u);
    EXPECT_EQ(dabs[0].m_copyIndex, 0);
    EXPECT_EQ(dabs[0].m_mirror, 0);
    EXPECT_EQ(dabs[1].m_copyIndex, 1);
    EXPECT_EQ(dabs[1].m_mirror, 1);
    // Numbering runs per copy, so the mirrored dab is number 0 of its own copy and not number 1 of
    // the list.
    EXPECT_EQ(dabs[1].m_index, 0);
    EXPECT_EQ(dabs[1].m_copyCount, 2);
    EXPECT_EQ(f.engine.GetDabCounters(0), (std::vector<int32_t>{1, 1}));
}

TEST(DabPlacementTest, TipDrawCountStopsTheBlock)
{
    TPlacementFixture f;
    f.brush.SetType(kBrushUnified);
    TUnifiedTip& block = f.brush.m_unified.m_blocks[0];
    block.m_tips.resize(2);
    block.m_tipDrawCount = 3;
    CSymmetryRuler ruler;
    ruler.m_mode = kSymmetryMirror;
    f.engine.SetSymmetry(ruler);
    f.Start(kBrushUnified, 10.0, {0.0, 100.0, 200.0});
    const std::vector<TDab> dabs = f.Place(0, 2);
    // Two tips drawn three times each allow 6 dabs per copy, and the mirror doubles that to 12.
    // The limit counts per copy; a shared count would stop at 6 in total.
    ASSERT_EQ(dabs.size(), 12u);
    EXPECT_EQ(f.engine.GetDabCounters(0), (std::vector<int32_t>{6, 6}));
}

} // namespace
} // namespace vask
