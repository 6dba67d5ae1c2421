// Undo round trips of the strokes that change more than the current layer:
// an erase-through stroke ("Brushes"), a liquify stroke ("Liquify") and the
// commit of a pending liquify ("Liquify Done"). Undoing gives back the
// document as it was before, byte for byte; redoing it as the step left it.
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/stroke_canvas.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace vask {
namespace {

// The second sample, (120, 90), is also the pixel that the erase-through test reads back from
// layer 1, so the path has to keep passing over it.
const std::vector<TPointD> kAcross = {{60, 60}, {120, 90}, {200, 120}, {280, 150}};

// Three 32-bit layers filled with colour; the top one clips.
void FillStack(TStrokeCanvas& c)
{
    c.FillThreeLayers();
    // Layer 2 is the top one. With m_excludeClipping at 1, an erase-through stroke covers layers 0
    // and 1 and passes over this one.
    c.Doc()->GetLayer(2)->SetClipping(true);
    c.Settings()->m_excludeClipping = 1;
}

void SelectEraseThrough(TStrokeCanvas& c)
{
    c.m_brush.SetTypeErase();
    c.m_brush.m_params.m_value[0] = 1;
    c.m_engine->SelectBrush(&c.m_brush);
}

void SelectLiquify(TStrokeCanvas& c)
{
    c.ToolState()->SetLiquifyTool();
    c.m_engine->SelectBrush(&c.m_brush);
}

// One round trip. setup runs before the first fingerprint and may add undo steps of its own, while
// operation must add exactly one, recorded under caption.
struct TStrokeRow {
    const char* caption;
    std::function<void(TStrokeCanvas&)> setup;
    std::function<void(TStrokeCanvas&)> operation;
    // Undoing a liquify step keeps the saved pre-liquify tiles, which the
    // steps before it still need; the comparison then leaves them out.
    bool keepsSavedTiles = false;
};

// Applied to both prints before they are compared, so "a pre1 b" and "a pre0 b" both become "a b".
// The pattern needs a space on either side of the field.
std::string WithoutSavedTiles(const std::string& print)
{
    return std::regex_replace(print, std::regex(" pre[01] "), " ");
}

std::vector<TStrokeRow> StrokeRows()
{
    return {
        {"Brushes", SelectEraseThrough, [](TStrokeCanvas& c) { c.Stroke(kAcross); }},
        {"Liquify", SelectLiquify, [](TStrokeCanvas& c) { c.Stroke(kAcross); }, true},
        {"Liquify Done",
         [](TStrokeCanvas& c) {
             // The stroke belongs to the setup, so its own undo step is already counted and a
             // liquify is pending when the first fingerprint is taken. The operation is then the
             // commit alone.
             SelectLiquify(c);
             c.Stroke(kAcross);
         },
         [](TStrokeCanvas& c) { CommitLiquify(c.Edit()); }},
    };
}

class StrokeRoundTrip : public ::testing::TestWithParam<TStrokeRow> {};

TEST_P(StrokeRoundTrip, UndoGivesBackTheDocumentAndRedoTheStep)
{
    const TStrokeRow& row = GetParam();
    TStrokeCanvas c(4);
    FillStack(c);
    row.setup(c);
    CMangaDoc* doc = c.Doc();
    const std::string before = Fingerprint(*doc);
    const int32_t serial = c.Undo()->m_serial;
    row.operation(c);
    // The test calls UndoStep once, so an operation that recorded two steps, or none, has to stop
    // it here.
    ASSERT_EQ(serial + 1, c.Undo()->m_serial);
    EXPECT_EQ(row.caption, c.LastRecord()->caption);
    const std::string after = Fingerprint(*doc);
    // A stroke that changed nothing would pass both comparisons below without testing anything.
    ASSERT_NE(before, after);
    UndoStep(doc, c.View(), c.Undo(), nullptr);
    if (row.keepsSavedTiles)
        EXPECT_EQ("", LineDiff(WithoutSavedTiles(before), WithoutSavedTiles(Fingerprint(*doc)))) << "undo";
    else
        EXPECT_EQ("", LineDiff(before, Fingerprint(*doc))) << "undo";
    RedoStep(doc, c.View(), c.Undo(), nullptr);
    // The redo is compared in full for every row, since the print taken after the step already
    // includes the saved tiles that a liquify undo leaves in place.
    EXPECT_EQ("", LineDiff(after, Fingerprint(*doc))) << "redo";
}

// GoogleTest accepts only letters, digits and underscores in these names, so "Liquify Done"
// becomes "Liquify_Done". Captions must also stay unique among the rows.
std::string RowName(const ::testing::TestParamInfo<TStrokeRow>& info)
{
    std::string name = info.param.caption;
    for (char& ch : name)
        ch = ch == ' ' ? '_' : ch;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeRoundTrip, ::testing::ValuesIn(StrokeRows()), RowName);

TEST(MultiLayerStrokeTest, AnEraseThroughStrokeLeavesClippingLayersOutWhileTheSwitchIsOn)
{
    for (const uint8_t exclude : {1, 0}) {
        TStrokeCanvas c(4);
        FillStack(c);
        c.Settings()->m_excludeClipping = exclude;
        SelectEraseThrough(c);
        c.Stroke(kAcross);
        ASSERT_EQ("Brushes", c.LastRecord()->caption);
        const std::vector<int> expected = exclude != 0 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 2};
        EXPECT_EQ(expected, c.LastRecord()->indexes) << int(exclude);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_FALSE(c.Doc()->GetLayer(i)->HasBackup()) << i;
        // The record's indexes alone don't prove that pixels changed. This point is a sample of
        // the stroke, so it shows that layer 1 was really erased.
        EXPECT_NE(0xFF8040C0u, c.Doc()->GetLayer(1)->m_image32.GetPixel(120, 90).m_v);
    }
}

TEST(MultiLayerStrokeTest, ALiquifyStrokeKeepsItsSavedTilesAndRecordsTheFieldBeforeIt)
{
    TStrokeCanvas c(4);
    FillStack(c);
    SelectLiquify(c);
    c.Stroke(kAcross);
    ASSERT_EQ("Liquify", c.LastRecord()->caption);
    EXPECT_EQ(UNDO_LAYER_LIQUIFY, c.LastRecord()->kind);
    EXPECT_EQ(0, c.LastRecord()->rect.x % 128);
    EXPECT_EQ(0, c.LastRecord()->rect.w % 128);
    EXPECT_TRUE(c.Doc()->GetLayer(0)->HasBackup());
    // Once the stroke is over, the field and its base hold the same pixels, even though the
    // liquify itself is still pending.
    EXPECT_TRUE(SameTilePixels(c.Doc()->GetStrokeBuffer().m_liquify64, c.Doc()->GetStrokeBuffer().m_liquifyBase64));
}

TEST(MultiLayerStrokeTest, ALiquifyStrokeCommittedPerStrokeIsRecordedAsBrushes)
{
    TStrokeCanvas c(4);
    FillStack(c);
    SelectLiquify(c);
    // The flag goes on the environment's liquify brush, not on c.m_brush. With it set, the stroke
    // commits itself and leaves neither a pending liquify nor saved tiles.
    c.Env()->GetLiquifyBrush()->m_params.m_liquifyFlag = 1;
    c.Stroke(kAcross);
    ASSERT_EQ("Brushes", c.LastRecord()->caption);
    EXPECT_FALSE(c.Doc()->HasPendingLiquify());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(c.Doc()->GetLayer(i)->HasBackup()) << i;
}

} // namespace
} // namespace vask
