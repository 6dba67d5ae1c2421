/*
 * Checks what the edit context picks or permits at a point or for the current tool: a colour, a
 * layer, the start of a new text, an ellipse for the snap ruler, and shape tools on a vector
 * layer. The tests put pixels, text or drag points in place directly, call one command or query,
 * and compare its result with the state left in the document, the brush environment or the ruler.
 * A layer pick reports its changes as update flags, and 0 means that nothing was hit.
 */
#include "_manga/ruler/snap_ruler.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kOpaqueBlack = 0xFF000000u;
const uint32_t kWhite = 0xFFFFFFFFu;

// Both corners are included, so 0, 0, 2, 2 fills 9 pixels. The pixels go straight into the image,
// so UpdateAll has to follow for the layer to take note of them.
void Paint(CMangaLayer* layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour)
{
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x)
            layer->m_image32.SetPixel(x, y, TPixel32{colour});
    }
    layer->UpdateAll();
}

TEST(EditPickingTest, AnAveragedPickAtTheCornerTakesOnlyThePixelsInside)
{
    TStrokeCanvas c(4);
    Paint(c.Layer(), 0, 0, 2, 2, kOpaqueBlack);
    // At radius 2 the 5 by 5 pixels around (0, 0) are averaged, and 16 of them lie outside the
    // canvas. If those counted, the result would not be pure black.
    c.Env()->m_spoitRadius = 2;
    ASSERT_EQ(2, c.Env()->GetSpoitRadius());
    EXPECT_FALSE(c.Edit()->CanPickColorAt(-1, 0, false));
    EXPECT_EQ(kOpaqueBlack, c.Edit()->SampleCanvasColor(0, 0)) << "the 9 black pixels inside, nothing outside";
    EXPECT_EQ(0x1000u, c.Edit()->PickColorAt(0, 0, false));
    EXPECT_EQ(kOpaqueBlack, c.Env()->GetForeColor());
    // Radius 0 reads a single pixel. (3, 3) is just beyond the black square and gives plain white,
    // whereas radius 2 would mix in some black.
    c.Env()->m_spoitRadius = 0;
    EXPECT_EQ(kWhite, c.Edit()->SampleCanvasColor(3, 3));
}

TEST(EditPickingTest, ALayerPickMakesTheInkedLayerCurrentAndAToggleKeepsTheOnlyMark)
{
    TStrokeCanvas c(4);
    Paint(c.Layer(), 50, 50, 52, 52, kOpaqueBlack);
    int32_t index = 0;
    // The new layer becomes current and has no ink, so the pick has to pass over it to reach layer
    // 0.
    c.Doc()->AddLayer32(&index, true, false);
    ASSERT_NE(0, c.Doc()->GetCurrentIndex());
    EXPECT_EQ(0x20202u, c.Edit()->PickLayerAt(51, 51, false));
    EXPECT_EQ(0, c.Doc()->GetCurrentIndex());
    EXPECT_TRUE(c.Edit()->IsLayerPicked());

    EXPECT_EQ(0x20202u, c.Edit()->PickLayerAt(51, 51, true));
    EXPECT_EQ(0, c.Doc()->GetCurrentIndex());
    EXPECT_TRUE(c.Doc()->IsLayerMarked(0)) << "the only marked layer is marked again";

    // A miss also takes back the picked state that the earlier hits have set.
    EXPECT_EQ(0u, c.Edit()->PickLayerAt(200, 200, false)) << "no ink there";
    EXPECT_FALSE(c.Edit()->IsLayerPicked());
}

