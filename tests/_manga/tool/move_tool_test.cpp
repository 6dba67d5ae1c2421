/*
 * Drags with the move tool and checks where the movement goes: into the selection's transform
 * session, into a pending offset of the layer, or straight into a vector object. The setting for
 * one undo step per move decides whether a release commits or leaves the move pending. A pending
 * move grows with further drags until CommitLayerMove records it as one step or CancelLayerMove
 * drops it.
 */
#include "_manga/tool/tool_input.h"

#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/stroke_canvas.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const uint32_t kCancelFlags = 0x2A0;
const uint32_t kEmulateShift = 1;
const uint32_t kEmulateCtrl = 2;

// A 32-bit canvas with a red square at (50, 50), the move tool chosen and
// one undo step per move as given.
struct TMoveCanvas : TStrokeCanvas {
    explicit TMoveCanvas(bool undoEach, int32_t kind = 4) : TStrokeCanvas(kind)
    {
        // Only a 32-bit layer gets the red square; a test with another kind adds its own content.
        if (kind == 4) {
            Paint(Layer()->m_image32, TRect(50, 50, 20, 20), TPixel32{0xFFFF0000u});
            Layer()->UpdateAll();
        }
        ToolState()->SetMoveTool();
        Env()->m_moveUndoEach = undoEach;
    }
    // Fills the mask first and then sets its kind, so a press inside the rectangle counts as
    // inside the selection.
    void Select(const TRect& r)
    {
        Paint(Doc()->GetCurrentSelectMask()->GetMask(), r, TPixel8{255});
        Doc()->GetCurrentSelectMask()->SetKind(1);
    }
    // Returns the joined flags of press, move and release. The pointer is updated before Move
    // because the shown position follows it.
    uint32_t Drag(double x0, double y0, double x1, double y1)
    {
        CMangaToolInput* input = Edit()->GetToolInput();
        TPenState pen;
        uint32_t flags = input->Press(1, x0, y0, pen);
        input->UpdatePointer(x1, y1, true);
        flags |= input->Move(1, x1, y1, pen);
        return flags | input->Release(1, x1, y1, pen);
    }
    int32_t Records() const { return Undo()->m_index; }
    CTransformSession* Session() const { return View()->GetTransformSession(); }
};

TEST(MoveToolTest, APressInsideTheSelectionTransformsItOutsideMovesTheLayer)
{
    for (const bool ctrl : {false, true}) {
        TMoveCanvas c(true);
        c.Select(TRect(40, 40, 40, 40));
        // Emulation stands in for a held key, so no key events are needed; Ctrl turns the cut into
        // a copy.
        c.ToolState()->SetModifierEmulation(ctrl ? kEmulateCtrl : 0);
        TPenState pen;
        c.Edit()->GetToolInput()->Press(1, 55, 55, pen);
        ASSERT_TRUE(c.Session()->IsActive());
        EXPECT_EQ(!ctrl, c.Session()->IsCut());
        EXPECT_FALSE(c.Edit()->GetToolInput()->HasLayerMoveDrag());
        // A copy leaves the layer's pixels in place; a cut takes them out.
        EXPECT_EQ(ctrl ? 0xFFu : 0u, c.Layer()->m_image32.GetPixel(55, 55).m_v >> 24);
        // Puts the lifted pixels back before the session is emptied, so the case ends with no
        // transform left running.
        c.Session()->Restore();
        c.Session()->Clear();
    }
    TMoveCanvas c(true);
    c.Select(TRect(40, 40, 40, 40));
    TPenState pen;
    // (150, 150) lies outside the selection, which ends at 80, so the press takes the whole layer.
    c.Edit()->GetToolInput()->Press(1, 150, 150, pen);
    EXPECT_FALSE(c.Session()->IsActive());
    EXPECT_TRUE(c.Edit()->GetToolInput()->HasLayerMoveDrag());
}

