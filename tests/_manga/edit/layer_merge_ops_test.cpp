/*
 * Checks the commands that restructure the layer stack: merging the whole page, merging down,
 * cancelling a folder, and the refusals of these and the other folder commands. A test describes
 * the stack bottom to top, builds it over an opaque white background, runs one command and
 * compares the layer ids, parent links, pixels and undo history with what is expected. For the
 * merges that must not alter the picture, the page is composed before and after and the two images
 * are compared. Refused commands are checked from the other side: the stack and the history must
 * be as they were.
 */
#include "_manga/edit/layer_merge_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/edit_ops_fixture.h"
#include "tests/support/merge_page.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const int32_t kMergeW = 160;
const int32_t kMergeH = 128;
const uint32_t kMergeWhite = 0xFFFFFFFFu;

class LayerMergeOpsTest : public EditOpsFixture {
protected:
    // Hides the fixture's Build, hence the qualified call. The background is set after the page is
    // built, so a merge that includes it gives opaque white wherever no layer has ink.
    void Build(const std::vector<TLayerSpec>& specs, int32_t current)
    {
        EditOpsFixture::Build(kMergeW, kMergeH, specs, current);
        m_doc.SetBackgroundColor(kMergeWhite);
        m_doc.SetCheckerBG(false);
    }
};

TEST_F(LayerMergeOpsTest, MergeAllWithoutOptionsLeavesOneColourLayerOnTheBackground)
{
    Build({{1, -1, 4}, {2, -1, 2}, {3, -1, 8}}, 1);
    FillLayerRect32(Layer(0), 10, 10, 4, 4, kInk.m_v);
    // The three options are, in order: keep hidden layers, keep text, and draw the background into
    // the merged pixels.
    MergeAll(&m_edit, TMergeAllOptions{false, false, true});
    ASSERT_EQ(1, m_doc.GetLayerCount());
    EXPECT_EQ(0, m_doc.GetCurrentIndex());
    EXPECT_EQ(4, Layer(0).GetKind());
    EXPECT_EQ(kInk.m_v, Layer(0).m_image32.GetPixel(11, 11).m_v);
    EXPECT_EQ(kMergeWhite, Layer(0).m_image32.GetPixel(100, 100).m_v);
    EXPECT_EQ("Merge All", Last().caption);
    EXPECT_EQ(UNDO_ALL, Last().kind);
    // The colour now lies in the pixels: the document background is transparent.
    EXPECT_TRUE(m_doc.IsCheckerBG());
    EXPECT_EQ(0u, m_doc.GetBackgroundColor());
}

// Merge All, with and without the background and in its flat form, over
// partial ink, clipping, masking and opacity on every depth pair: the page
// shows what it showed, within one step of rounding.
TEST_F(LayerMergeOpsTest, MergeAllKeepsThePageOnEveryDepthPair)
{
    for (const TMergeCase& c : MergeCases({5, 4, 3, 2, 1})) {
        // Form 0 merges with the background, 1 without it, and 2 uses the flat command. The stack
        // is rebuilt for each form because the merge consumes it.
        for (const int32_t form : {0, 1, 2}) {
            SCOPED_TRACE(Describe(c) + (form == 0 ? ", background" : form == 1 ? ", no background" : ", flat"));
            Build({{1, -1, c.lower}, {2, -1, c.upper}}, 1);
            Layer(0).SetMode(1);
            Layer(1).SetMode(1);
            InkMergePair(m_doc, Layer(0), Layer(1), c);
            // Has to be composed before the merge, which replaces both layers. The last argument
            // of PageDifference below is the tolerance of one step.
            const CImage32 before = ComposePage32(m_doc);
            if (form == 2)
                MergeAllFlat(&m_edit);
            else
                MergeAll(&m_edit, TMergeAllOptions{false, false, form == 0});
            ASSERT_EQ(1, m_doc.GetLayerCount());
            EXPECT_EQ("", PageDifference(before, ComposePage32(m_doc), 1));
        }
    }
}

TEST_F(LayerMergeOpsTest, MergeAllWithoutBackgroundKeepsTheDocumentBackground)
{
    Build({{1, -1, 4}}, 0);
    // Without the background the merged pixels stay empty where nothing was drawn, so the document
    // must go on supplying the white itself.
    MergeAll(&m_edit, TMergeAllOptions{false, false, false});
    EXPECT_EQ(0u, Layer(0).m_image32.GetPixel(100, 100).m_v);
    EXPECT_FALSE(m_doc.IsCheckerBG());
    EXPECT_EQ(kMergeWhite, m_doc.GetBackgroundColor());
}