// A new text may start with the text tool on an editable layer, away from
// the text layers under the pointer and the text objects of a current
// vector layer.
TEST(EditPickingTest, ANewTextStartsOnlyAwayFromOtherText)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetTextTool();
    // The pointer is moved to the point before the question, since the text layers that matter are
    // those under the pointer.
    c.Edit()->UpdatePointer(30, 30, false);
    EXPECT_TRUE(c.Edit()->CanPlaceText(30, 30));
    int32_t index = 0;
    CMangaLayer* text = c.Doc()->AddTextLayer(&index, true);
    text->GetText().AddLine(u"Hello");
    text->GetText().SetOfs(20, 20);
    // The detail rectangle read below comes from the rendered text, so rendering has to come
    // first.
    text->RenderText();
    // Layer 0 becomes current again, so the refusal below is due to the text layer under the
    // pointer and not to the current layer.
    c.Doc()->SetCurrentLayer(0);
    const TRect box = text->GetDetailRect();
    ASSERT_FALSE(box.IsEmpty());
    const int32_t cx = box.x + box.w / 2;
    const int32_t cy = box.y + box.h / 2;
    c.Edit()->UpdatePointer(cx, cy, false);
    EXPECT_FALSE(c.Edit()->CanPlaceText(cx, cy)) << "a text layer under the pointer";
    c.Edit()->UpdatePointer(box.x + box.w + 50, cy, false);
    EXPECT_TRUE(c.Edit()->CanPlaceText(box.x + box.w + 50, cy));
    CMangaLayer* vector = c.Doc()->AddVectorLayer(&index, true);
    c.Doc()->SetCurrentLayer(index);
    vector->SetLocked(true);
    EXPECT_FALSE(c.Edit()->CanPlaceText(box.x + box.w + 50, cy)) << "a locked current vector layer";
    vector->SetLocked(false);
    EXPECT_TRUE(c.Edit()->CanPlaceText(box.x + box.w + 50, cy));
    c.ToolState()->SetBrushTool();
    EXPECT_FALSE(c.Edit()->CanPlaceText(box.x + box.w + 50, cy));
}

TEST(EditPickingTest, AnEllipseSnapFromATinyDragIsRefused)
{
    TStrokeCanvas c(4);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    CSnapRuler* ruler = c.Doc()->GetSnapRuler();
    const struct {
        double w;
        double h;
        bool refuse;
        bool made;
    } cases[] = {{3, 3, true, false}, {3, 3, false, true}, {30, 20, true, true}};
    for (const auto& k : cases) {
        // Three old points show what a refusal does to them: the ruler ends with 0 points, not 3,
        // so the former curve is dropped as well. The 3 by 3 drag is refused only when refusal is
        // asked for; otherwise it yields the same 65 points as the large one.
        ruler->m_curvePoints.assign(3, TPointD(1, 1));
        const TPointD press(10, 10);
        const TPointD current(10 + k.w, 10 + k.h);
        input->SetPressPoints(press, press, press, press);
        input->SetDocPoints(current, current, current);
        EXPECT_EQ(k.made, c.Edit()->MakeEllipseSnapFromDrag(k.refuse)) << k.w;
        EXPECT_EQ(k.made ? 65u : 0u, ruler->m_curvePoints.size()) << k.w;
    }
}

TEST(EditPickingTest, ShapeToolsOnATurnedVectorLayer)
{
    TStrokeCanvas c(4);
    int32_t index = 0;
    c.Doc()->AddVectorLayer(&index, true);
    // On a view turned by 0.3 radians the first two tools in the table are refused and the other
    // two stay allowed.
    c.View()->GetViewTransform()->SetAngle(0.3);
    const struct {
        void (CToolState::*set)();
        bool allowed;
    } cases[] = {{&CToolState::SetFillRectTool, false},
                 {&CToolState::SetFillSub9Tool, false},
                 {&CToolState::SetFillRectFrameTool, true},
                 {&CToolState::SetFillPolygonTool, true}};
    for (const auto& k : cases) {
        (c.ToolState()->*k.set)();
        EXPECT_EQ(k.allowed, c.Edit()->IsShapeToolAllowed());
    }
    // Tool and layer are those of the first refused row, so the turn alone was the reason.
    c.View()->GetViewTransform()->SetAngle(0.0);
    c.ToolState()->SetFillRectTool();
    EXPECT_TRUE(c.Edit()->IsShapeToolAllowed());
}

} // namespace
} // namespace vask
