/*
 * Checks how the snap ruler moves points to the grid, reports its kind and drag state, edits its
 * curve and passes through its saved record. Grid snapping works out a step in pixels from the
 * grid's unit, the canvas size, the resolution and the zoom, then rounds the snapped position to a
 * whole pixel. Curve edits keep a second copy of the points and handle flag, which RevertCurve
 * brings back. TSavedSnap uses its own kind numbers, so a round trip has to translate them both
 * ways.
 */
#include "_manga/ruler/snap_ruler.h"

#include "_manga/ruler/saved_snap.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

struct TSnapCase {
    double in;
    double out;
};

// The same input goes in for x and y, but x alone is compared, so the cases suit grids with equal
// steps on both axes.
void SnapX(const CSnapRuler& ruler, const CGridSettings& grid, const TSnapCase& c, int32_t w, int32_t h, int32_t dpi,
           double zoom = 1.0)
{
    double x = 0.0;
    double y = 0.0;
    ruler.SnapPoint(&grid, zoom, w, h, dpi, c.in, c.in, x, y);
    EXPECT_EQ(c.out, x) << c.in;
}

TEST(SnapRulerTest, SnapPointRoundsUnlessGridSnapIsOnWithTheGridShown)
{
    CSnapRuler ruler;
    CGridSettings grid;
    grid.SetPixelGrid(100, 100);
    // Four subdivisions of a 100 pixel cell give the step of 25 used below.
    grid.SetSubdivisions(4);
    double x = 0.0;
    double y = 0.0;
    // Without grid snap a point goes to the nearest whole pixel, and the half in 10.5 goes up to
    // 11.
    ruler.SnapPoint(&grid, 1.0, 1000, 800, 350, 10.5, 3.49, x, y);
    EXPECT_EQ(11.0, x);
    EXPECT_EQ(3.0, y);
    ruler.SetGridSnap(1);
    // Hiding the grid stops the snapping although the snap setting stays on.
    grid.SetGridVisible(false);
    ruler.SnapPoint(&grid, 1.0, 1000, 800, 350, 10.5, 3.49, x, y);
    EXPECT_EQ(11.0, x);
    grid.SetGridVisible(true);
    EXPECT_FALSE(ruler.IsGridSnapOff());
    // Step 25: to the nearer grid line, ties down.
    for (const TSnapCase& c : {TSnapCase{37.4, 25}, TSnapCase{37.6, 50}, TSnapCase{12.5, 0}, TSnapCase{12.6, 25}})
        SnapX(ruler, grid, c, 1000, 800, 350);
}

TEST(SnapRulerTest, GridStepsOfEveryUnit)
{
    CSnapRuler ruler;
    ruler.SetGridSnap(1);
    CGridSettings grid;
    grid.SetDivisionGrid(2, 2);
    double x = 0.0;
    double y = 0.0;
    // Two divisions of 1000 x 800 give steps of 500 and 400. 260 and 210 lie past the halfway
    // marks 250 and 200 and go up, while 240 and 190 go back to 0.
    ruler.SnapPoint(&grid, 1.0, 1000, 800, 72, 260.0, 210.0, x, y);
    EXPECT_EQ(500.0, x);
    EXPECT_EQ(400.0, y);
    ruler.SnapPoint(&grid, 1.0, 1000, 800, 72, 240.0, 190.0, x, y);
    EXPECT_EQ(0.0, x);
    EXPECT_EQ(0.0, y);
    // 1 x 1 cm: at 350 dpi a centimetre covers 137.8 pixels, so the step is a
    // millimetre (13.78) already at zoom 1; at 72 dpi it stays 28.35 at zoom
    // 1 and becomes 2.835 at zoom 4.
    grid.SetCmGrid(1.0, 1.0);
    SnapX(ruler, grid, {20.0, 14.0}, 1000, 800, 350);
    SnapX(ruler, grid, {20.0, 28.0}, 1000, 800, 72);
    SnapX(ruler, grid, {20.0, 20.0}, 1000, 800, 72, 4.0);
    grid.SetMmGrid(10.0, 10.0);
    SnapX(ruler, grid, {20.0, 28.0}, 1000, 800, 72);
    // A step below a thousandth of a pixel keeps the rounded point.
    SnapX(ruler, grid, {20.4, 20.0}, 1000, 800, 0);
}

