#include "_manga/brush/brush_env.h"
#include "_manga/canvas/snap_ruler.h"
#include "_manga/canvas/symmetry_ruler.h"
#include "_manga/core/maths.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_state.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

struct TRulerCanvas : TStrokeCanvas {
    explicit TRulerCanvas(int32_t kind) : TStrokeCanvas(4)
    {
        Ruler()->SetKind(kind);
        Ruler()->m_editing = 1;
    }
    CSnapRuler* Ruler() const { return Doc()->GetSnapRuler(); }
    CMangaToolInput* Input() const { return Edit()->GetToolInput(); }
    void At(double x, double y) { Input()->SetDocPoints(TPointD(x, y), TPointD(x, y), TPointD(x, y)); }
    uint32_t Press(int32_t button, double x, double y)
    {
        At(x, y);
        bool handled = false;
        const uint32_t flags = Input()->PressRuler(button, handled);
        EXPECT_TRUE(handled);
        return flags;
    }
};

TEST(RulerGesturesTest, ParallelAngleFoldedAndStepped)
{
    struct {
        double degrees;
        bool ctrl;
        double expect;
    } cases[] = {{97, true, -90}, {98, true, -75}, {7, true, 0}, {8.2, true, 15}, {97, false, -83}, {-100, false, 80}};
    for (const auto& k : cases) {
        TRulerCanvas c(kSnapParallel);
        c.Ruler()->m_anchorX = 100;
        c.Ruler()->m_anchorY = 100;
        if (k.ctrl)
            c.Edit()->KeyDown(kKeyCtrl);
        const double a = DegToRad(k.degrees);
        c.At(100 + 50 * std::cos(a), 100 + 50 * std::sin(a));
        c.Input()->MoveRuler(0, 0);
        EXPECT_NEAR(RadToDeg(c.Ruler()->m_parallelAngle), k.expect, 1e-6) << k.degrees;
    }
}

TEST(RulerGesturesTest, VanishingPointClicks)
{
    TRulerCanvas c(kSnapVanish);
    // Two lines meeting at (20, 10).
    for (const TPointD& p : {TPointD(0, 0), TPointD(10, 5), TPointD(7, 7)}) {
        EXPECT_EQ(c.Press(1, p.x, p.y), 0x40u);
        EXPECT_EQ(c.Ruler()->m_editing, 1);
    }
    c.Press(2, 0, 0);
    EXPECT_EQ(c.Ruler()->m_vanishCount, 2);
    c.Press(1, 0, 20);
    c.Press(1, 10, 15);
    EXPECT_EQ(c.Ruler()->m_vanishCount, 4);
    EXPECT_EQ(c.Ruler()->m_editing, 0) << "the fourth point ends the entry";
    EXPECT_EQ(c.Ruler()->m_vanishX, 20);
    EXPECT_EQ(c.Ruler()->m_vanishY, 10);
}

TEST(RulerGesturesTest, CurveEntryAddsARepeatedPointOnce)
{
    TRulerCanvas c(kSnapCurve);
    c.Press(1, 10, 10);
    c.Press(1, 10, 10);
    c.Press(1, 20, 10);
    EXPECT_EQ(c.Ruler()->m_curvePoints.size(), 2u);
    c.Press(2, 0, 0);
    EXPECT_EQ(c.Ruler()->m_curvePoints.size(), 1u);
}

// At zoom 0.5 a pointer 3 document pixels from the centre lies within 2 /
// zoom of it: the vertical mirror axis snaps to the centre.
TEST(RulerGesturesTest, SymmetryAxisSnapsToTheCentre)
{
    for (double zoom : {0.5, 2.0}) {
        TRulerCanvas c(kSnapOff);
        c.SetZoom(zoom);
        c.ToolState()->SetBrushTool();
        CSymmetryRuler* symmetry = c.ToolState()->GetSymmetryRuler(false);
        ASSERT_NE(symmetry, nullptr);
        symmetry->SetMode(kSymmetryMirror);
        symmetry->m_axis = 0;
        symmetry->m_centerFlag = 0;
        c.Env()->m_symmetryCenterMode = true;
        c.At(c.Doc()->GetWidth() / 2 + 3, 50);
        c.Input()->MoveRuler(0, 0);
        EXPECT_EQ(symmetry->m_offsetX, zoom < 1.0 ? 0.0 : 3.0) << zoom;
    }
}

} // namespace
} // namespace vask
