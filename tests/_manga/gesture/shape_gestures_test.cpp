// The shape, fill and selection gestures: the dragged box, the brush shape
// outlines, the bucket's click and drag, and the box tools' releases.
#include "_manga/brush/pen_stroke.h"
#include "_manga/edit/select_ops.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

const double kPi = 3.14159265358979323846;

// The press and current points of a drag (document = view at zoom 1 unless
// the view is turned).
void SetShapeDrag(TStrokeCanvas& c, const TPointD& from, const TPointD& to)
{
    // The drag is stored in both document and view coordinates, converted with the transform in
    // force at this moment. A test that turns the view must therefore do so before calling this,
    // or the two sets of points disagree.
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPointD v0, v1;
    c.View()->CanvasToView(from.x, from.y, v0.x, v0.y);
    c.View()->CanvasToView(to.x, to.y, v1.x, v1.y);
    input->SetPressPoints(v0, from, from, v0);
    input->SetDocPoints(to, to, v1);
    input->SetLastPos(v1.x, v1.y);
}

std::vector<TPointD> LastStroke(TStrokeCanvas& c)
{
    std::vector<TPointD> out;
    const CPenStroke& stroke = c.View()->GetLastStroke();
    for (int32_t i = 0; i < stroke.GetCount(); ++i)
        out.push_back(TPointD(stroke.GetSample(i).m_x, stroke.GetSample(i).m_y));
    return out;
}

void ExpectPoints(const std::vector<TPointD>& expected, const std::vector<TPointD>& actual)
{
    // The sizes must match before the loop indexes both vectors. A fatal failure here leaves only
    // this helper, and the calling test carries on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(expected[i].x, actual[i].x) << i;
        EXPECT_DOUBLE_EQ(expected[i].y, actual[i].y) << i;
    }
}

TEST(ShapeGestures, SquaringTakesTheLargerSideWithItsOwnSign)
{
    TStrokeCanvas c(4);
    // The drag is 30 to the right and 10 up. Squared, both sides become 30 and the height keeps
    // its upward sign, so the box runs from y = 50 up to 20.
    SetShapeDrag(c, {50, 50}, {80, 40});
    double x, y, w, h, vw, vh;
    c.Edit()->GetToolInput()->GetShapeRect(x, y, w, h, vw, vh, true, false);
    EXPECT_DOUBLE_EQ(50, x);
    EXPECT_DOUBLE_EQ(20, y);
    EXPECT_DOUBLE_EQ(30, w);
    EXPECT_DOUBLE_EQ(30, h);
    // The last flag makes the press point the centre: 30 and 10 extend to both sides of (50, 50),
    // giving a 60 by 20 box from (20, 40).
    c.Edit()->GetToolInput()->GetShapeRect(x, y, w, h, vw, vh, false, true);
    EXPECT_DOUBLE_EQ(20, x);
    EXPECT_DOUBLE_EQ(40, y);
    EXPECT_DOUBLE_EQ(60, w);
    EXPECT_DOUBLE_EQ(20, h);
}

TEST(ShapeGestures, TurnedViewBoxIsCentredOnTheDragOnScreen)
{
    TStrokeCanvas c(4);
    // The angle is set before the drag so that the stored view points are the turned ones.
    c.View()->GetViewTransform()->SetAngle(30 * kPi / 180);
    SetShapeDrag(c, {100, 100}, {160, 130});
    TPointD v0, v1, centre;
    c.View()->CanvasToView(100, 100, v0.x, v0.y);
    c.View()->CanvasToView(160, 130, v1.x, v1.y);
    c.View()->ViewToCanvas((v0.x + v1.x) / 2, (v0.y + v1.y) / 2, centre.x, centre.y);
    double x, y, w, h, vw, vh;
    c.Edit()->GetToolInput()->GetShapeRect(x, y, w, h, vw, vh, false, false);
    // The tolerance allows for rounding in the conversions through the turned view, where exact
    // equality would be too strict.
    EXPECT_NEAR(centre.x, x + w / 2, 1e-9);
    EXPECT_NEAR(centre.y, y + h / 2, 1e-9);
    EXPECT_NEAR(std::fabs(v1.x - v0.x), vw, 1e-9);
    EXPECT_NEAR(std::fabs(v1.y - v0.y), vh, 1e-9);
}