TEST(SnapRulerTest, KindsAndFlags)
{
    CSnapRuler ruler;
    EXPECT_TRUE(ruler.IsOff());
    // This is a quarter of pi, or 45 degrees.
    EXPECT_DOUBLE_EQ(0.7853981633974483, ruler.m_parallelAngle);
    EXPECT_EQ(-1, ruler.m_target3D[4]);
    // Both tables are indexed by the kind number, 0 to 9, so a change in the numbering has to be
    // carried into them.
    const bool straight[10] = {false, true, true, false, false, false, false, true, true, true};
    const bool settings[10] = {false, true, false, true, true, true, true, true, false, true};
    for (int32_t kind = 0; kind < 10; ++kind) {
        ruler.SetKind(kind);
        EXPECT_EQ(straight[kind], ruler.IsStraightKind()) << kind;
        EXPECT_EQ(settings[kind], ruler.HasSettings()) << kind;
        EXPECT_EQ(kind == 5 || kind == 6, ruler.IsCurvedKind()) << kind;
    }
    EXPECT_FALSE(ruler.IsDragging());
    // Pointers to members let one loop raise each flag alone. Clearing it again matters, because a
    // flag left set would hide a later one that IsDragging ignores.
    uint8_t CSnapRuler::*const drags[] = {&CSnapRuler::m_movingCurve, &CSnapRuler::m_pointDragging,
                                          &CSnapRuler::m_rotating,    &CSnapRuler::m_scalingX,
                                          &CSnapRuler::m_scalingY,    &CSnapRuler::m_scalingBoth};
    for (uint8_t CSnapRuler::*flag : drags) {
        ruler.*flag = 1;
        EXPECT_TRUE(ruler.IsDragging());
        ruler.*flag = 0;
    }
    // Moving a single point is kept apart from dragging, so this flag does not make IsDragging
    // true.
    ruler.m_movingPoint = 1;
    EXPECT_FALSE(ruler.IsDragging());
    ruler.m_movedPoint = 3;
    ruler.EndPointDrag();
    EXPECT_EQ(0, ruler.m_movingPoint);
    EXPECT_EQ(-1, ruler.m_movedPoint);
}

TEST(SnapRulerTest, CurveEditing)
{
    CSnapRuler ruler;
    ruler.MakeEllipse(100.0, 50.0, 20.0, 10.0);
    // 64 steps plus a closing point that repeats the first exactly. The walk starts at (100, 60),
    // one vertical radius from the centre, and index 16 is a quarter turn on, at x = 120.
    ASSERT_EQ(65u, ruler.m_curvePoints.size());
    EXPECT_EQ(ruler.m_curvePoints.front().x, ruler.m_curvePoints.back().x);
    EXPECT_EQ(ruler.m_curvePoints.front().y, ruler.m_curvePoints.back().y);
    EXPECT_DOUBLE_EQ(60.0, ruler.m_curvePoints[0].y);
    EXPECT_DOUBLE_EQ(120.0, ruler.m_curvePoints[16].x);
    EXPECT_EQ(1, ruler.m_handlesOff);
    EXPECT_EQ(65u, ruler.m_referencePoints.size());

    ruler.m_curvePoints = {{0, 10}, {5, 30}, {9, 20}};
    // The flip mirrors within the curve's own bounds: with y from 10 to 30, each y becomes 40 - y,
    // so 10 and 30 trade places and 20 stays.
    ruler.FlipCurveVertical();
    EXPECT_DOUBLE_EQ(30.0, ruler.m_curvePoints[0].y);
    EXPECT_DOUBLE_EQ(10.0, ruler.m_curvePoints[1].y);
    EXPECT_DOUBLE_EQ(20.0, ruler.m_curvePoints[2].y);
    ruler.FlipCurveHorizontal();
    EXPECT_DOUBLE_EQ(9.0, ruler.m_curvePoints[0].x);
    EXPECT_DOUBLE_EQ(0.0, ruler.m_curvePoints[2].x);
    EXPECT_EQ(3u, ruler.m_referencePoints.size());
    // One point has no extent to flip. The reference copy also keeps its three points, so the call
    // does not refresh it.
    ruler.m_curvePoints = {{4, 7}};
    ruler.FlipCurveVertical();
    EXPECT_DOUBLE_EQ(7.0, ruler.m_curvePoints[0].y);
    EXPECT_EQ(3u, ruler.m_referencePoints.size());
    ruler.m_referenceHandlesOff = 0;
    // Both the points and the handle flag come from the reference copy, hence three points again
    // and a flag of 0.
    ruler.RevertCurve();
    EXPECT_EQ(3u, ruler.m_curvePoints.size());
    EXPECT_EQ(0, ruler.m_handlesOff);
    ruler.m_editing = 1;
    ruler.m_curvePoints.clear();
    // With an empty curve the reference copy is emptied too, and its handle flag becomes 1
    // although m_handlesOff is 0.
    ruler.BeginCurveEdit();
    EXPECT_EQ(0, ruler.m_editing);
    EXPECT_TRUE(ruler.m_referencePoints.empty());
    EXPECT_EQ(1, ruler.m_referenceHandlesOff);
}

