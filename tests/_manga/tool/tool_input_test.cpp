/*
 * Drives the tool input with presses, moves and releases on a test canvas and checks the state it
 * keeps between them: the button, the press points, scroll and move offsets, the polyline and the
 * kind of drag. The tool, key mode and held keys are chosen before the press, because they decide
 * what it starts. Where the pointer's path matters, UpdatePointer is called before Move with the
 * same position. Results show up partly in the input itself and partly in the brush, the stroke,
 * the layer or the edit's polyline, and some calls also return flags.
 */
#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/brush/tool_state.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <utility>

namespace vask {
namespace {

const uint32_t kKeyModeSize = 10;
// Bits of the flags that Press, Move and Release return. A size drag must have reported both by
// the time it is released.
const uint32_t kBrushControl = 0x4;
const uint32_t kBrushList = 0x400;

TEST(ToolInputTest, APressOnePixelOutsideTheViewIsIgnoredAPressAtTheOriginTaken)
{
    TStrokeCanvas c(4);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    pen.m_pressure = 1.0;
    // The view's last pixel is (399, 299), so each of these points is outside by one pixel on one
    // axis.
    for (const TPointD& outside : {TPointD{400, 10}, TPointD{10, 300}}) {
        input->Press(1, outside.x, outside.y, pen);
        EXPECT_FALSE(input->IsMouseDown()) << outside.x << "," << outside.y;
        // Even an ignored press gets its release, so the next one starts from an idle input.
        input->Release(1, outside.x, outside.y, pen);
    }
    input->Press(1, 0, 0, pen);
    EXPECT_TRUE(input->IsMouseDown());
    input->Release(1, 0, 0, pen);
    EXPECT_FALSE(input->IsMouseDown());
}

// Every pointer update makes the drawing tools' velocity 0.7 x (old + delta).
TEST(ToolInputTest, PointerUpdatesSmoothTheVelocity)
{
    TStrokeCanvas c(4);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    input->UpdatePointer(10, 20, false);
    input->UpdatePointer(20, 16, false);
    const CMangaTools* tools = c.Edit()->GetTools();
    // From rest at (0, 0), the first update gives x 0.7 * 10 = 7 and the second 0.7 * (7 + 10) =
    // 11.9. For y, the 14 of the first update becomes 0.7 * (14 - 4) = 7.
    EXPECT_DOUBLE_EQ(0.7 * (0.7 * 10 + 10), tools->GetPointerVelocityX());
    EXPECT_DOUBLE_EQ(0.7 * (0.7 * 20 - 4), tools->GetPointerVelocityY());
}

// Alt+Ctrl keeps the stroke from starting at a key-mode-10 press; without
// held keys a shape mode other than freehand does the same.
void NoStrokeAtPress(TStrokeCanvas& c)
{
    c.Env()->m_brushMode = kShapeLine;
}

// The size the brush has after a key-mode-10 press at x = 50, moves to the
// given x positions and the release, at zoom 1.
double SizeAfterDrag(TStrokeCanvas& c, double start, const std::vector<double>& moves, uint32_t& flags)
{
    CBrushInfo* brush = c.Env()->GetStrokeBrush();
    brush->SetSize(start, true);
    // Without this the same press would also begin a brush stroke. It has to come before Press,
    // which is where that is decided.
    NoStrokeAtPress(c);
    c.Edit()->SetKeyMode(kKeyModeSize);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    pen.m_pressure = 1.0;
    input->Press(1, 50, 50, pen);
    EXPECT_TRUE(input->IsSizeDrag());
    flags = 0;
    // Flags are gathered over the whole drag, so a caller can't tell which call raised a bit, only
    // that one of them did.
    for (const double x : moves)
        flags |= input->Move(1, x, 50, pen);
    // With no moves, the release falls on the press position, which makes a drag without any
    // horizontal travel.
    flags |= input->Release(1, moves.empty() ? 50 : moves.back(), 50, pen);
    EXPECT_FALSE(input->IsSizeDrag());
    // Leaves the size mode again, so the function can run several times on one canvas, as the
    // tests below do.
    c.Edit()->SetKeyMode(0);
    return brush->GetSize();
}

TEST(ToolInputTest, TheBrushSizeDragFollowsTheHorizontalMoveTwiceAsFastAbove100)
{
    TStrokeCanvas c(4);
    ASSERT_NE(nullptr, c.Env()->GetStrokeBrush());
    uint32_t flags = 0;
    // The drag covers 90 - 50 = 40 pixels. Below 100 each pixel adds 0.25, so 20 becomes 30; above
    // 100 it adds 0.5, so 200 becomes 220.
    EXPECT_DOUBLE_EQ(30.0, SizeAfterDrag(c, 20.0, {70, 90}, flags));
    EXPECT_EQ(kBrushControl | kBrushList, flags & (kBrushControl | kBrushList));
    EXPECT_DOUBLE_EQ(220.0, SizeAfterDrag(c, 200.0, {70, 90}, flags));
}

TEST(ToolInputTest, ASizePressWithoutHorizontalMoveGivesTheBaseSizeBack)
{
    TStrokeCanvas c(4);
    CBrushInfo* brush = c.Env()->GetStrokeBrush();
    ASSERT_NE(nullptr, brush);
    uint32_t flags = 0;
    brush->SetSize(40.0, true);
    // Moves the current size away from the base of 40, so that getting 40 back at the end means
    // something.
    brush->SetCurSize(55.0);
    brush->m_R = 40.0;
    NoStrokeAtPress(c);
    c.Edit()->SetKeyMode(kKeyModeSize);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    input->Press(1, 50, 50, pen);
    // Moves down by 30 pixels but not sideways. The drag reads x alone, so this still counts as a
    // press without a move.
    input->Move(1, 50, 80, pen);
    flags = input->Release(1, 50, 80, pen);
    EXPECT_DOUBLE_EQ(40.0, brush->GetSize());
    EXPECT_NE(0u, flags & kBrushList);
    // A sideways drag afterwards works as usual: 40 pixels at 0.25 each take 40 to 50.
    EXPECT_DOUBLE_EQ(50.0, SizeAfterDrag(c, 40.0, {90}, flags));
}

TEST(ToolInputTest, APressZeroesTheScrollOffsetAndMarksItselfActiveUntilItsRelease)
{
    TStrokeCanvas c(4);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    // An offset left from before the press. The press must clear it, or scrolling from an earlier
    // drag would shift the new one.
    input->AddOffset(5.0, -3.0);
    input->Press(1, 20, 30, pen);
    EXPECT_TRUE(input->IsPressActive());
    EXPECT_EQ(0.0, input->GetOffsetX());
    // Offsets add up while the press is active: two calls give 2.5 + 2.5 = 5 and 1 + 1 = 2. The
    // key mode's x stays at the press position, 20, and does not follow them.
    input->AddOffset(2.5, 1.0);
    input->AddOffset(2.5, 1.0);
    EXPECT_EQ(5.0, input->GetOffsetX());
    EXPECT_EQ(2.0, input->GetOffsetY());
    EXPECT_EQ(20.0, input->GetKeyModeX());
    input->Release(1, 20, 30, pen);
    EXPECT_FALSE(input->IsPressActive());
}

const int kKeyShift = 16;
const int kKeyCtrl = 17;
const uint32_t kKeyModeCloneSource = 5;
const uint32_t kToolFlag = 0x2000;

// The offset lives in each stroke's own brush copy, from the plain press
// that set it on; the shared brush keeps its own.
TEST(ToolInputTest, ACloneSourcePressThenAPlainPressSetTheOffsetOnce)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetCloneTool();
    CMangaToolInput* input = c.Edit()->GetToolInput();
    // The brush shared through the environment. It is kept to compare with the brush of each
    // stroke, which must be a different object.
    const CBrushInfo* shared = c.Env()->GetStroke().GetBrush();
    ASSERT_NE(nullptr, shared);
    TPenState pen;
    c.Edit()->SetKeyMode(kKeyModeCloneSource);
    // The source point is rounded to whole pixels, (100.6, 50.2) to (101, 50). It is stored at
    // this press, and the input then waits for a plain press to complete the offset.
    EXPECT_EQ(kToolFlag, input->Press(1, 100.6, 50.2, pen) & kToolFlag);
    input->Release(1, 100.6, 50.2, pen);
    EXPECT_TRUE(input->IsAwaitingCloneDestination());
    c.Edit()->SetKeyMode(0);
    // Reads the offset between press and release, while the stroke that holds it is still being
    // drawn.
    const auto pressedOffset = [&](double x, double y) {
        input->Press(1, x, y, pen);
        const CBrushInfo* stroke = c.Edit()->GetStroke().GetBrush();
        EXPECT_TRUE(c.Tools()->IsStroking());
        EXPECT_NE(shared, stroke);
        const std::pair<int32_t, int32_t> offset(stroke->GetCloneOffsetX(), stroke->GetCloneOffsetY());
        input->Release(1, x, y, pen);
        return offset;
    };
    // The offset is source minus destination: 101 - 40 = 61 and 50 - 70 = -20.
    EXPECT_EQ(pressedOffset(40.0, 70.0), std::make_pair(101 - 40, 50 - 70));
    EXPECT_FALSE(input->IsAwaitingCloneDestination());
    // The second press keeps (61, -20). Measuring again from the source would give (91, 40), and
    // copying would no longer stay aligned from stroke to stroke.
    EXPECT_EQ(pressedOffset(10.0, 10.0), std::make_pair(61, -20));
    EXPECT_EQ(0, shared->GetCloneOffsetX());
    EXPECT_EQ(0, shared->GetCloneOffsetY());
}

TEST(ToolInputTest, APressWhileInputIsSuspendedOnlyMarksItselfActive)
{
    TStrokeCanvas c(4);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    // Press-active and mouse-down are separate states. While suspended, a press sets just the
    // first and returns no flags, and its release still has to clear it.
    c.Edit()->SetToolMode(CMangaEdit::kModeSuspended);
    TPenState pen;
    EXPECT_EQ(0u, input->Press(1, 20, 20, pen));
    EXPECT_TRUE(input->IsPressActive());
    EXPECT_FALSE(input->IsMouseDown());
    EXPECT_EQ(0u, input->Release(1, 20, 20, pen));
    EXPECT_FALSE(input->IsPressActive());
}

TEST(ToolInputTest, TheReleaseReturnsToIdleWithButtonOne)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetHandTool();
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    input->Press(2, 20, 20, pen);
    EXPECT_TRUE(input->IsMouseDown());
    EXPECT_EQ(2, input->GetButton());
    input->Release(2, 20, 20, pen);
    EXPECT_FALSE(input->IsMouseDown());
    // Button 1 is the idle value and doesn't mean that a button is held; IsMouseDown tells that.
    EXPECT_EQ(1, input->GetButton());
}

