/*
 * Checks how the snap rulers move pen samples, partly by calling the projections of the drawing
 * tools directly and partly by drawing whole strokes and looking at painted pixels. The ruler
 * belongs to the document: a test sets its kind and parameters there, and the tools read them
 * while snapping. Projections that start from the press need PressAt before the first sample.
 * During a stroke the tools also write to the ruler, storing the line they chose, which the tests
 * read back afterwards.
 */
#include "_manga/brush/pen_stroke.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/maths.h"
#include "_manga/tool/manga_edit.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

struct TSnapCanvas : TStrokeCanvas {
    explicit TSnapCanvas(int32_t kind) : TStrokeCanvas(4)
    {
        Ruler()->SetKind(kind);
        // The narrow brush keeps a free line at y 104 clear of the ruler's line at y 100, so
        // Painted can tell the two apart.
        m_brush.SetSize(2.0, true);
    }
    CSnapRuler* Ruler() const { return Doc()->GetSnapRuler(); }
    // Gives all four press points the same position, which suits a view at zoom 1. Tests that call
    // a projection directly depend on it, as no press reaches the tool input there.
    void PressAt(double x, double y)
    {
        const TPointD p(x, y);
        Edit()->GetToolInput()->SetPressPoints(p, p, p, p);
    }
    // The top byte of a pixel is its alpha, so a pixel of any colour counts as painted once it is
    // not fully transparent.
    bool Painted(int32_t x, int32_t y) const { return (Layer()->m_image32.GetPixel(x, y).m_v >> 24) != 0; }
};

TEST(StrokeSnapTest, OrientAngleTurnsTowardsTheSample)
{
    double dx = 3.0;
    double dy = 4.0;
    double a = 0.0;
    // The direction is normalised in place, 3 / 5 = 0.6. An angle of 0 becomes pi for this
    // direction and stays 0 for (-1, 0) below.
    OrientAngle(dx, dy, a);
    EXPECT_DOUBLE_EQ(dx, 0.6);
    EXPECT_DOUBLE_EQ(a, kPi);
    dx = -1.0;
    dy = 0.0;
    a = 0.0;
    OrientAngle(dx, dy, a);
    EXPECT_DOUBLE_EQ(a, 0.0);
}

// A parallel-ruler stroke below 15 view pixels is drawn freely and lands on
// its line at the release; one that reaches 15 is snapped at once.
TEST(StrokeSnapTest, ParallelStrokeSnapsAtFifteenViewPixels)
{
    for (double reach : {14.0, 15.0}) {
        TSnapCanvas c(kSnapParallel);
        c.Ruler()->m_parallelAngle = 0.0;
        c.PressAt(100, 100);
        c.Edit()->MouseDown(1, 100, 100, 1.0);
        // Samples more than 3 view pixels apart, so none is averaged with the
        // trail; the last one repeats to draw the one before it.
        c.Edit()->MouseMove(1, 100 + reach * 0.3, 104, 1.0);
        c.Edit()->MouseMove(1, 100 + reach * 0.6, 104, 1.0);
        c.Edit()->MouseMove(1, 100 + reach, 104, 1.0);
        c.Edit()->MouseMove(1, 100 + reach, 104, 1.0);
        // Reach 14 ends hypot(14, 4) = 14.6 from the press and is still free, so pixel (108, 104)
        // is painted. Reach 15 ends 15.5 away and has already left y 104.
        EXPECT_EQ(c.Painted(static_cast<int32_t>(100 + reach * 0.6), 104), reach < 15.0) << reach;
        c.Edit()->MouseUp(1, 100 + reach, 104, 1.0);
        // The release redraws the free stroke on the ruler's line: its pixels at y 104 must be
        // gone, not merely joined by new ones at y 100.
        EXPECT_FALSE(c.Painted(static_cast<int32_t>(100 + reach * 0.6), 104)) << reach;
        EXPECT_TRUE(c.Painted(static_cast<int32_t>(100 + reach * 0.6), 100)) << reach;
    }
}

TEST(StrokeSnapTest, LineChoiceFollowsTheDirection)
{
    // Crisscross compares the sizes of the two components: 30 against 29 gives axis 0, while a tie
    // gives axis 1, whatever the signs. With the parallel angle at 0, a mostly vertical stroke
    // takes the perpendicular.
    struct {
        int32_t kind;
        double angle;
        double endX;
        double endY;
        int32_t axis;
        uint32_t perpendicular;
    } cases[] = {
        {kSnapCrisscross, 0.0, 30, 29, 0, 0},
        {kSnapCrisscross, 0.0, 30, 30, 1, 0},
        {kSnapCrisscross, 0.0, -30, 30, 1, 0},
        {kSnapParallel, 0.0, 10, 30, 0, 1},
        {kSnapParallel, 0.0, 30, 10, 0, 0},
    };
    for (const auto& k : cases) {
        TSnapCanvas c(k.kind);
        c.Ruler()->m_parallelAngle = k.angle;
        c.PressAt(100, 100);
        // The halfway sample has the same direction as the end, so the choice is the same
        // whichever of the two settles it.
        c.Stroke({TPointD(100, 100), TPointD(100 + k.endX / 2, 100 + k.endY / 2), TPointD(100 + k.endX, 100 + k.endY),
                  TPointD(100 + k.endX, 100 + k.endY)});
        if (k.kind == kSnapCrisscross)
            EXPECT_EQ(c.Ruler()->m_followAxis, k.axis) << k.endX << "," << k.endY;
        else
            EXPECT_EQ(c.Ruler()->m_parallelPerpendicular, k.perpendicular) << k.endX << "," << k.endY;
    }
}