TEST_F(LayerMergeOpsTest, TheTextOptionKeepsTextLayersAndStripsVectorLayersToText)
{
    // Five layers become four. Layer 1 is merged, text layers 2 and 5 stay, and vector layer 3
    // stays because it holds a text object. Vector layer 4 has a plain rectangle and no text, so
    // it goes into the merged layer.
    Build({{1, -1, 4}, {2, -1, 8}, {3, -1, 7}, {4, -1, 7}, {5, -1, 8}}, 0);
    m_doc.InsertVectorObject(&Layer(2), -1)->SetRectFrame(5, 5, 40, 30, 2);
    m_doc.InsertVectorObject(&Layer(2), -1)->SetText(u"t");
    m_doc.InsertVectorObject(&Layer(3), -1)->SetRect(5, 5, 10, 10);
    MergeAll(&m_edit, TMergeAllOptions{false, true, false});
    // The merged layer, then the text layer, the vector layer with text, the second text layer.
    ASSERT_EQ(4, m_doc.GetLayerCount());
    EXPECT_EQ(4, Layer(0).GetKind());
    EXPECT_EQ(2, Layer(1).GetId());
    EXPECT_EQ(3, Layer(2).GetId());
    EXPECT_EQ(5, Layer(3).GetId());
    // Layer 3 held a frame and a text; the frame has gone into the merge and the text object, kind
    // 8, is left.
    ASSERT_EQ(1, Layer(2).GetVectorList().GetCount());
    EXPECT_EQ(8, Layer(2).GetVectorList().GetItem(0)->GetKind());
}

TEST_F(LayerMergeOpsTest, TheHiddenOptionKeepsAHiddenLayerWithItsFolder)
{
    // Layers 1 and 2 lie in folder 3, with layer 4 above it. Hiding index 1, which is layer 2,
    // keeps that layer and its folder, while 1 and 4 merge beneath them.
    Build({{1, 3, 4}, {2, 3, 4}, {3, -1, 6}, {4, -1, 4}}, 3);
    Layer(1).SetVisible(false);
    MergeAll(&m_edit, TMergeAllOptions{true, false, true});
    // The merged layer's id is read from the layer itself, so this checks just the count and that
    // 2 and 3 follow it in order.
    EXPECT_EQ((std::vector<int32_t>{Layer(0).GetId(), 2, 3}), Ids());
    EXPECT_EQ(3, Layer(1).GetParentId());
}

TEST_F(LayerMergeOpsTest, MergeAllFlatResetsToOneLayer)
{
    Build({{1, -1, 2}, {2, -1, 4}}, 1);
    FillLayerRect32(Layer(1), 0, 0, 2, 2, kInk.m_v);
    MergeAllFlat(&m_edit);
    ASSERT_EQ(1, m_doc.GetLayerCount());
    EXPECT_EQ(kInk.m_v, Layer(0).m_image32.GetPixel(1, 1).m_v);
    EXPECT_EQ(kMergeWhite, Layer(0).m_image32.GetPixel(50, 50).m_v);
    EXPECT_EQ("Merge All", Last().caption);
}

TEST_F(LayerMergeOpsTest, CancellingANestedFolderMovesOnlyItsDirectMembersOut)
{
    // 5 outer folder { 4 inner folder { 1, 3 sub-folder { 2 } } }
    Build({{1, 4, 4}, {2, 3, 4}, {3, 4, 6}, {4, 5, 6}, {5, -1, 6}}, 3);
    // Index 3 is folder 4. Its direct members 1 and 3 move up to folder 5, whereas layer 2 belongs
    // to sub-folder 3 and keeps that parent.
    CancelFolder(&m_edit);
    EXPECT_EQ("Cancel Folder", Last().caption);
    ASSERT_EQ(4, m_doc.GetLayerCount());
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 5}), Ids());
    EXPECT_EQ(5, Layer(0).GetParentId());
    EXPECT_EQ(3, Layer(1).GetParentId());
    EXPECT_EQ(5, Layer(2).GetParentId());
}

