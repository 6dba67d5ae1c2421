/*
 * Plays whole press, move and release gestures through the tool input and checks both the edited
 * object and the undo record it leaves. Gesture selects the path tool and a sub-kind, which
 * decides the edit: in these tests 0 drags an anchor, 2 adds one, 3 removes one and 4 transforms a
 * line. Most tests use TVectorCanvas with its single vector object; the last works on the strokes
 * of a pen layer instead. Refused or empty edits are told apart from real ones by the undo index,
 * which must stay at 0.
 */
#include "_manga/tool/tool_input.h"

#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "tests/support/pen_layer.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const uint32_t kEmulateShift = 1;

// A vector layer with one object, current and selected, and the path tool.
struct TVectorCanvas : TStrokeCanvas {
    // The object is created through the document, and the pointer kept here is only borrowed. It
    // is empty until Polygon, Line or a direct call gives it a shape.
    TVectorCanvas() : TStrokeCanvas(7) { m_object = Doc()->InsertVectorObject(Layer(), -1); }
    void Polygon(const std::vector<TPointD>& points) { m_object->SetPolygon(points, false, 0.0); }
    void Line(const std::vector<TPointD>& points) { m_object->SetLine(points, false, 0.0, 2.0); }
    // Press at a, moves to b (when given) and release there, in sub-kind sub.
    void Gesture(int32_t sub, const TPointD& a, const TPointD& b)
    {
        // The tool and sub-kind have to be set before the press, which is where the gesture
        // begins.
        ToolState()->SetPathTool();
        ToolState()->SetSubKind(static_cast<uint32_t>(sub));
        CMangaToolInput* input = Edit()->GetToolInput();
        TPenState pen;
        input->UpdatePointer(a.x, a.y, false);
        input->Press(1, a.x, a.y, pen);
        input->UpdatePointer(b.x, b.y, true);
        input->Move(1, b.x, b.y, pen);
        input->Release(1, b.x, b.y, pen);
    }
    // The move and the release happen at the press point, so the gesture covers no distance.
    void Click(int32_t sub, const TPointD& a) { Gesture(sub, a, a); }
    int32_t Records() const { return Undo()->m_index; }

    CVectorObject* m_object;
};

const std::vector<TPointD> kSquare = {{10, 10}, {100, 10}, {100, 100}, {10, 100}};

TEST(VectorEditTest, RemovingAVertexKeepsTheKindsMinimum)
{
    TVectorCanvas triangle;
    triangle.Polygon({{10, 10}, {100, 10}, {50, 90}});
    triangle.Click(3, TPointD{100, 10});
    // A polygon keeps at least three points, so the click changes nothing and records nothing.
    EXPECT_EQ(3u, triangle.m_object->m_points.size());
    EXPECT_EQ(0, triangle.Records());

    TVectorCanvas square;
    square.Polygon(kSquare);
    square.Click(3, TPointD{100, 10});
    ASSERT_EQ(3u, square.m_object->m_points.size());
    // Point 1 was (100, 10). Its successor (100, 100) has moved down into that index.
    EXPECT_EQ(100.0, square.m_object->m_points[1].x);
    EXPECT_EQ(100.0, square.m_object->m_points[1].y);
    ASSERT_EQ(1, square.Records());
    EXPECT_EQ("Remove Vertex", square.LastRecord()->caption);
    // The record holds the object as it was before the edit, still with four points.
    EXPECT_EQ(4u, square.LastRecord()->vectorObj->m_points.size());

    TVectorCanvas line;
    line.Line({{10, 10}, {100, 10}});
    line.Click(3, TPointD{10, 10});
    // An open line may go down to two points, one fewer than a polygon.
    EXPECT_EQ(2u, line.m_object->m_points.size());
}

TEST(VectorEditTest, AnAnchorOnTheClosingEdgeIsAppended)
{
    TVectorCanvas c;
    c.Polygon(kSquare);
    // (10, 55) lies on the edge from the last point (10, 100) back to the first (10, 10). The new
    // point goes to the end as index 4, so the existing points keep their indexes.
    c.Click(2, TPointD{10, 55});
    ASSERT_EQ(5u, c.m_object->m_points.size());
    EXPECT_NEAR(10.0, c.m_object->m_points[4].x, 1e-9);
    EXPECT_NEAR(55.0, c.m_object->m_points[4].y, 1e-9);
    EXPECT_EQ("Anchor (Add)", c.LastRecord()->caption);
}

TEST(VectorEditTest, AStrokeObjectAnchorTakesTheMeanWidthOfItsNeighbours)
{
    TVectorCanvas c;
    c.m_object->SetStroke({{10, 10, 0.2}, {100, 10, 0.6}}, 4.0, 0.0, false);
    c.Click(2, TPointD{55, 10});
    ASSERT_EQ(3u, c.m_object->m_strokePoints.size());
    // Halfway between widths 0.2 and 0.6: (0.2 + 0.6) / 2 = 0.4.
    EXPECT_NEAR(0.4, c.m_object->m_strokePoints[1].m_value, 1e-12);
    EXPECT_NEAR(55.0, c.m_object->m_strokePoints[1].x, 1e-9);
}

