/*
 * Checks how the document walks its folder tree, which is stored as a flat stack of layers linked
 * by parent ids. One fixture stack holds nested, closed, hidden, locked and pass-through folders,
 * a clipping group and an orphan; a table of read-only queries runs over it, and a second test
 * changes it step by step. Separate small stacks cover a clipping layer without a base and parent
 * links that form loops. Most queries take a stack position, while parents and a few lookups use
 * ids, so the two must not be mixed up.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vask {
namespace {

// Bottom to top:
//  0 X      64-bit layer in folder A
//  1 A      folder in B, locked, closed, the only marked layer
//  2 B      folder at the top level, hidden
//  3 base   32-bit layer
//  4 clip1  clipping
//  5 clip2  clipping
//  6 Y      32-bit layer in pass-through folder P1
//  7 P1     pass-through folder of opacity 128 in P2
//  8 P2     pass-through folder of opacity 255 in ISO
//  9 ISO    normal folder at the top level
// 10 orphan whose parent id names no layer
// 11 T      top layer
class TreeFixture : public ::testing::Test {
protected:
    TreeFixture() : m_doc(nullptr, nullptr, nullptr, nullptr)
    {
        BuildStack(m_doc, {{30, 20, 5},
                           {20, 10, 6},
                           {10, -1, 6},
                           {40, -1, 4},
                           {41, -1, 4},
                           {42, -1, 4},
                           {60, 61, 4},
                           {61, 62, 6},
                           {62, 63, 6},
                           {63, -1, 6},
                           {50, 99, 4},
                           {70, -1, 4}});
        // Everything is opened first so that A, closed just below, is the only reason for a layer
        // to have no row.
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            Layer(i)->SetFolderOpen(true);
        Layer(1)->SetLocked(true);
        Layer(1)->SetFolderOpen(false);
        Layer(2)->SetVisible(false);
        Layer(4)->SetClipping(true);
        Layer(5)->SetClipping(true);
        // Mode 0 makes a folder pass-through. ISO keeps the mode it was built with, so a climb for
        // the composite target stops there.
        Layer(7)->SetMode(0);
        Layer(7)->SetAlpha(128);
        Layer(8)->SetMode(0);
        TLayerList& list = m_doc.GetLayerList();
        list.ClearMarks();
        list.SetMarked(1, true);
        // Set directly to match the single mark, without going through a document setter.
        list.m_current = list.m_currentMark = 1;
    }

    CMangaLayer* Layer(int32_t i) { return m_doc.GetLayer(i); }

    CMangaDoc m_doc;
};

TEST_F(TreeFixture, QueriesOverOneStack)
{
    // Each query returns int32_t, so bool answers become 0 or 1. Answers with several parts are
    // packed into one number, and -1 or -9 stands for a failed call where that must be told apart.
    typedef std::function<int32_t(const CMangaDoc&)> TQuery;
    const struct {
        const char* name;
        TQuery query;
        int32_t expected;
    } cases[] = {
        {"parent of X", [](const CMangaDoc& d) { return d.GetParentIndex(0); }, 1},
        {"parent of B", [](const CMangaDoc& d) { return d.GetParentIndex(2); }, -1},
        {"depth of X", [](const CMangaDoc& d) { return d.GetLayerDepth(0); }, 2},
        {"top of X", [](const CMangaDoc& d) { return d.GetTopLevelIndex(0); }, 2},
        {"top of base", [](const CMangaDoc& d) { return d.GetTopLevelIndex(3); }, 3},
        {"X in B", [](const CMangaDoc& d) { return d.IsInFolder(0, 10); }, 1},
        {"base in B", [](const CMangaDoc& d) { return d.IsInFolder(3, 10); }, 0},
        {"X visible under hidden B", [](const CMangaDoc& d) { return d.IsLayerVisibleInTree(0); }, 0},
        {"A visible under hidden B", [](const CMangaDoc& d) { return d.IsLayerVisibleInTree(1); }, 0},
        {"base visible", [](const CMangaDoc& d) { return d.IsLayerVisibleInTree(3); }, 1},
        {"X locked through A", [](const CMangaDoc& d) { return d.IsLayerLockedInTree(0); }, 1},
        {"B not locked", [](const CMangaDoc& d) { return d.IsLayerLockedInTree(2); }, 0},
        {"X not editable", [](const CMangaDoc& d) { return d.IsTreeEditable(0); }, 0},
        {"hidden ancestor of X", [](const CMangaDoc& d) { return d.HasHiddenAncestor(0); }, 1},
        {"B holds hidden bitmap", [](const CMangaDoc& d) { return d.HasHiddenBitmap(2); }, 0},
        {"folder range of B", [](const CMangaDoc& d) {
             // The range includes the folder itself: B covers 0 to 2, packed as 0 * 100 + 2.
             int32_t first = -1, last = -1;
             return d.GetFolderRange(2, first, last) ? first * 100 + last : -1;
         }, 2},
        {"folder block of A", [](const CMangaDoc& d) {
             // A's block is 0 to 1, so it also ends at the folder.
             int32_t first = -1, last = -1;
             return d.GetFolderBlock(1, first, last) ? first * 100 + last : -1;
         }, 1},
        {"no block of a layer", [](const CMangaDoc& d) {
             // Layer 3 is not a folder, so the call returns false.
             int32_t first = -1, last = -1;
             return d.GetFolderBlock(3, first, last);
         }, 0},
        {"Y in parent block", [](const CMangaDoc& d) { return d.IsInParentBlock(6); }, 1},
        {"top-level layers", [](const CMangaDoc& d) { return d.CountTopLevelLayers(); }, 6},
        {"top folder of X", [](const CMangaDoc& d) { return d.GetTopLevelFolder(30)->GetId(); }, 10},
        {"top folder of X by ids", [](const CMangaDoc& d) { return d.GetTopLevelFolderByIds(30)->GetId(); }, 10},
        {"no top folder of base", [](const CMangaDoc& d) { return d.GetTopLevelFolder(40) == nullptr; }, 1},
        // The orphan: a parent id that names no layer.
        {"orphan depth", [](const CMangaDoc& d) { return d.GetLayerDepth(10); }, 0},
        {"orphan top", [](const CMangaDoc& d) { return d.GetTopLevelIndex(10); }, -1},
        {"orphan visible", [](const CMangaDoc& d) { return d.IsLayerVisibleInTree(10); }, 0},
        {"orphan in block", [](const CMangaDoc& d) { return d.IsInParentBlock(10); }, 0},
        {"orphan editable", [](const CMangaDoc& d) { return d.IsTreeEditable(10); }, 1},
        {"tree consistent", [](const CMangaDoc& d) { return d.IsTreeConsistent(); }, 0},
        // Marks: only folder A is marked.
        {"X selected through A", [](const CMangaDoc& d) { return d.IsLayerSelectedInTree(0); }, 1},
        {"X marked in tree", [](const CMangaDoc& d) { return d.IsMarkedInTree(0); }, 1},
        {"B not selected", [](const CMangaDoc& d) { return d.IsLayerSelectedInTree(2); }, 0},
        {"base not selected", [](const CMangaDoc& d) { return d.IsEnclosingFolderSelected(3); }, 0},
        {"bit depth through hidden A", [](const CMangaDoc& d) { return d.GetSelectedLayersBitDepth(); }, 32},
        {"id 30 listed", [](const CMangaDoc& d) { return d.IsIdInIndexList({5, 0, 44}, 30); }, 1},
        {"id 31 not listed", [](const CMangaDoc& d) { return d.IsIdInIndexList({5, 0, 44}, 31); }, 0},
        // Clipping group base, clip1, clip2.
        {"base has clipped layers", [](const CMangaDoc& d) { return d.HasClippedLayers(3); }, 1},
        {"clip1 has none", [](const CMangaDoc& d) { return d.HasClippedLayers(4); }, 0},
        {"T has none", [](const CMangaDoc& d) { return d.HasClippedLayers(11); }, 0},
        {"base of clip1", [](const CMangaDoc& d) { return d.GetClippingBase(4); }, 3},
        {"base of clip2", [](const CMangaDoc& d) { return d.GetClippingBase(5); }, 3},
        {"base of base", [](const CMangaDoc& d) { return d.GetClippingBase(3); }, -1},
        {"end at clip1", [](const CMangaDoc& d) { return d.GetClipGroupEnd(4); }, -1},
        {"end at clip2", [](const CMangaDoc& d) { return d.GetClipGroupEnd(5); }, 3},
        {"end at base", [](const CMangaDoc& d) { return d.GetClipGroupEnd(3); }, -1},
        {"forced end at clip2", [](const CMangaDoc& d) {
             // Starts false, so a 1 can only come from the call. Only the topmost clipped layer
             // ends the group, as with GetClipGroupEnd, which gives the base for clip2 and -1 for
             // clip1.
             bool end = false;
             d.ForceClipGroupEnd(5, end);
             return end;
         }, 1},
        {"no forced end at clip1", [](const CMangaDoc& d) {
             bool end = false;
             d.ForceClipGroupEnd(4, end);
             return end;
         }, 0},
        {"clip image base of clip2", [](const CMangaDoc& d) {
             TRect rect;
             // Starts at -2, a value that is neither an index nor the -1 for no base, so an output
             // left unwritten would show.
             int32_t base = -2;
             return d.GetClipGroupImage32(5, rect, base, 0) != nullptr ? base : -9;
         }, 3},
        {"64-bit clip image base", [](const CMangaDoc& d) {
             TRect rect;
             // The 64-bit variant finds the same base, even from the middle of the group.
             int32_t base = -2;
             return d.GetClipGroupImage64(4, rect, base, 3) != nullptr ? base : -9;
         }, 3},
        {"indent and clip flag of clip1", [](const CMangaDoc& d) {
             bool clipped = false;
             // A top-level layer has indent 0, so only the clip flag shows: 0 * 10 + 1.
             return d.GetRowIndent(4, clipped) * 10 + clipped;
         }, 1},
        // Composite target through two pass-through folders.
        {"composite target of Y", [](const CMangaDoc& d) {
             bool visible = true;
             int32_t opacity = 255;
             // The climb passes through P1 and P2 and stops at ISO, position 9. P1 lowers the
             // opacity from 255 to 128 and P2 at 255 leaves it there, giving 9 * 1000 + 128. A
             // hidden result would add 100000.
             const int32_t target = d.GetCompositeTarget(6, visible, opacity, -1);
             return target * 1000 + opacity + (visible ? 0 : 100000);
         }, 9128},
        {"composite target stopping at P1", [](const CMangaDoc& d) {
             bool visible = true;
             int32_t opacity = 255;
             // Naming P1 as the stop keeps its 128 out of the opacity, but the target found is
             // still ISO: 9 * 1000 + 255.
             return d.GetCompositeTarget(6, visible, opacity, 7) * 1000 + opacity;
         }, 9255},
        {"composite target of T", [](const CMangaDoc& d) {
             bool visible = true;
             int32_t opacity = 200;
             // T has no enclosing folder, so there is no target and the answer is -1.
             return d.GetCompositeTarget(11, visible, opacity, -1);
         }, -1},
        // Rows of the layer panel.
        {"row of T", [](const CMangaDoc& d) { return d.GetVisibleRowIndex(11); }, 0},
        {"row of X in closed A", [](const CMangaDoc& d) { return d.GetVisibleRowIndex(0); }, -1},
        {"row of A", [](const CMangaDoc& d) { return d.GetVisibleRowIndex(1); }, 10},
        {"X open in tree", [](const CMangaDoc& d) { return d.IsOpenInTree(0); }, 0},
        {"index outside", [](const CMangaDoc& d) { return d.GetVisibleRowIndex(12); }, -1},
    };
    // Rows are counted from the top of the panel, so T at 11 is row 0 and A at 1 is row 10; the
    // orphan still takes a row. The orphan is also what makes the tree inconsistent, and it is
    // left out of the top-level count of 6: B, base, clip1, clip2, ISO and T.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.query(m_doc)) << c.name;
}

TEST_F(TreeFixture, ChangesClimbThroughTheEnclosingFolders)
{
    m_doc.GetLayerList().m_current = 0;
    // Every enclosing folder remembers the current layer itself, so B stores X's id 30 and not the
    // id of its direct child A. ISO does not enclose X and keeps -1.
    m_doc.RememberActiveChild();
    EXPECT_EQ(30, Layer(1)->GetActiveChildId());
    EXPECT_EQ(30, Layer(2)->GetActiveChildId());
    EXPECT_EQ(-1, Layer(9)->GetActiveChildId());

    m_doc.OpenEnclosingFolders(0);
    EXPECT_TRUE(Layer(1)->IsFolderOpen());
    // With A open, X takes the row directly below it, 11 against 10.
    EXPECT_EQ(1, m_doc.GetVisibleRowIndex(0) - m_doc.GetVisibleRowIndex(1));

    // Building the stack may have set these flags, so they are cleared before the climb is
    // checked.
    for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
        Layer(i)->SetModifiedFlag(false);
    // The mark goes up from Y through its folders to ISO and does not reach B, which lies in
    // another branch.
    m_doc.MarkLayerChanged(Layer(6));
    EXPECT_TRUE(Layer(6)->IsModified());
    EXPECT_TRUE(Layer(7)->IsModified());
    EXPECT_TRUE(Layer(9)->IsModified());
    EXPECT_FALSE(Layer(2)->IsModified());

    Layer(3)->SetVisible(false);
    EXPECT_TRUE(m_doc.HasHiddenBitmap(3));
    // Separates the two reasons for a false answer: a layer that is merely hidden leaves it false,
    // while an index outside the stack sets it.
    bool broken = false;
    EXPECT_FALSE(m_doc.IsShownInTree(3, broken));
    EXPECT_FALSE(broken);
    EXPECT_TRUE(m_doc.IsShownInTree(6, broken));
    EXPECT_FALSE(m_doc.IsShownInTree(12, broken));
    EXPECT_TRUE(broken);

    // Kind, masking flag and masking type are all set up on T before the query, which then finds
    // it above the orphan and reports a stencil.
    Layer(12 - 1)->SetKind(2);
    Layer(11)->SetMasking(true);
    Layer(11)->SetMaskingType(1);
    bool stencil = false;
    EXPECT_EQ(Layer(11), m_doc.GetMaskLayerAbove(Layer(10), stencil));
    EXPECT_TRUE(stencil);
    // The neighbour above base is clip1, not a mask layer, and the search does not go on to T
    // further up.
    EXPECT_EQ(nullptr, m_doc.GetMaskLayerAbove(Layer(3), stencil));

    // Made false first, so that only the reset of the same slot can turn it true again.
    Layer(3)->SetBandClear(false, 2);
    m_doc.ResetCompositeSlots(2);
    EXPECT_TRUE(Layer(3)->IsBandClear(2));
}

TEST(MangaDocTreeTest, AClippingLayerAtTheBottomHasNoBase)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildStack(doc, {{1, -1, 4}, {2, -1, 4}});
    doc.GetLayer(0)->SetClipping(true);
    TRect rect;
    // Starts at a plausible index, so the check for -1 proves that the call writes it even when it
    // returns null.
    int32_t base = 5;
    EXPECT_EQ(-1, doc.GetClippingBase(0));
    EXPECT_EQ(nullptr, doc.GetClipGroupImage32(0, rect, base, 0));
    EXPECT_EQ(-1, base);
}

// Damaged parent links: a self-parent and two folders holding each other.
TEST(MangaDocTreeTest, CyclesEndEveryClimb)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Position 0 is its own parent, and the folders with ids 2 and 3 name each other; id 4 hangs
    // below that loop. A climb that stopped only at parent -1 would never finish on this stack.
    BuildStack(doc, {{1, 1, 6}, {4, 2, 4}, {2, 3, 6}, {3, 2, 6}});
    const int32_t count = doc.GetLayerCount();
    for (int32_t i = 0; i < count; ++i) {
        bool flag = false;
        int32_t first = 0;
        int32_t last = 0;
        int32_t opacity = 255;
        // The number of layers bounds the climb, since a sound tree cannot nest deeper than that.
        EXPECT_LE(doc.GetLayerDepth(i), count) << i;
        EXPECT_EQ(-1, doc.GetTopLevelIndex(i)) << i;
        // A climb that never reaches the top level counts as not visible, yet below it reports no
        // hidden ancestor, no lock and an editable tree. Callers cannot derive one answer from
        // another.
        EXPECT_FALSE(doc.IsLayerVisibleInTree(i)) << i;
        EXPECT_FALSE(doc.IsInFolder(i, 77)) << i;
        EXPECT_FALSE(doc.IsLayerLockedInTree(i)) << i;
        EXPECT_TRUE(doc.IsTreeEditable(i)) << i;
        EXPECT_FALSE(doc.HasHiddenAncestor(i)) << i;
        EXPECT_FALSE(doc.IsShownInTree(i, flag)) << i;
        EXPECT_LT(doc.GetCompositeTarget(i, flag, opacity, -1), count) << i;
        // The calls from here to the end of the loop have no expected value; the test only needs
        // them to return.
        doc.GetFolderRange(i, first, last);
        doc.GetFolderBlock(i, first, last);
        doc.IsInParentBlock(i);
        doc.GetVisibleRowIndex(i);
        doc.IsDraftInTree(i);
        doc.IsReferenceInTree(i);
        doc.OpenEnclosingFolders(i);
        doc.MarkLayerChanged(doc.GetLayer(i));
    }
    EXPECT_EQ(nullptr, doc.GetTopLevelFolder(4));
    EXPECT_EQ(nullptr, doc.GetTopLevelFolderByIds(1));
    doc.GetLayerList().m_current = 1;
    doc.RememberActiveChild();
    // The current layer's direct folder still gets its id, although the climb above it is a loop.
    EXPECT_EQ(4, doc.GetLayer(2)->GetActiveChildId());
    doc.FixDuplicateLayerIds();
    // The ids here are already unique, and making ids unique does not mend parent links, so the
    // loops remain.
    EXPECT_FALSE(doc.IsTreeConsistent());
}

} // namespace
} // namespace vask