TEST(ToolInputTest, ThePressPointsFollowTheViewAndTheSnap)
{
    TStrokeCanvas c(4);
    c.SetZoom(2.0);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    // At zoom 2 the view point (21, 41.2) is document point (10.5, 20.6), which snaps to (11, 21).
    // The snapped view point is calculated back from there, 11 * 2 = 22, rather than by rounding
    // 21.
    input->SetPressPointDown(true, 21.0, 41.2);
    EXPECT_TRUE(input->IsMouseDown());
    EXPECT_DOUBLE_EQ(21.0, input->GetPressViewPoint().x);
    EXPECT_DOUBLE_EQ(10.5, input->GetPressDocPoint().x);
    EXPECT_DOUBLE_EQ(20.6, input->GetPressDocPoint().y);
    EXPECT_DOUBLE_EQ(11.0, input->GetSnapPressDocPoint().x);
    EXPECT_DOUBLE_EQ(21.0, input->GetSnapPressDocPoint().y);
    EXPECT_DOUBLE_EQ(22.0, input->GetSnapPressViewPoint().x);
}

enum TNaviTool { kHand, kRotate, kBrush };

// A row sets up the state that the kind of drag is worked out from; expected is one of the
// kNavigation values of CMangaToolInput.
struct TNaviCase {
    const char* name;
    TNaviTool tool;
    int key;          // held key, 0 none
    uint32_t keyMode; // with the matching pan or rotate flag
    bool down;
    int32_t expected;
};

