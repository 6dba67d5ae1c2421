// Undo round trips of the move, vector and material gestures: each row
// drives one gesture through the tool input; undoing its step gives back the
// document as it was, and redoing it the document as the gesture left it.
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/tool_input.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/pen_layer.h"
#include "tests/support/stroke_canvas.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vask {
namespace {

// Press at a, move to b when it differs, release at b.
void GestureDrag(TStrokeCanvas& c, const TPointD& a, const TPointD& b)
{
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    input->UpdatePointer(a.x, a.y, false);
    input->Press(1, a.x, a.y, pen);
    if (a.x != b.x || a.y != b.y) {
        input->UpdatePointer(b.x, b.y, true);
        input->Move(1, b.x, b.y, pen);
    }
    input->Release(1, b.x, b.y, pen);
}

// A red square at (50, 50) on the 32-bit layer and the move tool.
void MoveToolOnSquare(TStrokeCanvas& c, bool undoEach)
{
    Paint(c.Layer()->m_image32, TRect(50, 50, 20, 20), TPixel32{0xFFFF0000u});
    c.Layer()->UpdateAll();
    c.ToolState()->SetMoveTool();
    c.Env()->m_moveUndoEach = undoEach;
}

// A square polygon object on the vector layer and the path tool in sub-kind sub.
void SquareObject(TStrokeCanvas& c, uint32_t sub)
{
    c.Doc()->InsertVectorObject(c.Layer(), -1)->SetPolygon({{10, 10}, {100, 10}, {100, 100}, {10, 100}}, false, 0.0);
    c.ToolState()->SetPathTool();
    c.ToolState()->SetSubKind(sub);
}

// A frame material (20, 20)-(120, 80) on the 32-bit layer, edited with the path tool.
void FrameMaterial(TStrokeCanvas& c)
{
    c.ToolState()->SetPathObjectMode();
    TMaterialParam param;
    param.SetFrameRect(20, 20, 120, 80, 2);
    c.Layer()->GetMaterials().Add(param, true, true);
}

struct TGestureRow {
    const char* caption;
    int32_t kind;
    std::function<void(TStrokeCanvas&)> setup;
    std::function<void(TStrokeCanvas&)> gesture;
};

std::vector<TGestureRow> GestureRows()
{
    return {
        {"Move Layer", 4, [](TStrokeCanvas& c) { MoveToolOnSquare(c, true); },
         [](TStrokeCanvas& c) { GestureDrag(c, {100, 100}, {107, 96}); }},
        {"Transform", 4,
         [](TStrokeCanvas& c) {
             MoveToolOnSquare(c, false);
             Paint(c.Doc()->GetCurrentSelectMask()->GetMask(), TRect(40, 40, 40, 40), TPixel8{255});
             c.Doc()->GetCurrentSelectMask()->SetKind(1);
         },
         [](TStrokeCanvas& c) {
             GestureDrag(c, {55, 55}, {75, 62});
             c.Edit()->CommitLayerMove();
         }},
        {"Remove Vertex", 7, [](TStrokeCanvas& c) { SquareObject(c, 3); },
         [](TStrokeCanvas& c) { GestureDrag(c, {100, 10}, {100, 10}); }},
        {"Anchor (Add)", 7, [](TStrokeCanvas& c) { SquareObject(c, 2); },
         [](TStrokeCanvas& c) { GestureDrag(c, {10, 55}, {10, 55}); }},
        {"Anchor (Move)", 7, [](TStrokeCanvas& c) { SquareObject(c, 0); },
         [](TStrokeCanvas& c) { GestureDrag(c, {100, 100}, {110, 93}); }},
        {"Move Material", 4, FrameMaterial, [](TStrokeCanvas& c) { GestureDrag(c, {60, 50}, {72, 41}); }},
        {"Stretch Material", 4, FrameMaterial, [](TStrokeCanvas& c) { GestureDrag(c, {120, 80}, {140, 95}); }},
        {"", 9,
         [](TStrokeCanvas& c) {
             AddPenStroke(c.Layer()->GetStrokes(), {{50, 50}, {80, 60}, {120, 90}});
             c.Layer()->GetStrokes().SelectByRect(0, 0, 400, 300, 0);
             c.ToolState()->SetPathObjectMode();
         },
         [](TStrokeCanvas& c) { GestureDrag(c, {80, 60}, {90, 65}); }},
    };
}

class GestureRoundTrip : public ::testing::TestWithParam<TGestureRow> {};

TEST_P(GestureRoundTrip, UndoGivesBackTheDocumentAndRedoTheGesture)
{
    const TGestureRow& row = GetParam();
    TStrokeCanvas c(row.kind);
    row.setup(c);
    CMangaDoc* doc = c.Doc();
    const std::string before = Fingerprint(*doc);
    const int32_t serial = c.Undo()->m_serial;
    row.gesture(c);
    ASSERT_EQ(serial + 1, c.Undo()->m_serial);
    EXPECT_EQ(row.caption, c.LastRecord()->caption);
    const std::string after = Fingerprint(*doc);
    ASSERT_NE(before, after);
    UndoStep(doc, c.View(), c.Undo(), nullptr);
    EXPECT_EQ("", LineDiff(before, Fingerprint(*doc))) << "undo";
    RedoStep(doc, c.View(), c.Undo(), nullptr);
    EXPECT_EQ("", LineDiff(after, Fingerprint(*doc))) << "redo";
}

std::string GestureRowName(const ::testing::TestParamInfo<TGestureRow>& info)
{
    std::string name;
    for (const char* p = info.param.caption; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return (name.empty() ? "PenFrameMove" : name) + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Gestures, GestureRoundTrip, ::testing::ValuesIn(GestureRows()), GestureRowName);

} // namespace
} // namespace vask
