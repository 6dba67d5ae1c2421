/*
 * Checks the cursor number ChooseCursor returns for a given state of the editor: the tool, the
 * pointer position, the held keys, layer protection, the selection mask, a curve ruler's panel,
 * the tool mode and the busy flag. Each test sets up one such state on a TStrokeCanvas and then
 * changes a single input between two expectations, so a changed number points to the input that
 * caused it. No press or stroke is needed, as the choice depends on state alone.
 */
#include "_manga/ruler/snap_ruler.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Writes the same numbers as the last position and as all three document points, so a test need
// not know which of them a cursor rule reads.
void PointAt(TStrokeCanvas& c, double x, double y)
{
    c.Edit()->GetToolInput()->SetLastPos(x, y);
    c.Edit()->GetToolInput()->SetDocPoints({x, y}, {x, y}, {x, y});
}

TEST(EditCursorTest, TheSelectionCursorTakesTheKeysBeforeTheToggles)
{
    TStrokeCanvas c(4);
    PointAt(c, 20, 20);
    c.ToolState()->SetSelectRectTool();
    EXPECT_EQ(22, c.Edit()->ChooseCursor());
    c.Settings()->m_selectionAdd = 1;
    EXPECT_EQ(24, c.Edit()->ChooseCursor());
    // 17 is the virtual key of Ctrl. With the toggle still at 1 the cursor goes from 24 to 25
    // while the combine mode stays 1: the cursor ranks the key first, the combine mode the toggle.
    c.Edit()->KeyDown(17);
    EXPECT_EQ(25, c.Edit()->ChooseCursor()) << "Ctrl subtracts in the cursor while the toggle adds";
    EXPECT_EQ(1, c.Edit()->GetSelectionCombineMode());
    c.Edit()->KeyUp(17);
}

TEST(EditCursorTest, TheBrushOnAProtectedLayerIsRefusedOverTransparentPixels)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetBrushTool();
    c.Layer()->SetProtectAlpha(true);
    PointAt(c, 10, 10);
    EXPECT_EQ(17, c.Edit()->ChooseCursor());
    // Alpha 0xFF in the one pixel under the pointer is enough to turn the refusal 17 into 14.
    c.Layer()->m_image32.SetPixel(10, 10, TPixel32{0xFF112233u});
    EXPECT_EQ(14, c.Edit()->ChooseCursor());
    c.Layer()->SetProtectAlpha(false);
    // The pixel is cleared again, so this time only the missing protection can explain the 14.
    c.Layer()->m_image32.SetPixel(10, 10, TPixel32{0});
    EXPECT_EQ(14, c.Edit()->ChooseCursor());
}

TEST(EditCursorTest, TheSuperEllipseSelectionShowsTheArrowOrTheSelectionMove)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetSelectSuperEllipseTool();
    PointAt(c, 30, 30);
    EXPECT_EQ(0, c.Edit()->ChooseCursor());
    if (c.Doc()->GetCurrentSelectMask() == nullptr)
        c.Doc()->AddSelectMask(c.Doc()->GetWidth(), c.Doc()->GetHeight());
    CSelectMask* mask = c.Doc()->GetCurrentSelectMask();
    ASSERT_NE(nullptr, mask);
    // The mask gets the document's size before its single pixel is set, so that (30, 30) exists in
    // it.
    mask->GetMask().Resize(c.Doc()->GetWidth(), c.Doc()->GetHeight());
    mask->GetMask().SetPixel(30, 30, TPixel8{255});
    EXPECT_EQ(23, c.Edit()->ChooseCursor());
    c.ToolState()->SetBrushTool();
    EXPECT_EQ(14, c.Edit()->ChooseCursor()) << "inside the selection";
    PointAt(c, 31, 30);
    EXPECT_EQ(17, c.Edit()->ChooseCursor()) << "outside it";
}

// A curve ruler's panel: the rotate control 6, the other controls 0, the
// panel right of the button strip 5; elsewhere a brush without a picked
// curve point is refused.
TEST(EditCursorTest, TheCurveRulerPanelChoosesItsControlsCursors)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetBrushTool();
    CSnapRuler* ruler = c.Doc()->GetSnapRuler();
    ruler->SetKind(kSnapCurve);
    // The panel spans x 10 to 160 and its icons are 20 wide. At y 20, x 15 falls in icon 3 and 40
    // in icon 2; 77 lies between icon 1, which ends at 76, and the strip's edge at 78, so the
    // brush is refused; 140 is right of the strip, but icon 0 goes before the 5.
    ruler->m_panelRect = TRect(10, 10, 150, 24);
    ruler->m_stripRight = 78;
    ruler->m_iconRects[0] = TRect(138, 12, 20, 20);
    ruler->m_iconRects[1] = TRect(56, 12, 20, 20);
    ruler->m_iconRects[2] = TRect(34, 12, 20, 20);
    ruler->m_iconRects[3] = TRect(12, 12, 20, 20);
    const struct {
        double x;
        int32_t cursor;
    } cases[] = {{15, 6}, {40, 0}, {77, 17}, {78, 5}, {100, 5}, {140, 0}, {170, 17}};
    for (const auto& k : cases) {
        PointAt(c, k.x, 20);
        EXPECT_EQ(k.cursor, c.Edit()->ChooseCursor()) << k.x;
    }
}

TEST(EditCursorTest, ToolModesAndTheBusyFlagOverrideTheTool)
{
    TStrokeCanvas c(4);
    PointAt(c, 20, 20);
    c.ToolState()->SetHandTool();
    EXPECT_EQ(18, c.Edit()->ChooseCursor());
    c.Edit()->SetToolMode(CMangaEdit::kModeFilter);
    EXPECT_EQ(18, c.Edit()->ChooseCursor());
    c.ToolState()->SetBrushTool();
    EXPECT_EQ(1, c.Edit()->ChooseCursor()) << "only the hand is left in a filter dialog";
    c.Edit()->SetToolMode(CMangaEdit::kModeNormal);
    EXPECT_EQ(14, c.Edit()->ChooseCursor());
    c.Edit()->SetBusy(true);
    EXPECT_EQ(2, c.Edit()->ChooseCursor());
    c.Edit()->SetBusy(false);
    // 32 is the virtual key of Space. Mode and busy flag are back to normal and the brush is still
    // set, so the 18 comes from the key.
    c.Edit()->KeyDown(32);
    EXPECT_EQ(18, c.Edit()->ChooseCursor()) << "Space pans";
    c.Edit()->KeyUp(32);
}

} // namespace
} // namespace vask