TEST(ToolInputTest, TheNavigationDragFollowsToolKeysAndKeyModes)
{
    const TNaviCase cases[] = {
        {"hand", kHand, 0, 0, true, CMangaToolInput::kNavigationPan},
        {"hand with Shift rotates", kHand, kKeyShift, 0, true, CMangaToolInput::kNavigationRotate},
        {"hand with Ctrl does nothing", kHand, kKeyCtrl, 0, true, CMangaToolInput::kNavigationNone},
        {"hand with the mouse up", kHand, 0, 0, false, CMangaToolInput::kNavigationNone},
        {"rotate tool", kRotate, 0, 0, true, CMangaToolInput::kNavigationRotate},
        {"brush", kBrush, 0, 0, true, CMangaToolInput::kNavigationNone},
        {"brush in pan mode", kBrush, 0, CMangaEdit::kKeyModePan, true, CMangaToolInput::kNavigationPan},
        {"brush in rotate mode", kBrush, 0, CMangaEdit::kKeyModeRotate, true, CMangaToolInput::kNavigationRotate},
    };
    for (const TNaviCase& t : cases) {
        TStrokeCanvas c(4);
        if (t.tool == kHand)
            c.ToolState()->SetHandTool();
        else if (t.tool == kRotate)
            c.ToolState()->SetRotateTool();
        if (t.key != 0)
            c.Edit()->KeyDown(t.key);
        c.Edit()->SetKeyMode(t.keyMode);
        CMangaToolInput* input = c.Edit()->GetToolInput();
        // The pan and rotate keys are flags of their own beside the key mode, so a row has to set
        // both. Rows with key mode 0 leave the two flags off.
        input->SetPanKey(t.keyMode == CMangaEdit::kKeyModePan);
        input->SetRotateKey(t.keyMode == CMangaEdit::kKeyModeRotate);
        // Sets the state directly instead of pressing, so no stroke or other tool action gets in
        // the way.
        input->SetMouseDown(t.down);
        EXPECT_EQ(t.expected, input->GetNavigationDrag()) << t.name;
        // The two queries must agree for every row, as callers may use either of them.
        EXPECT_EQ(t.expected == CMangaToolInput::kNavigationNone, input->IsNoNavigationDrag()) << t.name;
    }
}