// Half the dot size of 4 is 2, so the sides at 10 and 50 move to 12 and 48. The commit returns 0
// although the stroke was made, so the result is checked through the stroke's points, the fifth of
// which closes the outline.
TEST(ShapeGestures, DotPenRectangleMovesInByHalfTheDotSize)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetDotTool();
    c.Env()->m_brushMode = kShapeRect;
    c.Env()->GetStrokeBrush()->SetType(kBrushDot);
    c.Env()->GetStrokeBrush()->m_params.m_dotSize = 4;
    SetShapeDrag(c, {10, 10}, {50, 50});
    EXPECT_EQ(0u, c.Edit()->GetToolInput()->CommitBrushRect());
    ExpectPoints({{12, 12}, {48, 12}, {48, 48}, {12, 48}, {12, 12}}, LastStroke(c));
}

TEST(ShapeGestures, BrushLineRunsThroughPixelCentres)
{
    TStrokeCanvas c(4);
    c.Env()->m_brushMode = kShapeLine;
    SetShapeDrag(c, {10.7, 3.2}, {20.1, 3.9});
    c.Edit()->GetToolInput()->CommitBrushLine();
    ExpectPoints({{10.5, 3.5}, {20.5, 3.5}}, LastStroke(c));
    ASSERT_EQ(1, c.Undo()->m_index);
    EXPECT_EQ("Brush (Shape)", c.LastRecord()->caption);
}

struct TInkAt {
    int32_t x;
    int32_t y;
};

// Takes the alpha byte as the amount of ink, so the colour of the pixel does not matter.
uint32_t Ink(TStrokeCanvas& c, const TInkAt& p)
{
    return c.Layer()->m_image32.GetPixel(p.x, p.y).m_v >> 24;
}

// Each brush shape, on a fresh canvas and after a free-hand doodle (which
// leaves its smoothing window and curve mode on the shared stroke): corners
// and the pixels just beyond them inked, straight edges (ink on the edge,
// none 9 pixels to either side), the ellipses closed where they start.
TEST(ShapeGestures, BrushShapesAreStraightSharpAndClosed)
{
    // Every drag starts at (100, 60). The square row ends at (200, 100), 100 across and 40 down,
    // so its side is 100 and its far corner (200, 160). For the ellipse, centred on (200, 130)
    // with radii 100 and 70, the point (110, 70) gives 0.81 + 0.73, more than 1, so it lies
    // outside the curve and must stay clear.
    const struct {
        const char* name;
        int32_t mode;
        bool square;
        TPointD to;
        std::vector<TInkAt> ink;
        std::vector<TInkAt> clear;
    } rows[] = {
        {"rectangle", kShapeRect, false, {300, 200},
         {{100, 60}, {300, 60}, {300, 200}, {100, 200}, {97, 57}, {303, 57}, {303, 203}, {97, 203},
          {200, 60}, {300, 130}, {200, 200}, {100, 130}},
         {{200, 51}, {200, 69}, {91, 130}, {109, 130}, {291, 130}, {309, 130}, {200, 191}, {200, 209}}},
        {"square", kShapeRect, true, {200, 100},
         {{100, 60}, {200, 60}, {200, 160}, {100, 160}, {97, 57}, {203, 163}, {150, 60}, {200, 110},
          {150, 160}, {100, 110}},
         {{150, 51}, {150, 69}, {91, 110}, {109, 110}, {209, 110}, {150, 169}, {150, 110}}},
        {"ellipse", kShapeEllipse, false, {300, 200},
         {{299, 130}, {299, 126}, {299, 134}, {100, 130}, {200, 60}, {200, 199}},
         {{200, 130}, {110, 70}, {290, 190}}},
        {"super-ellipse", kShapeSuperEllipse, false, {300, 200},
         {{299, 130}, {299, 126}, {299, 134}, {101, 130}, {200, 61}, {200, 199}},
         {{200, 130}}},
        {"line", kShapeLine, false, {340, 60}, {{100, 60}, {340, 60}, {220, 60}}, {{220, 51}, {220, 69}}},
    };
    for (const bool doodle : {false, true}) {
        for (const auto& row : rows) {
            TStrokeCanvas c(4);
            if (doodle) {
                c.Stroke({{10, 280}, {30, 290}, {20, 270}, {40, 285}, {15, 275}});
                // Wipes the doodle's pixels so that the ink found later belongs to the shape
                // alone. The doodle's undo record stays, which is why two records are expected
                // below.
                c.Layer()->m_image32.Clear();
            }
            c.Env()->m_brushMode = row.mode;
            c.Env()->m_brushShiftFlag = row.square;
            SetShapeDrag(c, {100, 60}, row.to);
            CMangaToolInput* input = c.Edit()->GetToolInput();
            // All three commits are called whatever the mode. The undo count that follows shows
            // that just one of them added a record.
            input->CommitBrushLine();
            input->CommitBrushRect();
            input->CommitBrushEllipse();
            ASSERT_EQ(doodle ? 2 : 1, c.Undo()->m_index) << row.name;
            for (const TInkAt& p : row.ink)
                EXPECT_NE(0u, Ink(c, p)) << row.name << " doodle " << doodle << " at " << p.x << "," << p.y;
            for (const TInkAt& p : row.clear)
                EXPECT_EQ(0u, Ink(c, p)) << row.name << " doodle " << doodle << " at " << p.x << "," << p.y;
        }
    }
}