TEST(MoveToolTest, WithoutAStepPerMoveADragStaysPendingUntilReturnOrEsc)
{
    TMoveCanvas c(false);
    EXPECT_EQ(0u, c.Drag(100, 100, 110, 103) & 0x1);
    EXPECT_EQ(0, c.Records());
    EXPECT_EQ(10, c.Layer()->GetMoveX());
    // The second drag adds to the pending offset: 10 + 2 = 12 across and 3 + 0 = 3 down, the
    // values the single record holds below.
    c.Drag(110, 103, 112, 103);
    EXPECT_EQ(12, c.Layer()->GetMoveX());
    EXPECT_NE(0u, c.Edit()->CommitLayerMove());
    ASSERT_EQ(1, c.Records());
    EXPECT_EQ("Move Layer", c.LastRecord()->caption);
    EXPECT_EQ(12, c.LastRecord()->iparam[1]);
    EXPECT_EQ(3, c.LastRecord()->iparam[2]);
    EXPECT_FALSE(c.Layer()->HasPendingMove());

    c.Drag(100, 100, 90, 100);
    // Cancelling returns its flags only while a move is pending; the second call finds none and
    // returns 0. Neither call touches the record written earlier.
    EXPECT_EQ(kCancelFlags, c.Edit()->CancelLayerMove());
    EXPECT_FALSE(c.Layer()->HasPendingMove());
    EXPECT_EQ(0u, c.Edit()->CancelLayerMove());
    EXPECT_EQ(1, c.Records());
}

// Every step of the drag shows the layer where the pending move puts it,
// over the view's cached tiles, before anything is committed.
TEST(MoveToolTest, TheViewShowsThePendingMoveAsThePointerDrags)
{
    TMoveCanvas c(false);
    c.View()->UpdateAll();
    const auto shown = [&c](int32_t x, int32_t y) { return c.View()->GetDisplayImage()->GetPixel(x, y).m_v; };
    ASSERT_EQ(0xFFFF0000u, shown(60, 60));
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    input->Press(1, 100, 100, pen);
    // Steps are measured from the press, not from the last position. Both exceed the square's
    // width of 20, so its old and new places never overlap and the old one must lose its red.
    for (const int32_t step : {40, 100}) {
        input->UpdatePointer(100 + step, 100, true);
        input->Move(1, 100 + step, 100, pen);
        EXPECT_EQ(0xFFFF0000u, shown(60 + step, 60)) << step;
        EXPECT_NE(0xFFFF0000u, shown(60, 60)) << step;
    }
    EXPECT_EQ(0, c.Records());
}

TEST(MoveToolTest, WithAStepPerMoveEveryReleaseCommits)
{
    TMoveCanvas c(true);
    c.Drag(100, 100, 104, 100);
    ASSERT_EQ(1, c.Records());
    EXPECT_EQ("Move Layer", c.LastRecord()->caption);
    // The square's corner went from 50 to 54 in the document. Subtracting the layer's offset turns
    // that point into image coordinates, so the check holds whether the commit shifts pixels or
    // the offset.
    EXPECT_EQ(0xFFFF0000u, c.Layer()->m_image32.GetPixel(54 - c.Layer()->GetOfsX(), 50 - c.Layer()->GetOfsY()).m_v);
}

TEST(MoveToolTest, AVectorLayerCommitsAtEveryRelease)
{
    // The setting for a step per move is off here, yet the release still commits: vector objects
    // have no pending state. The object goes from (10, 10) by (7, 5) to (17, 15).
    TMoveCanvas c(false, 7);
    CVectorObject* object = c.Doc()->InsertVectorObject(c.Layer(), -1);
    object->SetRect(10, 10, 30, 30);
    c.Drag(20, 20, 27, 25);
    ASSERT_EQ(1, c.Records());
    EXPECT_EQ("Move Vector", c.LastRecord()->caption);
    EXPECT_EQ(17, object->GetX());
    EXPECT_EQ(15, object->GetY());
}

