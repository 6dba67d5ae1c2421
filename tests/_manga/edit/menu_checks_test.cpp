/*
 * Checks the yes-or-no functions that decide whether transform and layer mask commands are
 * available. Tables list a state and the expected answers; for each row the test builds a small
 * document, puts the edit, session or mask into that state and asks the functions. The fixture
 * object is shared by all rows of a test, so state that a rebuild might not clear is reset by
 * hand.
 */
#include "_manga/edit/menu_checks.h"

#include "_manga/layer/layer_mask.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/tool_input.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/edit_ops_fixture.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

class MenuChecksTest : public EditOpsFixture {
protected:
    // Also runs after tests that never started a session, so End has to accept being called when
    // none is open.
    void TearDown() override { Session().End(); }
    CTransformSession& Session() { return *m_view.GetTransformSession(); }
    // One 32-bit layer with a square of ink.
    void BuildInked()
    {
        // The third number is the layer kind, the one the tables below vary; the last argument
        // makes layer 0 current.
        Build(64, 64, {{1, -1, 4}}, 0);
        Paint(Layer(0).m_image32, TRect(10, 10, 8, 8), TPixel32{0xFF0000FFu});
        Layer(0).UpdateAll();
    }
};

// The move bar's "determine" button and its arrows: a session the move tool
// started is a preview of the pending move; one a Transform command started
// is not, however far it has moved.
TEST_F(MenuChecksTest, PendingMovesCountOnlyOutsideATransformOrInsideAMoveToolOne)
{
    enum Started { kNone, kMoveTool, kCommand };
    struct Case {
        Started session;
        double offsetX;
        bool drag;
        bool pending;
        bool idleOrPreview;
    };
    // The offset matters just for the move tool: 0 is not pending and 5 is. Without a session the
    // drag flag decides, and under a command neither makes a move pending.
    const Case cases[] = {
        {kNone, 0.0, false, false, true},     {kNone, 0.0, true, true, true},
        {kMoveTool, 0.0, false, false, true}, {kMoveTool, 5.0, false, true, true},
        {kCommand, 0.0, false, false, false}, {kCommand, 5.0, false, false, false},
        {kCommand, 5.0, true, false, false},
    };
    for (const Case& c : cases) {
        BuildInked();
        if (c.session == kMoveTool)
            Session().Begin(false);
        if (c.session == kCommand)
            Session().BeginCommand();
        // The offset belongs to a session, so it is set after one has begun and skipped when there
        // is none.
        if (c.session != kNone)
            Session().SetOffsetX(c.offsetX);
        m_edit.GetToolInput()->SetLayerMoveDrag(c.drag);
        SCOPED_TRACE(testing::Message() << "session " << c.session << " offset " << c.offsetX << " drag " << c.drag);
        EXPECT_EQ(c.pending, HasPendingLayerMove(&m_edit));
        EXPECT_EQ(c.idleOrPreview, IsTransformIdleOrPreview(&m_edit));
        // Clears the drag flag and ends the session so that neither leaks into the next row.
        m_edit.GetToolInput()->SetLayerMoveDrag(false);
        Session().End();
    }
}

TEST_F(MenuChecksTest, TransformingTheCurrentLayerNeedsOneRasterOrVectorLayerOrAFolderWithoutSelection)
{
    struct Case {
        int32_t kind;
        bool selection;
        bool twoMarked;
        bool can;
    };
    // Kind 6 appears twice and differs only in the selection, which turns the answer from true to
    // false. Kind 2 with a selection stays true.
    const Case cases[] = {
        {4, false, false, true}, {2, true, false, true},   {7, false, false, true}, {8, false, false, false},
        {9, false, false, false}, {6, false, false, true}, {6, true, false, false}, {4, false, true, false},
    };
    for (const Case& c : cases) {
        // Layer 1 is the current layer under test. Marking layer 0 as well makes two layers, which
        // is why the last row is refused although kind 4 alone is accepted.
        Build(64, 64, {{1, -1, 4}, {2, -1, c.kind}}, 1, c.twoMarked ? std::vector<int32_t>{0} : std::vector<int32_t>{});
        if (c.selection)
            m_doc.GetCurrentSelectMask()->GetMask().FillRect(0, 0, 8, 8, TPixel8{255});
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " selection " << c.selection);
        EXPECT_EQ(c.can, CanTransformCurrentLayer(&m_edit));
    }
}

TEST_F(MenuChecksTest, TheFourMaskEntriesFollowTheCurrentLayersMask)
{
    enum Mask { kNoMask, kEnabled, kDisabled };
    struct Case {
        int32_t kind;
        Mask mask;
        bool add, remove, apply, toggle;
    };
    // Remove and toggle go together with having a mask, enabled or not, while add needs its
    // absence. Kind 8 without a mask still refuses add, and apply is granted only to kind 4 with
    // an enabled mask.
    const Case cases[] = {
        {4, kNoMask, true, false, false, false},  {4, kEnabled, false, true, true, true},
        {1, kDisabled, false, true, false, true}, {8, kNoMask, false, false, false, false},
        {7, kEnabled, false, true, false, true},  {6, kEnabled, false, true, false, true},
    };
    for (const Case& c : cases) {
        Build(64, 64, {{1, -1, c.kind}}, 0);
        if (c.mask != kNoMask)
            Layer(0).CreateMask(false)->m_enabled = c.mask == kEnabled ? 1 : 0;
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mask " << c.mask);
        EXPECT_EQ(c.add, CanAddLayerMask(&m_edit));
        EXPECT_EQ(c.remove, CanRemoveLayerMask(&m_edit));
        EXPECT_EQ(c.apply, CanApplyLayerMask(&m_edit));
        EXPECT_EQ(c.toggle, CanToggleLayerMask(&m_edit));
    }
}

} // namespace
} // namespace vask