TEST_F(LayerMergeOpsTest, MergeDownRecordsOnlyWhenTheLowerLayerTakesPixels)
{
    struct TCase {
        int32_t lowerKind;
        int32_t current;
        bool merged;
    };
    // With current index 1 the kind of the lower layer decides: 4 and 2 take the pixels, while 9,
    // 3 and 7 refuse them. The last case has the bottom layer current, so there is nothing below
    // to merge into.
    for (const TCase& c : {TCase{4, 1, true}, TCase{2, 1, true}, TCase{9, 1, false}, TCase{3, 1, false},
                           TCase{7, 1, false}, TCase{4, 0, false}}) {
        m_undo.Clear();
        Build({{1, -1, c.lowerKind}, {2, -1, 4}}, c.current);
        EXPECT_EQ(c.merged, MergeDown(&m_edit)) << c.lowerKind;
        EXPECT_EQ(c.merged ? 1 : 0, m_undo.m_index) << c.lowerKind;
        EXPECT_EQ(c.merged ? 1 : 2, m_doc.GetLayerCount()) << c.lowerKind;
        if (c.merged) {
            EXPECT_EQ("Merge Down", Last().caption);
        }
    }
}

// What the Layer menu refuses, Merge Down refuses too, however it is
// reached (a shortcut acts on the menu's last state): a locked layer on
// either side, an upper layer inside a folder whose lower neighbour is not.
TEST_F(LayerMergeOpsTest, MergeDownRefusesWhatTheMenuRefuses)
{
    // The locked field is a layer index, or -1 when no layer is locked.
    const struct {
        const char* what;
        std::vector<TLayerSpec> stack;
        int32_t current;
        int32_t locked;
    } cases[] = {
        {"locked lower layer", {{1, -1, 4}, {2, -1, 4}}, 1, 0},
        {"locked upper layer", {{1, -1, 4}, {2, -1, 4}}, 1, 1},
        {"lower layer outside the folder", {{1, -1, 4}, {2, 3, 4}, {3, -1, 6}}, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.stack, c.current);
        if (c.locked >= 0)
            Layer(c.locked).SetLocked(true);
        // This opaque pixel is a tracer: had the merge run, it would show up in the lower layer,
        // which is read at the same point below.
        Layer(c.current).m_image32.SetPixel(3, 3, TPixel32{0xFF0000FFu});
        EXPECT_FALSE(m_doc.CanMergeDown());
        EXPECT_FALSE(MergeDown(&m_edit));
        EXPECT_EQ(0, m_undo.m_index);
        EXPECT_EQ(static_cast<int32_t>(c.stack.size()), m_doc.GetLayerCount());
        EXPECT_EQ(0u, Layer(0).m_image32.GetPixel(3, 3).m_v);
    }
}

// Each structure command asks its own gate when it runs (a shortcut acts on
// the menu's last state): refused, it records nothing and changes nothing,
// the current layer and the modified mark included.
TEST_F(LayerMergeOpsTest, StructureCommandsRefusedByTheirGateRecordNothing)
{
    // The command is a plain function pointer, so one loop can run different commands. The marked
    // field lists layer indexes to select besides the current one, and full asks for the page to
    // be filled to its layer limit first.
    const struct {
        const char* what;
        std::vector<TLayerSpec> stack;
        int32_t current;
        std::vector<int32_t> marked;
        bool full;
        void (*command)(CMangaEdit*);
    } cases[] = {
        {"Merge Folder on a layer", {{1, -1, 4}, {2, -1, 4}}, 1, {}, false, MergeFolder},
        {"Merge Folder on an empty folder", {{1, -1, 4}, {2, -1, 6}}, 1, {}, false, MergeFolder},
        {"Merge Selected of one layer", {{1, -1, 4}, {2, -1, 4}}, 1, {}, false, MergeMarked},
        {"Cancel Folder on a layer", {{1, -1, 4}, {2, -1, 4}}, 1, {}, false, CancelFolder},
        {"Combine In Folder at the layer limit", {{1, -1, 4}, {2, -1, 4}}, 0, {1}, true, CombineInFolder},
        {"Merge Folder at the layer limit", {{1, 2, 4}, {2, -1, 6}}, 1, {}, true, MergeFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.stack, c.current);
        m_doc.SelectLayers(c.marked);
        // Adds layers until the document itself says no more fit, so the test does not depend on
        // the value of the limit.
        while (c.full && m_doc.CanAddLayer())
            m_doc.InsertLayer(-1)->Init(4, kMergeW, kMergeH, &m_doc);
        // The current layer is set again after the filling, and the modified mark is cleared last,
        // so that what is checked below can come from the command alone.
        m_doc.SetCurrentLayer(c.current);
        m_doc.ClearModified();
        const std::vector<int32_t> ids = Ids();
        c.command(&m_edit);
        EXPECT_EQ(0, m_undo.m_index);
        EXPECT_EQ(ids, Ids());
        EXPECT_EQ(c.current, m_doc.GetCurrentIndex());
        EXPECT_FALSE(m_doc.IsModified());
    }
}

} // namespace
} // namespace vask