// The pending (10, 3) was dragged without the axis constraint: the Shift
// press commits it whole before the new drag starts.
TEST(MoveToolTest, AShiftPressAfterAFreeDragCommitsThePendingMoveFirst)
{
    TMoveCanvas c(false);
    c.Drag(100, 100, 110, 103);
    EXPECT_EQ(0, c.Records());
    c.ToolState()->SetModifierEmulation(kEmulateShift);
    TPenState pen;
    // Only pressed, never moved, so the one record can come only from the earlier drag. The new
    // drag then starts with the axis lock on.
    c.Edit()->GetToolInput()->Press(1, 120, 120, pen);
    ASSERT_EQ(1, c.Records());
    EXPECT_EQ(10, c.LastRecord()->iparam[1]);
    EXPECT_EQ(3, c.LastRecord()->iparam[2]);
    EXPECT_TRUE(c.Edit()->GetToolInput()->HasLayerMoveDrag());
    EXPECT_TRUE(c.Doc()->IsMoveAxisLock());
}

TEST(MoveToolTest, ReturnCommitsAPendingMoveOfSeveralLayersAsOneStep)
{
    TMoveCanvas c(false);
    int32_t index = 0;
    c.Doc()->AddLayer32(&index, true, false);
    // Both layers are selected before the drag, so one commit must cover them with one record that
    // lists both indexes.
    c.Doc()->SelectLayers({0, 1});
    c.Drag(100, 100, 107, 102);
    EXPECT_EQ(0, c.Records());
    EXPECT_NE(0u, c.Edit()->CommitLayerMove());
    ASSERT_EQ(1, c.Records());
    EXPECT_EQ("Move Layers", c.LastRecord()->caption);
    EXPECT_EQ((std::vector<int>{0, 1}), c.LastRecord()->indexes);
    EXPECT_FALSE(c.Edit()->GetToolInput()->HasLayerMoveDrag());
}

// The first press lifts the selection; with one step per move off its
// release keeps the transform running, and the next press drags it on.
TEST(MoveToolTest, APressDuringTheSelectionsTransformDragsTheTransform)
{
    TMoveCanvas c(false);
    c.Select(TRect(40, 40, 40, 40));
    c.Drag(55, 55, 60, 55);
    ASSERT_TRUE(c.Session()->IsActive());
    const double firstX = c.Session()->GetOffsetX();
    EXPECT_NE(0.0, firstX);
    // The press is outside the selection, which would move the layer if no transform were running.
    // The drag is purely vertical, so the x offset of the first drag must survive.
    c.Drag(100, 100, 100, 108);
    EXPECT_TRUE(c.Session()->IsActive());
    EXPECT_FALSE(c.Edit()->GetToolInput()->HasLayerMoveDrag());
    EXPECT_FALSE(c.Layer()->HasPendingMove());
    EXPECT_EQ(firstX, c.Session()->GetOffsetX());
    EXPECT_NE(0.0, c.Session()->GetOffsetY());
    EXPECT_EQ(0, c.Records());
    // The same commit call also finishes a running transform, which is recorded under its own
    // caption and not as a layer move.
    c.Edit()->CommitLayerMove();
    EXPECT_FALSE(c.Session()->IsActive());
    ASSERT_EQ(1, c.Records());
    EXPECT_EQ("Transform", c.LastRecord()->caption);
}

TEST(MoveToolTest, SubKindOneMovesNothing)
{
    // A step per move is on and the drag starts inside the selection, so with the normal move tool
    // this would start a transform.
    TMoveCanvas c(true);
    c.ToolState()->SetMoveSub1Tool();
    c.Select(TRect(40, 40, 40, 40));
    c.Drag(55, 55, 80, 80);
    EXPECT_FALSE(c.Session()->IsActive());
    EXPECT_FALSE(c.Layer()->HasPendingMove());
    EXPECT_EQ(0, c.Records());
}

} // namespace
} // namespace vask