// As the canvas controller does, the pointer is updated before each move.
TEST(ShapeGestures, ShortBucketDragFillsOnceAtThePress)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetBucketTool();
    c.Env()->m_bucketDragFill = true;
    c.Env()->m_bucketBlackGuard = false;
    CMangaEdit* edit = c.Edit();
    edit->MouseDown(1, 10, 10, 1.0);
    edit->UpdatePointer(19, 10, true);
    // A move of 9 pixels is still short: nothing is filled until the release, and then at the
    // press point.
    edit->MouseMove(1, 19, 10, 1.0);
    EXPECT_EQ(0, c.Undo()->m_index);
    // Only the bits in the mask are compared, so other bits in the result do not affect the test.
    EXPECT_EQ(0x23u, edit->MouseUp(1, 19, 10, 1.0) & 0x23u);
    ASSERT_EQ(1, c.Undo()->m_index);
    EXPECT_EQ("Fill (Bucket)", c.LastRecord()->caption);
    EXPECT_EQ(0xFF000000u, c.Layer()->m_image32.GetPixel(10, 10).m_v);
}

// A move of 20 pixels already fills, where 9 did not, so the limit lies somewhere between them at
// zoom 1. Neither the further move nor the release may add a second record.
TEST(ShapeGestures, LongBucketDragFillsDuringTheDragNotAtRelease)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetBucketTool();
    c.Env()->m_bucketDragFill = true;
    c.Env()->m_bucketBlackGuard = false;
    CMangaEdit* edit = c.Edit();
    edit->MouseDown(1, 10, 10, 1.0);
    edit->UpdatePointer(30, 10, true);
    EXPECT_EQ(0x23u, edit->MouseMove(1, 30, 10, 1.0) & 0x23u);
    EXPECT_EQ(1, c.Undo()->m_index);
    edit->UpdatePointer(40, 10, true);
    edit->MouseMove(1, 40, 10, 1.0);
    edit->MouseUp(1, 40, 10, 1.0);
    EXPECT_EQ(1, c.Undo()->m_index);
}

TEST(ShapeGestures, RectangleFillAddsAndAZeroDragAddsNothing)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetFillRectTool();
    SetShapeDrag(c, {20, 20}, {20, 20});
    EXPECT_EQ(0u, c.Edit()->GetToolInput()->CommitRectShape(1, 1, true));
    EXPECT_EQ(0, c.Undo()->m_index);
    // The drag runs up and to the left, so the box has to be put in order first. Its top-left
    // pixel (20, 20) is filled, while (60, 50), on the far edges, is not.
    SetShapeDrag(c, {60, 50}, {20, 20});
    EXPECT_EQ(0x81u, c.Edit()->GetToolInput()->CommitRectShape(1, 1, true));
    ASSERT_EQ(1, c.Undo()->m_index);
    EXPECT_EQ(0xFF000000u, c.Layer()->m_image32.GetPixel(20, 20).m_v);
    EXPECT_EQ(0u, c.Layer()->m_image32.GetPixel(60, 50).m_v);
}