enum TPolylineTool { kSelectPolygon, kFillPolygon, kBrushPolyline };

struct TPolylineCase {
    const char* name;
    TPolylineTool tool;
    bool locked;
    int key;
    std::vector<TPointD> presses; // button 1, or button 2 where y < 0
    std::vector<TPointD> expected;
};

TEST(ToolInputTest, PolylinePressesAddAndRemovePoints)
{
    const TPolylineCase cases[] = {
        {"selection rounds the snapped point", kSelectPolygon, false, 0, {{10.4, 20.6}}, {{10, 21}}},
        {"the same point twice is added once", kSelectPolygon, false, 0, {{10.4, 20.6}, {10.2, 20.7}}, {{10, 21}}},
        {"button 2 removes the last point", kSelectPolygon, false, 0, {{10, 10}, {30, 10}, {0, -1}}, {{10, 10}}},
        {"a locked layer still takes selection points", kSelectPolygon, true, 0, {{10, 10}}, {{10, 10}}},
        {"a locked layer takes no fill points", kFillPolygon, true, 0, {{10, 10}}, {}},
        {"fill points need no key held", kFillPolygon, false, kKeyCtrl, {{10, 10}}, {}},
        {"brush points sit at pixel centres", kBrushPolyline, false, 0, {{10.9, 20.2}}, {{10.5, 20.5}}},
        {"Shift adds no brush point", kBrushPolyline, false, kKeyShift, {{10.9, 20.2}}, {}},
    };
    for (const TPolylineCase& t : cases) {
        TStrokeCanvas c(4);
        if (t.tool == kSelectPolygon) {
            c.ToolState()->SetSelectPolygonTool();
        } else if (t.tool == kFillPolygon) {
            c.ToolState()->SetFillPolygonTool();
        } else {
            // A brush polyline is not a separate tool but a shape mode of the brush, so the canvas
            // keeps its default tool here.
            c.Env()->m_brushMode = kShapePolyline;
        }
        c.Layer()->SetLocked(t.locked);
        if (t.key != 0)
            c.Edit()->KeyDown(t.key);
        CMangaToolInput* input = c.Edit()->GetToolInput();
        TPenState pen;
        for (const TPointD& p : t.presses) {
            const int32_t button = p.y < 0 ? 2 : 1;
            // The negative y is a mark for button 2 and not a position, so a point inside the view
            // takes its place.
            const double y = p.y < 0 ? 5.0 : p.y;
            input->Press(button, p.x, y, pen);
            input->Release(button, p.x, y, pen);
        }
        const std::vector<TPointD>& polyline = c.Edit()->GetPolyline();
        // Has to be an ASSERT: with fewer expected points than real ones, the loop below would
        // read past the end of the expected list.
        ASSERT_EQ(t.expected.size(), polyline.size()) << t.name;
        for (size_t i = 0; i < polyline.size(); ++i) {
            EXPECT_DOUBLE_EQ(t.expected[i].x, polyline[i].x) << t.name;
            EXPECT_DOUBLE_EQ(t.expected[i].y, polyline[i].y) << t.name;
        }
    }
}