TEST(SnapRulerTest, TranslateAndScaleMoveThePointsOnly)
{
    CSnapRuler ruler;
    ruler.m_curvePoints = {{1, 2}};
    ruler.m_referencePoints = {{3, 4}};
    ruler.m_viewCurve = {{5, 6}};
    // The count is 1, yet slots 0 and 3 are both expected to move: the shift does not stop at the
    // count.
    ruler.m_vanishCount = 1;
    ruler.m_vanish[3] = TPointD(7, 8);
    ruler.m_anchorX = 40;
    ruler.Translate(10, -5);
    EXPECT_EQ(20, ruler.m_centerX);
    EXPECT_EQ(5, ruler.m_centerY);
    EXPECT_DOUBLE_EQ(11.0, ruler.m_curvePoints[0].x);
    EXPECT_DOUBLE_EQ(-1.0, ruler.m_referencePoints[0].y);
    EXPECT_DOUBLE_EQ(15.0, ruler.m_viewCurve[0].x);
    EXPECT_DOUBLE_EQ(17.0, ruler.m_vanish[3].x);
    EXPECT_DOUBLE_EQ(-5.0, ruler.m_vanish[0].y);
    EXPECT_EQ(40, ruler.m_anchorX);
    EXPECT_DOUBLE_EQ(0.7853981633974483, ruler.m_parallelAngle);
    ruler.Scale(1.5, 0.5);
    EXPECT_EQ(30, ruler.m_centerX);
    // The centre is held in whole pixels, so 5 x 0.5 = 2.5 is cut to 2, while the curve and
    // vanishing points keep their fractions.
    EXPECT_EQ(2, ruler.m_centerY);
    EXPECT_DOUBLE_EQ(16.5, ruler.m_curvePoints[0].x);
    EXPECT_DOUBLE_EQ(1.5, ruler.m_vanish[3].y);
}

TEST(SnapRulerTest, SavedSnapsRoundTrip)
{
    CSnapRuler ruler;
    ruler.SetKind(kSnapVanish);
    // All four points have to survive the round trip although the count says 2.
    ruler.m_vanishCount = 2;
    for (int32_t i = 0; i < 4; ++i)
        ruler.m_vanish[i] = TPointD(i, 10 * i);
    TSavedSnap snap;
    snap.FromRuler(ruler);
    EXPECT_EQ(SNAP_VANISH, snap.m_kind);
    CSnapRuler restored;
    // Loading a record ends an edit in progress, so this flag must come back as 0.
    restored.m_editing = 1;
    snap.ToRuler(restored);
    EXPECT_EQ(kSnapVanish, restored.GetKind());
    EXPECT_EQ(2, restored.m_vanishCount);
    EXPECT_EQ(0, restored.m_editing);
    EXPECT_DOUBLE_EQ(30.0, restored.m_vanish[3].y);

    const struct {
        int32_t ruler;
        int32_t saved;
    } kinds[] = {{kSnapParallel, SNAP_PARALLEL}, {kSnapRadial, SNAP_RADIAL}, {kSnapCircle, SNAP_CIRCLE},
                 {kSnapCurve, SNAP_CURVE}};
    for (const auto& k : kinds) {
        CSnapRuler source;
        source.SetKind(k.ruler);
        source.m_centerX = 77;
        source.m_parallelAngle = 0.5;
        source.m_curvePoints = {{1, 1}, {2, 2}};
        source.m_handlesOff = 1;
        TSavedSnap saved;
        saved.FromRuler(source);
        EXPECT_EQ(k.saved, saved.m_kind);
        CSnapRuler back;
        saved.ToRuler(back);
        EXPECT_EQ(k.ruler, back.GetKind());
    }
    TSavedSnap curve;
    curve.m_kind = SNAP_CURVE;
    curve.m_curve = {{1, 1}, {2, 2}, {3, 3}};
    curve.m_ellipse = 1;
    CSnapRuler back;
    // The loaded curve also becomes the reference copy, and m_ellipse arrives as m_handlesOff.
    curve.ToRuler(back);
    EXPECT_EQ(3u, back.m_referencePoints.size());
    EXPECT_EQ(1, back.m_handlesOff);
    // A ruler kind without a saved form leaves the record alone.
    CSnapRuler grid;
    grid.SetKind(kSnapGrid);
    TSavedSnap untouched;
    untouched.m_kind = SNAP_CIRCLE;
    untouched.FromRuler(grid);
    EXPECT_EQ(SNAP_CIRCLE, untouched.m_kind);
    untouched.m_centerX = 10;
    untouched.m_vanish[2] = TPointD(4, 4);
    untouched.Translate(3, 0);
    untouched.Scale(2.0, 1.0);
    // The shift comes first, then the scale: (10 + 3) x 2 = 26, and for the vanishing point (4 +
    // 3) x 2 = 14.
    EXPECT_EQ(26, untouched.m_centerX);
    EXPECT_DOUBLE_EQ(14.0, untouched.m_vanish[2].x);
}

} // namespace
} // namespace vask
