// The pending liquify change committed when the pen goes down with any tool
// but the liquify tool.
#include "_manga/brush/stroke_buffer.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/filter_tool_mode.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

class CommitPendingLiquifyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSizedDoc(m_doc, 300, 200, {{1, -1, 4}});
        m_doc.GetLayer(0)->UpdateAll();
        m_doc.SetCurrentLayer(0);
        // A press with the liquify tool leaves the flag and pending tiles.
        m_doc.SetLiquifyPending(true);
        const TRect rect(40, 50, 30, 20);
        m_doc.ApplyLiquify(m_doc.GetBrushEnv(), rect, true, true);
        // These pixels take the place of a real liquify stroke; the second ApplyLiquify runs over
        // the same rectangle with them in place, which leaves a change to commit.
        Paint(m_doc.GetStrokeBuffer().m_liquify64, rect, TPixel64{0, 3, 0, 7});
        m_doc.ApplyLiquify(m_doc.GetBrushEnv(), rect, true, true);
    }

    // The order of these members matters: each object is given pointers to ones declared above it,
    // so it is built after them and destroyed before them.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

TEST_F(CommitPendingLiquifyTest, TheLiquifyToolNeverCommits)
{
    m_env.m_toolState.SetLiquifyTool();
    // The undo serial grows when a commit records a step, so an unchanged serial after both calls
    // means that nothing was recorded.
    const int32_t serial = m_undo.m_serial;
    CommitPendingLiquify(&m_edit);
    CommitPendingLiquify(&m_edit);
    EXPECT_EQ(serial, m_undo.m_serial);
    EXPECT_TRUE(m_doc.IsLiquifyPending());
}

TEST_F(CommitPendingLiquifyTest, AnyOtherToolCommitsOnce)
{
    m_env.m_toolState.SetBrushTool();
    const int32_t serial = m_undo.m_serial;
    CommitPendingLiquify(&m_edit);
    const int32_t committed = m_undo.m_serial;
    EXPECT_LT(serial, committed);
    EXPECT_FALSE(m_doc.IsLiquifyPending());
    EXPECT_FALSE(m_doc.HasPendingLiquify());
    // The first call has cleared the pending flag, so a repeat finds nothing to do and adds no
    // second undo step. A commit on every pen-down therefore costs one step at most for each
    // pending change.
    CommitPendingLiquify(&m_edit);
    EXPECT_EQ(committed, m_undo.m_serial);
}

} // namespace
} // namespace vask