TEST(ToolInputTest, LassoDragsCollectPointsAveragedBelowZoomTwo)
{
    for (const double zoom : {1.0, 2.0}) {
        TStrokeCanvas c(4);
        c.SetZoom(zoom);
        c.ToolState()->SetFillLassoTool();
        CMangaToolInput* input = c.Edit()->GetToolInput();
        TPenState pen;
        input->Press(1, 10, 10, pen);
        for (const double x : {13.0, 16.0}) {
            input->UpdatePointer(x, 10, true);
            input->Move(1, x, 10, pen);
        }
        const std::vector<TPointD>& polyline = c.Edit()->GetPolyline();
        // Two moves give two points, so the press itself adds none.
        ASSERT_EQ(2u, polyline.size()) << zoom;
        if (zoom < 2.0) {
            // Below zoom 2 each point is averaged with the two before it. The first counts the
            // press twice, (13 + 10 + 10) / 3 = 11, and the second uses that averaged 11 instead
            // of the raw 13.
            EXPECT_NEAR(11.0, polyline[0].x, 1e-9);
            EXPECT_NEAR((16.0 + 11.0 + 10.0) / 3.0, polyline[1].x, 1e-9);
        } else {
            // From zoom 2 on the points are just converted to document units, 13 / 2 = 6.5 and 16
            // / 2 = 8.
            EXPECT_NEAR(6.5, polyline[0].x, 1e-9);
            EXPECT_NEAR(8.0, polyline[1].x, 1e-9);
        }
        input->Release(1, 16, 10, pen);
    }
}

TEST(ToolInputTest, ASelectionMoveOffsetFollowsThePointerUntilTheInputIsReset)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetSelectRectTool();
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    input->Press(1, 10, 10, pen);
    // Has to come after the press, since the offset is measured from the press point: 17.5 - 10 =
    // 7.5 and 4 - 10 = -6.
    input->StartSelectionMove();
    input->UpdatePointer(17.5, 4, true);
    input->Move(1, 17.5, 4, pen);
    EXPECT_DOUBLE_EQ(7.5, input->GetMoveX());
    EXPECT_DOUBLE_EQ(-6.0, input->GetMoveY());
    EXPECT_EQ(CMangaToolInput::kNavigationNone, input->GetNavigationDrag());
    input->Release(1, 17.5, 4, pen);
    // The offset is read again only after this reset, so the test does not settle its value
    // between the release and the reset.
    c.Edit()->ResetInput(false);
    EXPECT_EQ(0.0, input->GetMoveX());
}

TEST(ToolInputTest, APickedObjectFollowsTheDragInDocumentUnitsAndACancelPutsItBack)
{
    TStrokeCanvas c(4);
    c.SetZoom(2.0);
    c.ToolState()->SetPathLayerMode();
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    // Puts the pointer on the press position first, so the drag that follows is exactly 30 - 10 =
    // 20 by 16 - 10 = 6 view pixels, or 10 by 3 in the document at zoom 2.
    input->UpdatePointer(10, 10, false);
    input->Press(1, 10, 10, pen);
    // Marks an object as picked by hand, so the test needs no real object under the press point.
    c.Edit()->GetVectorEditState().m_picked = true;
    input->UpdatePointer(30, 16, true);
    input->Move(1, 30, 16, pen);
    EXPECT_DOUBLE_EQ(10.0, c.Layer()->GetMoveDX());
    EXPECT_DOUBLE_EQ(3.0, c.Layer()->GetMoveDY());
    // Starts as true, so the false checked below can only have been written by CancelPress.
    bool committed = true;
    c.Edit()->CancelPress(committed);
    EXPECT_FALSE(committed);
    EXPECT_FALSE(c.Layer()->HasPendingMove());
    EXPECT_FALSE(c.Edit()->GetVectorEditState().m_picked);
}

} // namespace
} // namespace vask