TEST(StrokeSnapTest, ProjectionsOfOnePoint)
{
    TSnapCanvas c(kSnapParallel);
    c.PressAt(10, 20);
    CMangaTools* t = c.Tools();
    double x = 0.0;
    double y = 0.0;
    c.Ruler()->m_parallelAngle = 0.0;
    // The sample lies (3, 4) from the press, a distance of 5. The parallel ruler keeps that
    // distance along its line, giving 10 + 5 = 15, or 20 + 5 = 25 on the perpendicular.
    t->SnapParallel(13, 24, x, y);
    EXPECT_NEAR(x, 15.0, 1e-9);
    EXPECT_NEAR(y, 20.0, 1e-9);
    c.Ruler()->m_parallelPerpendicular = 1;
    t->SnapParallel(13, 24, x, y);
    EXPECT_NEAR(x, 10.0, 1e-9);
    EXPECT_NEAR(y, 25.0, 1e-9);
    c.Ruler()->m_followAxis = 1;
    // Unlike the parallel ruler, this one keeps the sample's own y and takes x from the press. The
    // guide below still uses axis 1 but takes x from m_followPosition.
    t->SnapCrisscross(13, 24, x, y);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 24.0);
    c.Ruler()->m_followPosition = 7.5;
    t->SnapGuide(13, 24, x, y);
    EXPECT_EQ(x, 7.5);
    EXPECT_EQ(y, 24.0);
}

// Vanishing-point samples move onto the ray through the press point from
// the first one on; a 3D ruler without an object snaps nothing.
TEST(StrokeSnapTest, VanishingPointProjectsEverySampleAnd3DWithoutObjectNone)
{
    TSnapCanvas c(kSnapVanish);
    c.Ruler()->m_vanishX = 0;
    c.Ruler()->m_vanishY = 0;
    c.PressAt(100, 100);
    TPenSample s(130, 110, 1.0);
    c.Tools()->SnapSample(s);
    // The vanishing point (0, 0) and the press (100, 100) make the ray x = y. The sample keeps its
    // distance from the vanishing point, about 170.3, and lands near (120.4, 120.4).
    EXPECT_NEAR(s.m_x, s.m_y, 1e-9);
    EXPECT_NEAR(std::hypot(s.m_x, s.m_y), std::hypot(130.0, 110.0), 1e-9);

    TSnapCanvas d(kSnap3D);
    d.PressAt(100, 100);
    d.Stroke({TPointD(100, 100), TPointD(120, 104), TPointD(140, 108), TPointD(140, 108)});
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(d.Ruler()->m_target3D[k], -1);
    EXPECT_TRUE(d.Painted(130, 106));
}

// The projection kind moves every sample through the ruler's function, in
// document coordinates, from the first sample on; without one it leaves them.
TEST(StrokeSnapTest, ProjectionKindMovesEverySampleThroughItsFunction)
{
    TSnapCanvas c(kSnapProjection);
    c.Layer()->SetOfs(-20, 10);
    c.PressAt(100, 100);
    TPenSample free(130, 110, 1.0);
    c.Tools()->SnapSample(free);
    EXPECT_EQ(130.0, free.m_x);
    EXPECT_EQ(110.0, free.m_y);

    TPointD seen;
    c.Ruler()->m_projection = [&seen](double& x, double& y) {
        seen = TPointD(x, y);
        y = 50.0;
    };
    // The function changes y alone, so x coming back as 130 shows that the layer offset is undone
    // again: 110 + 20.
    TPenSample s(130, 110, 1.0);
    c.Tools()->SnapSample(s);
    // Layer (130, 110) is document (110, 120); document y 50 is layer y 40.
    EXPECT_EQ(110.0, seen.x);
    EXPECT_EQ(120.0, seen.y);
    EXPECT_EQ(130.0, s.m_x);
    EXPECT_EQ(40.0, s.m_y);
}

TEST(StrokeSnapTest, CurveHandleWithinOneHundredUiPixels)
{
    TSnapCanvas c(kSnapCurve);
    c.Ruler()->m_curvePoints = {TPointD(10, 10), TPointD(200, 10), TPointD(200, 10)};
    c.Ruler()->m_lastX = 190;
    c.Ruler()->m_lastY = 12;
    // Points 1 and 2 share a position about 10 pixels from the pointer, and the lower index is
    // returned.
    EXPECT_EQ(c.Tools()->CurveHandleAt(), 1);
    c.Ruler()->m_lastX = 400;
    EXPECT_EQ(c.Tools()->CurveHandleAt(), -1);
    // Back within reach, so the -1 that follows comes from m_handlesOff alone.
    c.Ruler()->m_lastX = 190;
    c.Ruler()->m_handlesOff = 1;
    EXPECT_EQ(c.Tools()->CurveHandleAt(), -1);
}

} // namespace
} // namespace vask