TEST(VectorEditTest, ShiftKeepsAVertexDragToItsLargerAxis)
{
    TVectorCanvas c;
    c.Polygon(kSquare);
    c.ToolState()->SetModifierEmulation(kEmulateShift);
    c.Gesture(0, TPointD{100, 100}, TPointD{110, 103});
    // The pointer moved 10 in x and 3 in y. Shift keeps the 10 and drops the 3, so y stays at 100.
    EXPECT_EQ(110.0, c.m_object->m_points[2].x);
    EXPECT_EQ(100.0, c.m_object->m_points[2].y);
    ASSERT_EQ(1, c.Records());
    EXPECT_EQ("Anchor (Move)", c.LastRecord()->caption);
}

TEST(VectorEditTest, DraggingALineEndStretchesAndTurnsTheLine)
{
    const struct {
        TPointD end, to;
    } cases[] = {{{60, 10}, {110, 10}}, {{40, 50}, {70, 90}}, {{40, 50}, {10, 90}}};
    for (const auto& k : cases) {
        TVectorCanvas c;
        c.Line({{10, 10}, {(10 + k.end.x) / 2, (10 + k.end.y) / 2}, k.end});
        c.Gesture(4, k.end, k.to);
        EXPECT_EQ("Transform (Line)", c.LastRecord()->caption);
        const std::vector<TPointD>& p = c.m_object->m_points;
        EXPECT_NEAR(10.0, p[0].x, 1e-9);
        EXPECT_NEAR(10.0, p[0].y, 1e-9);
        // The inner point starts at the middle of the line. Stretching and turning about the first
        // point keep it there, so it must end at the middle of the new line.
        EXPECT_NEAR((10 + k.to.x) / 2, p[1].x, 1e-9);
        EXPECT_NEAR((10 + k.to.y) / 2, p[1].y, 1e-9);
        EXPECT_NEAR(k.to.x, p[2].x, 1e-9);
        EXPECT_NEAR(k.to.y, p[2].y, 1e-9);
    }
}

TEST(VectorEditTest, DraggingTheMiddleOfALineBendsItsInnerPoints)
{
    TVectorCanvas c;
    c.Line({{10, 50}, {30, 50}, {50, 50}, {70, 50}, {90, 50}});
    c.Gesture(4, TPointD{50, 50}, TPointD{60, 50});
    const std::vector<TPointD>& p = c.m_object->m_points;
    EXPECT_EQ(10.0, p[0].x);
    // The drag of 10 fades towards the ends along a sine. Point 1 is halfway from the end at 10 to
    // the middle at 50, so it gets 10 x sin 45 = 7.0711.
    EXPECT_NEAR(30.0 + 7.0711, p[1].x, 1e-4);
    EXPECT_NEAR(60.0, p[2].x, 1e-9);
    // The weight here is sin 60, for 20 / 30: the distance of this point from the end at 90, over
    // that of the middle's new place at 60. Hence the bend is not symmetric.
    EXPECT_NEAR(70.0 + 8.6603, p[3].x, 1e-4);
    EXPECT_EQ(90.0, p[4].x);
    EXPECT_EQ(50.0, p[3].y);
}

TEST(VectorEditTest, ABoxCornerDraggedPastTheOppositeSideTurnsPositive)
{
    TVectorCanvas c;
    c.m_object->SetRect(20, 20, 40, 30);
    c.Gesture(0, TPointD{60, 50}, TPointD{5, 8});
    EXPECT_EQ("Anchor (Rect)", c.LastRecord()->caption);
    // The fixed corner is (20, 20). Dragging the other one to (5, 8) would give a size of -15 x
    // -12; the stored rectangle starts at the dragged corner instead, with size 15 x 12.
    EXPECT_EQ(TRect(5, 8, 15, 12), c.m_object->m_rect);
}

// The selected strokes' frame moved by a drag records the move at release;
// a press released where it started records nothing.
TEST(VectorEditTest, APenFrameMoveIsRecordedOnlyWhenItMoved)
{
    TStrokeCanvas c(9);
    AddPenStroke(c.Layer()->GetStrokes(), {{50, 50}, {80, 60}, {120, 90}});
    // The strokes have to be selected first, since the press moves the frame of the selection.
    c.Layer()->GetStrokes().SelectByRect(0, 0, 400, 300, 0);
    c.ToolState()->SetPathObjectMode();
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    const auto drag = [&](double dx, double dy) {
        input->UpdatePointer(80, 60, false);
        input->Press(1, 80, 60, pen);
        // Checks right after the press that it took hold of the frame, so that an empty history
        // below cannot come from a press that missed.
        EXPECT_TRUE(input->IsPenFrameMove());
        input->UpdatePointer(80 + dx, 60 + dy, true);
        input->Move(1, 80 + dx, 60 + dy, pen);
        input->Release(1, 80 + dx, 60 + dy, pen);
    };
    // Nothing moves here, so the next drag can press at the same point and still hit the frame.
    drag(0, 0);
    EXPECT_EQ(0, c.Undo()->m_index);
    drag(10, 5);
    ASSERT_EQ(1, c.Undo()->m_index);
    EXPECT_EQ(UNDO_PEN_MOVE, c.LastRecord()->kind);
    EXPECT_EQ(10.0, c.LastRecord()->dparam[0]);
    EXPECT_EQ(5.0, c.LastRecord()->dparam[1]);
    // The second sample started at x = 80 and has moved by the recorded 10.
    EXPECT_EQ(90.0, c.Layer()->GetStrokes().m_items[0].m_samples.GetSamples()[1].m_x);
}

} // namespace
} // namespace vask
