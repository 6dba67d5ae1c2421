/*
 * Commits a pending liquify and checks what it leaves: one undo record with the right rectangle,
 * an emptied displacement field and a working copy equal to the layer. The fixture paints the
 * displacement directly into the stroke buffer instead of drawing with the liquify brush.
 */
#include "_manga/brush/stroke_buffer.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

class LiquifyStrokesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSizedDoc(m_doc, 300, 200, {{1, -1, 4}, {2, -1, 4}});
        Paint(m_doc.GetLayer(0)->m_image32, TRect(0, 0, 300, 200), TPixel32{0xFF336699u});
        m_doc.GetLayer(0)->UpdateAll();
        m_doc.SetCurrentLayer(0);
        m_doc.GetLayer(0)->UpdateBounds();
    }

    // A pending liquify of the rectangle by (dx, dy) whole pixels.
    void PendLiquify(const TRect& rect, uint16_t dx, uint16_t dy)
    {
        m_doc.ApplyLiquify(m_doc.GetBrushEnv(), rect, true, true);
        // Each axis takes two channels, fraction before whole pixels, so the zeros keep the
        // displacement whole.
        Paint(m_doc.GetStrokeBuffer().m_liquify64, rect, TPixel64{0, dx, 0, dy});
        m_doc.ApplyLiquify(m_doc.GetBrushEnv(), rect, true, true);
    }

    // Needs at least one record, since m_index stands one past the newest.
    const TUndoRecord& Last() { return *m_undo.GetRecord(m_undo.m_index - 1); }

    // The order matters: each object is built with pointers to those declared above it.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

TEST_F(LiquifyStrokesTest, TheCommitCoversTheDisplacedAreaGrownByTheLargestDisplacementPlusOne)
{
    PendLiquify(TRect(40, 50, 30, 20), 3, 7);
    const int32_t serial = m_undo.m_serial;
    CommitLiquify(&m_edit);
    EXPECT_EQ(serial + 1, m_undo.m_serial);
    EXPECT_EQ(UNDO_LAYER_LIQUIFY_DONE, Last().kind);
    EXPECT_EQ("Liquify Done", Last().caption);
    // Each axis grows by its own displacement plus one: 3 + 1 = 4 gives x 40 - 4 = 36 and width 30
    // + 8 = 38, 7 + 1 = 8 gives y 42 and height 36.
    EXPECT_EQ(TRect(36, 42, 38, 36), Last().rect);
    EXPECT_FALSE(m_doc.GetStrokeBuffer().m_liquify64.HasContent());
    EXPECT_FALSE(m_doc.HasPendingLiquify());
    EXPECT_TRUE(SameTilePixels(m_doc.GetLayer(0)->m_image32, *m_doc.GetWorkingCopy32()));
    // The first commit emptied the field, so a second one adds no record.
    CommitLiquify(&m_edit);
    EXPECT_EQ(serial + 1, m_undo.m_serial);
}

TEST_F(LiquifyStrokesTest, NothingPendingRecordsNothing)
{
    const int32_t serial = m_undo.m_serial;
    CommitLiquify(&m_edit);
    EXPECT_EQ(serial, m_undo.m_serial);
}

} // namespace
} // namespace vask