// Unlike the fill, a drag of zero size still counts here: it adds a second record, which clears
// the selection made by SelectAll.
TEST(ShapeGestures, RectangleSelectionClickStillSelects)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetSelectRectTool();
    SelectAll(c.Edit());
    ASSERT_EQ(1, c.Undo()->m_index);
    SetShapeDrag(c, {20, 20}, {20, 20});
    c.Edit()->GetToolInput()->CommitRectShape(1, 1, true);
    ASSERT_EQ(2, c.Undo()->m_index);
    EXPECT_EQ("Select (Clear)", c.LastRecord()->caption);
}

// A division line dragged from (50, 50) to (200, 190) runs at 43 degrees;
// without Shift it snaps to 45 degrees of the same length, ending at (195,
// 195). The document gutter is set to 0 so that the pieces of the frame (80,
// 60, 100, 100) meet on the line itself (the default gutter of 82 pixels is
// wider than the frame's corners allow, which leaves the frame uncut): the
// snapped line enters at (80, 80) and leaves at (160, 160), the Shift one at
// (80, 78) and (167 6/7, 160).
TEST(ShapeGestures, DivisionLineSnapsTo45DegreesUnlessShiftIsHeld)
{
    const struct {
        bool shift;
        // Where the cut crosses the frame's left and bottom sides. The Shift line falls 14 for
        // every 15 across, so at x = 80 it is at 50 + 30 * 14 / 15 = 78, and it reaches y = 160 at
        // x = 50 + 110 * 15 / 14.
        TPointD left;
        TPointD bottom;
    } cases[] = {{false, {80, 80}, {160, 160}}, {true, {80, 78}, {50 + 110.0 * 15 / 14, 160}}};
    for (const auto& k : cases) {
        // ExpectPoints reports failures at its own lines, so the trace is needed to tell which
        // case failed.
        SCOPED_TRACE(k.shift ? "Shift" : "no key");
        TStrokeCanvas c(7);
        c.Settings()->m_frameUnit = 1;
        c.Settings()->m_frameGapX = 0;
        c.Settings()->m_frameGapY = 0;
        CVectorList& frames = c.Layer()->GetVectorList();
        CVectorObject* frame = frames.InsertNew(-1);
        frame->m_doc = c.Doc();
        frame->SetRectFrame(80, 60, 100, 100, 3);
        c.ToolState()->SetDivTool();
        c.ToolState()->SetModifierEmulation(k.shift ? 1 : 0);
        CMangaEdit* edit = c.Edit();
        // The fractions are dropped before the line is built: (50.6, 50.3) counts as (50, 50) and
        // (200.8, 190.9) as (200, 190). The exact crossing points below depend on this.
        edit->UpdatePointer(50.6, 50.3, true);
        edit->MouseDown(1, 50.6, 50.3, 1.0);
        edit->UpdatePointer(200.8, 190.9, true);
        edit->MouseMove(1, 200.8, 190.9, 1.0);
        EXPECT_EQ(0xA1u, edit->MouseUp(1, 200.8, 190.9, 1.0) & 0xA1u);
        // Both pieces must exist before they are indexed.
        ASSERT_EQ(2, frames.GetCount());
        // The first piece keeps the frame's three corners other than the bottom-left one, joined
        // by the two crossing points. The second is the triangle around the corner (80, 160).
        ExpectPoints({{80, 60}, {180, 60}, {180, 160}, k.bottom, k.left}, frames.GetItem(0)->m_points);
        ExpectPoints({k.bottom, {80, 160}, k.left}, frames.GetItem(1)->m_points);
        // The change to one frame and the addition of the other form a single undo step.
        ASSERT_EQ(1, c.Undo()->m_index);
        EXPECT_EQ("Div Frame", c.LastRecord()->caption);
    }
}

} // namespace
} // namespace vask
