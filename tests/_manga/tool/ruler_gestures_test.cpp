#include "_manga/brush/brush_env.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/core/maths.h"
#include "_manga/layer/vector_object.h"
#include "_manga/perspective/scene_3d.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "tests/support/scene_3d.h"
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
        CSymmetryRuler* symmetry = c.ToolState()->GetSymmetryRuler(false, GetSymmetryRulers());
        ASSERT_NE(symmetry, nullptr);
        // The ruler is the process's: later tests draw without the mirror.
        const CSymmetryRuler saved = *symmetry;
        symmetry->SetMode(kSymmetryMirror);
        symmetry->m_axis = 0;
        symmetry->m_centerFlag = 0;
        c.Env()->ToggleSymmetryCenterMode();
        c.At(c.Doc()->GetWidth() / 2 + 3, 50);
        c.Input()->MoveRuler(0, 0);
        const double expected = zoom < 1.0 ? 0.0 : 3.0;
        EXPECT_EQ(c.View()->GetSymmetry().m_brush.m_offsetX, expected) << zoom;
        c.View()->HandOnPlacedSymmetry();
        EXPECT_EQ(symmetry->m_offsetX, expected) << zoom;
        *symmetry = saved;
    }
}

// A free mirror axis takes two presses: the first sets its first point (and
// a second 2 pixels below it), the second ends the placement. Toggling the
// switch off and on between them starts a new placement, whose first press
// sets the first point again.
TEST(RulerGesturesTest, AFreeAxisPlacementStartsAfreshAtEveryToggle)
{
    TRulerCanvas c(kSnapOff);
    c.ToolState()->SetBrushTool();
    CSymmetryRuler* symmetry = c.ToolState()->GetSymmetryRuler(false, GetSymmetryRulers());
    ASSERT_NE(symmetry, nullptr);
    const CSymmetryRuler saved = *symmetry;
    symmetry->SetMode(kSymmetryMirror);
    symmetry->m_axis = 2;
    const auto press = [&](double x, double y) {
        c.Input()->SetPressPoints(TPointD(x, y), TPointD(x, y), TPointD(x, y), TPointD(x, y));
        return c.Input()->PressSymmetryPlacement();
    };
    const auto placed = [&] { return c.View()->GetSymmetryPlacement(c.Env()->GetSymmetryPlacement()).m_points; };
    const auto onView = [&] { return c.View()->GetSymmetry().m_brush; };

    EXPECT_FALSE(press(10, 10));
    c.Env()->ToggleSymmetryCenterMode();
    EXPECT_TRUE(press(100, 50));
    EXPECT_EQ(placed(), (std::vector<TPointD>{TPointD(100, 50), TPointD(100, 52)}));
    c.Env()->ToggleSymmetryCenterMode();
    c.Env()->ToggleSymmetryCenterMode();
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(press(150, 80));
    EXPECT_TRUE(c.Env()->IsSymmetryCenterMode());
    EXPECT_EQ(onView().m_lineX0, 150.0);
    EXPECT_EQ(onView().m_lineY1, 82.0);
    EXPECT_TRUE(press(160, 90));
    EXPECT_FALSE(c.Env()->IsSymmetryCenterMode());
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(onView().m_lineX0, 150.0);
    *symmetry = saved;
}

// A Ctrl press of the brush tool puts a pointer-tracking script brush's base
// point under the pointer; hovering and other presses leave it where it is.
TEST(RulerGesturesTest, ACtrlPressOfTheBrushToolPlacesAScriptBrushsBasePoint)
{
    struct {
        bool ctrl;
        bool tracks;
        bool brushTool;
        bool placed;
    } cases[] = {{true, true, true, true}, {false, true, true, false}, {true, false, true, false},
                 {true, true, false, false}};
    for (const auto& k : cases) {
        TStrokeCanvas c(4);
        c.m_brush.SetTypeProgram();
        c.m_brush.m_params.m_useBase = k.tracks ? 1 : 0;
        c.m_engine->SelectBrush(&c.m_brush);
        if (k.brushTool)
            c.ToolState()->SetBrushTool();
        else
            c.ToolState()->SetEraserTool();
        if (k.ctrl)
            c.Edit()->KeyDown(kKeyCtrl);
        CMangaToolInput* input = c.Edit()->GetToolInput();
        input->UpdatePointer(30, 40, false);
        EXPECT_EQ(-1.0, c.m_brush.m_params.m_basePointX) << "hovering leaves the base point";
        bool handled = false;
        input->PressRuler(1, handled);
        input->UpdatePointer(50, 60, true);
        SCOPED_TRACE(testing::Message() << "ctrl " << k.ctrl << " tracks " << k.tracks << " brush " << k.brushTool);
        EXPECT_EQ(k.placed ? 30.0 : -1.0, c.m_brush.m_params.m_basePointX);
        EXPECT_EQ(k.placed ? 40.0 : -1.0, c.m_brush.m_params.m_basePointY);
    }
}

// In edit mode of the 3D ruler the part under the pointer becomes the only
// selected part of its scene; away from every part nothing changes.
TEST(RulerGesturesTest, The3DRulerPicksThePartUnderThePointer)
{
    TStrokeCanvas c(7);
    CVectorObject* object = c.Doc()->InsertVectorObject(c.Layer(), -1);
    object->Set3D(u"scene");
    BuildDefault3DScene(*object->m_scene);
    object->SetPosition(20, 10);
    object->m_scene->SelectOnly(0);
    CSnapRuler* ruler = c.Doc()->GetSnapRuler();
    ruler->SetKind(kSnap3D);
    ruler->m_editing = 1;
    CMangaToolInput* input = c.Edit()->GetToolInput();
    const auto moveTo = [&](double x, double y) {
        input->SetDocPoints(TPointD(x, y), TPointD(x, y), TPointD(x, y));
        input->MoveRuler(0, 0);
    };
    // Outside the object's rectangle.
    moveTo(700, 10);
    EXPECT_EQ(0, object->m_scene->GetCurrentIndex());
    // The cube in the middle of the picture.
    moveTo(20 + 320, 10 + 180);
    EXPECT_EQ(1, object->m_scene->GetCurrentIndex());
    EXPECT_TRUE(object->m_scene->IsSelected(1));
    EXPECT_FALSE(object->m_scene->IsSelected(0));
    // Out of edit mode the pointer picks nothing.
    ruler->m_editing = 0;
    moveTo(20 + 5, 10 + 5);
    EXPECT_EQ(1, object->m_scene->GetCurrentIndex());
    ruler->m_editing = 1;
    moveTo(20 + 5, 10 + 5);
    EXPECT_EQ(0, object->m_scene->GetCurrentIndex());
}

} // namespace
} // namespace vask
