/*
 * Drives the canvas tool input directly and checks what it reports for navigation gestures: which
 * drag a tool and key give, how far a zoom drag must travel, when a press counts as long, and when
 * a rotate drag may start again. Settings, ruler state, press points and the event time are put in
 * place first, then one gesture call follows and its return value and the view or ruler are
 * compared. The long press test uses the editor's own clock, while the rotate test swaps in a
 * clock set by hand.
 */
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "tests/support/hand_clock.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vask {
namespace {

TEST(ViewNavigationTest, NavigationDragByToolAndKeys)
{
    // Shift on the hand tool gives 2, the value the rotate tool gives without a key, and Ctrl on
    // the hand tool gives 0. The last row shows that the rotate tool reports 0 while the button is
    // up.
    struct {
        bool hand;
        int key;
        bool down;
        int32_t expect;
    } cases[] = {{true, 0, true, 1}, {true, kKeyShift, true, 2}, {true, kKeyCtrl, true, 0},
                 {false, 0, true, 2}, {false, 0, false, 0}};
    for (const auto& k : cases) {
        // A new canvas for each row, because no KeyUp follows and a key held in one row must not
        // reach the next.
        TStrokeCanvas c(4);
        if (k.hand)
            c.ToolState()->SetHandTool();
        else
            c.ToolState()->SetRotateTool();
        if (k.key != 0)
            c.Edit()->KeyDown(k.key);
        c.Edit()->GetToolInput()->SetMouseDown(k.down);
        EXPECT_EQ(c.Edit()->GetToolInput()->GetNavigationDrag(), k.expect);
    }
}

// Step style: nothing up to 60 pixels, one step at 61, then one every 30
// from the new anchor. Continuous style: 15 pixels nothing, 16 pixels x 1.128.
TEST(ViewNavigationTest, ZoomDragThresholds)
{
    TStrokeCanvas c(4);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    c.Settings()->m_zoomDir = 0;
    c.Settings()->m_wheel = 0;
    c.Settings()->m_zoomType = 0;
    input->SetMouseDown(true);
    input->SetLastPos(100, 100);
    input->StoreKeyModePoint();
    // The press is at y 100, so the y passed to DragZoom minus 100 is the distance travelled: 160
    // is 60 pixels, 161 is 61.
    input->SetPressPoints(TPointD(100, 100), TPointD(100, 100), TPointD(100, 100), TPointD(100, 100));
    const double z0 = c.View()->GetViewTransform()->GetZoom();
    EXPECT_EQ(input->DragZoom(100, 160), 0u);
    EXPECT_EQ(c.View()->GetViewTransform()->GetZoom(), z0);
    EXPECT_EQ(input->DragZoom(100, 161), 0x40014u);
    const double z1 = c.View()->GetViewTransform()->GetZoom();
    EXPECT_GT(z1, z0);
    // The step at y 161 became the new anchor: 191 is 30 pixels from it and gives nothing, 192 is
    // 31 pixels and steps again.
    EXPECT_EQ(input->DragZoom(100, 191), 0u);
    EXPECT_EQ(input->DragZoom(100, 192), 0x40014u);
    EXPECT_GT(c.View()->GetViewTransform()->GetZoom(), z1);
    EXPECT_TRUE(input->IsZoomDragged());
    // Once a drag has zoomed, the release must not zoom a second time as a click.
    EXPECT_EQ(input->ZoomClickUnlessDragged(1), 0u);

    TStrokeCanvas d(4);
    input = d.Edit()->GetToolInput();
    d.Settings()->m_zoomType = 1;
    d.Settings()->m_zoomDir = 0;
    d.Settings()->m_wheel = 0;
    input->SetMouseDown(true);
    input->SetLastPos(100, 100);
    input->StoreKeyModePoint();
    // Starting from zoom 1.0 makes the zoom after the drag equal to the factor itself.
    d.SetZoom(1.0);
    EXPECT_EQ(input->DragZoom(100, 115), 0u);
    EXPECT_EQ(input->DragZoom(100, 116), 0x40014u);
    EXPECT_NEAR(d.View()->GetViewTransform()->GetZoom(), 1.128, 1e-12);
    // The first 16 pixels are needed once: after the change at y 116, one pixel more gives nothing
    // and two pixels give the next change.
    EXPECT_EQ(input->DragZoom(100, 117), 0u);
    EXPECT_EQ(input->DragZoom(100, 118), 0x40014u);
}

TEST(ViewNavigationTest, LongPressFiresOnceAtFiveHundredMilliseconds)
{
    TStrokeCanvas c(4);
    CSnapRuler* ruler = c.Doc()->GetSnapRuler();
    ruler->SetKind(kSnapCurve);
    ruler->m_editing = 1;
    // Three points are a curve that the long press can finish; the next test covers two.
    ruler->m_curvePoints = {TPointD(1, 1), TPointD(5, 5), TPointD(9, 1)};
    CMangaToolInput* input = c.Edit()->GetToolInput();
    input->SetContact(true);
    // The clock runs on between setting the time and the check: the press
    // that must not fire yet is well short of 500 ms, so that a slow
    // machine cannot carry it over.
    input->SetLastEventTime(c.Edit()->Now() - 400);
    EXPECT_EQ(input->CheckLongPress(), 0u);
    EXPECT_EQ(ruler->m_editing, 1);
    input->SetLastEventTime(c.Edit()->Now() - 500);
    EXPECT_EQ(input->CheckLongPress(), 0x140u);
    EXPECT_EQ(ruler->m_editing, 0);
    EXPECT_FALSE(input->TakeCancelNextPress()) << "a long press leaves the next press alone";
    // Editing is switched on again so that a second firing would have something to end; the 0 then
    // comes from the press having fired already.
    ruler->m_editing = 1;
    EXPECT_EQ(input->CheckLongPress(), 0u) << "once per press";
    EXPECT_EQ(c.Edit()->ResetGesture(), 0x40u);
    EXPECT_TRUE(input->TakeCancelNextPress()) << "a double click swallows the next press";
}

TEST(ViewNavigationTest, LongPressWithTwoCurvePointsPutsTheSavedCurveBack)
{
    TStrokeCanvas c(4);
    CSnapRuler* ruler = c.Doc()->GetSnapRuler();
    ruler->SetKind(kSnapCurve);
    ruler->m_editing = 1;
    // Four saved points against two current ones, so a size of 4 can only mean that the saved
    // curve was taken.
    ruler->m_referencePoints = {TPointD(1, 1), TPointD(2, 2), TPointD(3, 1), TPointD(4, 4)};
    ruler->m_curvePoints = {TPointD(7, 7), TPointD(8, 8)};
    c.Edit()->GetToolInput()->ResetGesture();
    EXPECT_EQ(ruler->m_curvePoints.size(), 4u);
}

TEST(ViewNavigationTest, RotateDragsWaitHalfASecondAfterAReset)
{
    TStrokeCanvas c(4);
    CHandClock::Set(1000);
    // The clock is replaced before the reset, so that the time of the reset and the later presses
    // are measured on the same clock.
    c.Edit()->SetClock(CHandClock::Read);
    c.ToolState()->SetRotateTool();
    CMangaToolInput* input = c.Edit()->GetToolInput();
    c.View()->GetViewTransform()->SetAngle(1.0);
    EXPECT_EQ(input->ResetGesture(), 0x10u);
    EXPECT_EQ(c.View()->GetViewTransform()->GetAngle(), 0.0);
    const double cx = c.View()->GetWidth() / 2;
    const double cy = c.View()->GetHeight() / 2;
    // From right of the centre to below it is a quarter turn, large enough that an unchanged angle
    // means the drag was refused.
    input->StartNavigationPress(cx + 50, cy);
    input->DragRotate(cx, cy + 50);
    CHandClock::Advance(499);
    input->StartNavigationPress(cx + 50, cy);
    input->DragRotate(cx, cy + 50);
    EXPECT_EQ(c.View()->GetViewTransform()->GetAngle(), 0.0);
    // The reset was at 1000. The press at 1499 was still refused, and this one at 1500, exactly
    // 500 ms later, turns the view.
    CHandClock::Advance(1);
    input->StartNavigationPress(cx + 50, cy);
    input->DragRotate(cx, cy + 50);
    EXPECT_NE(c.View()->GetViewTransform()->GetAngle(), 0.0);
}

} // namespace
} // namespace vask
