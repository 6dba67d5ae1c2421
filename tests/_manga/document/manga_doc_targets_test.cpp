/*
 * Checks how a document turns its current layer and marks into the layers that a command works on,
 * and how selecting, deleting, duplicating and repairing treat folders. A test builds a small
 * stack, bottom to top, from triples of id, parent id and kind, sets the current layer or the
 * marks, runs a document call and compares the outcome. A folder has kind 6 and sits directly
 * above its children. Positions shift when layers come and go, so results of such calls are
 * compared by id.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Marks exactly the listed layers; current becomes the current layer.
void MarkLayers(CMangaDoc& doc, int32_t current, const std::vector<int32_t>& marked)
{
    TLayerList& list = doc.GetLayerList();
    list.ClearMarks();
    for (int32_t i : marked)
        list.SetMarked(i, true);
    // Assigned directly, so no document setter runs that could change the marks just made. The
    // current layer need not be among them.
    list.m_current = list.m_currentMark = current;
}

std::vector<int32_t> LayerIds(const CMangaDoc& doc)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        ids.push_back(doc.GetLayer(i)->GetId());
    return ids;
}

TEST(MangaDocTargets, TargetLayers)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Folder 1 holds a raster, a vector and a hidden raster layer.
    BuildSizedDoc(doc, 40, 40, {{11, 1, 4}, {12, 1, 7}, {13, 1, 2}, {1, -1, 6}, {2, -1, 4}});
    doc.GetLayer(2)->SetVisible(false);
    MarkLayers(doc, 3, {3});
    // The marked folder stands for its contents: the vector layer at 1 and the hidden layer at 2
    // drop out, and the folder itself is not listed.
    EXPECT_EQ(doc.GetTargetLayers(), std::vector<int32_t>({0}));
    doc.GetLayer(3)->SetVisible(false); // only the layer's own flags count
    EXPECT_EQ(doc.GetTargetLayers(), std::vector<int32_t>({0}));
    MarkLayers(doc, 3, {3, 4});
    EXPECT_EQ(doc.GetTargetLayers(), std::vector<int32_t>({0, 4}));
    doc.GetLayer(3)->SetVisible(true);
    doc.GetLayer(3)->CreateMaskSized(40, 40, true);
    ASSERT_TRUE(doc.GetLayer(3)->IsEditingMask());
    // The current layer is a folder whose mask is being edited, so it is the sole target although
    // layer 4 is marked too.
    EXPECT_EQ(doc.GetTargetLayers(), std::vector<int32_t>({3}));
    MarkLayers(doc, 4, {3, 4});
    // With layer 4 current the marks count again, and the folder is now listed beside its child
    // because its mask is being edited.
    EXPECT_EQ(doc.GetTargetLayers(), std::vector<int32_t>({0, 3, 4}));
}

TEST(MangaDocTargets, LayerSelectionRoundTrip)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildStack(doc, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 4}, {5, -1, 4}, {6, -1, 4}});
    MarkLayers(doc, 3, {1, 3, 5});
    const std::vector<int32_t> saved = doc.GetLayerSelection();
    // The current layer comes first and the other marks follow, which lets RestoreLayerSelection
    // tell 3 from 1 and 5.
    EXPECT_EQ(saved, std::vector<int32_t>({3, 1, 5}));
    doc.SetCurrentLayer(0);
    doc.RestoreLayerSelection(saved);
    EXPECT_EQ(doc.GetCurrentIndex(), 3);
    EXPECT_EQ(doc.GetMarkedLayers(), std::vector<int32_t>({1, 3, 5}));
    doc.RestoreLayerSelection({});
    EXPECT_EQ(doc.GetCurrentIndex(), 3);

    // Layer 5 is already marked, so the marks survive; layer 0 below is not, so they shrink to it
    // alone.
    doc.SetCurrentLayerKeepMarks(5);
    EXPECT_EQ(doc.GetCurrentIndex(), 5);
    EXPECT_EQ(doc.GetMarkedLayers(), std::vector<int32_t>({1, 3, 5}));
    doc.SetCurrentLayerKeepMarks(99);
    EXPECT_EQ(doc.GetCurrentIndex(), 5);
    doc.SetCurrentLayerKeepMarks(0);
    EXPECT_EQ(doc.GetMarkedLayers(), std::vector<int32_t>({0}));
    // This is an id, found at position 4; the unknown id 77 changes nothing.
    doc.SelectLayerById(5);
    EXPECT_EQ(doc.GetCurrentIndex(), 4);
    doc.SelectLayerById(77);
    EXPECT_EQ(doc.GetCurrentIndex(), 4);

    CMangaDoc empty(nullptr, nullptr, nullptr, nullptr);
    // Without layers the saved selection still has its leading entry, -1 for no current layer.
    EXPECT_EQ(empty.GetLayerSelection(), std::vector<int32_t>({-1}));
}

TEST(MangaDocTargets, FramesWrapAndFoldersPickAChild)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Frames: layer 0, folder 1 (holding 1 and 2, at 3), layer 4.
    BuildStack(doc, {{1, -1, 4}, {11, 2, 4}, {12, 2, 4}, {2, -1, 6}, {3, -1, 4}});
    doc.SetCurrentLayer(4);
    // Going up from the topmost frame wraps to the bottom one.
    doc.SelectAdjacentFrame(true);
    EXPECT_EQ(doc.GetCurrentIndex(), 0);
    doc.SelectAdjacentFrame(false);
    EXPECT_EQ(doc.GetCurrentIndex(), 4);
    doc.SelectAdjacentFrame(false);
    EXPECT_EQ(doc.GetCurrentIndex(), 1); // the folder's first child
    doc.GetLayer(3)->SetActiveChildId(12);
    doc.SelectFrame(3);
    EXPECT_EQ(doc.GetCurrentIndex(), 2);
    // Id 99 names no layer. SelectFrame then leaves the current layer at 0 instead of falling back
    // to the first child.
    doc.GetLayer(3)->SetActiveChildId(99);
    doc.SetCurrentLayer(0);
    doc.SelectFrame(3);
    EXPECT_EQ(doc.GetCurrentIndex(), 0);

    CMangaDoc single(nullptr, nullptr, nullptr, nullptr);
    BuildStack(single, {{11, 1, 4}, {1, -1, 6}});
    single.SetCurrentLayer(0);
    // The folder is the only frame, so the step wraps back to it and its child stays current.
    single.SelectAdjacentFrame(true);
    EXPECT_EQ(single.GetCurrentIndex(), 0);
}

TEST(MangaDocTargets, DeletingFoldersAndSelections)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildStack(doc, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 4}, {11, 9, 4}, {12, 9, 4}, {13, 9, 4},
                     {9, -1, 6}, {5, -1, 4}});
    // Position 7 is folder 9, and its children at 4 to 6 go with it.
    doc.DeleteLayer(7);
    EXPECT_EQ(LayerIds(doc), std::vector<int32_t>({1, 2, 3, 4, 5}));
    // An index past the end is ignored, even though 9 was also the folder's id.
    doc.DeleteLayer(9);
    EXPECT_EQ(doc.GetLayerCount(), 5);
    doc.DeleteLayer(0);
    EXPECT_EQ(LayerIds(doc), std::vector<int32_t>({2, 3, 4, 5}));

    MarkLayers(doc, 0, {0, 1, 2, 3});
    // The marks cover the whole stack, and DeleteSelectedLayers refuses to empty the document.
    // RemoveExpandedSelection has no such limit at the end of this test.
    doc.DeleteSelectedLayers();
    EXPECT_EQ(doc.GetLayerCount(), 4);
    MarkLayers(doc, 1, {1, 3});
    doc.DeleteSelectedLayers();
    EXPECT_EQ(LayerIds(doc), std::vector<int32_t>({2, 4}));
    MarkLayers(doc, 0, {0, 1});
    doc.RemoveExpandedSelection(true);
    EXPECT_EQ(doc.GetLayerCount(), 0);
}

TEST(MangaDocTargets, RemovingAParentReleasesItsOrphans)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Layer 0 names folder 9 as parent but lies outside its block.
    BuildStack(doc, {{11, 9, 4}, {2, -1, 4}, {9, -1, 6}});
    MarkLayers(doc, 2, {2});
    // Layer 11 goes too: naming the deleted folder as parent is enough, even from outside its
    // block.
    doc.DeleteSelectedLayers();
    ASSERT_EQ(LayerIds(doc), std::vector<int32_t>({2}));
}

TEST(MangaDocTargets, DuplicatingTheSelection)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 20, 20, {{11, 10, 4}, {10, -1, 6}, {12, -1, 4}});
    doc.GetLayer(0)->m_image32.SetPixel(1, 1, kInk);
    MarkLayers(doc, 2, {1, 2});
    // Marking the folder brings in its unmarked child. The copies land above the topmost marked
    // layer with fresh ids: 13 for child 11, 14 for folder 10 and 15 for layer 12.
    doc.DuplicateSelectedLayers();
    ASSERT_EQ(LayerIds(doc), std::vector<int32_t>({11, 10, 12, 13, 14, 15}));
    // The child's copy must point at the folder's copy, not at folder 10.
    EXPECT_EQ(doc.GetLayer(3)->GetParentId(), 14);
    EXPECT_EQ(doc.GetLayer(4)->GetParentId(), -1);
    EXPECT_EQ(doc.GetLayer(5)->GetParentId(), -1);
    EXPECT_EQ(doc.GetLayer(3)->m_image32.GetPixel(1, 1).m_v, kInk.m_v);
    EXPECT_TRUE(doc.GetLayer(5)->IsModified());
}

TEST(MangaDocTargets, DuplicatingTheCurrentLayer)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 20, 20, {{11, 10, 4}, {10, -1, 6}, {12, -1, 4}});
    doc.GetLayer(2)->SetName(u"sky");
    doc.SetCurrentLayer(2);
    int32_t index = -1;
    CMangaLayer* copy = doc.DuplicateCurrentLayer(&index);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(doc.GetLayer(3), copy);
    EXPECT_EQ(copy->GetName(), u"sky");
    EXPECT_EQ(copy->GetId(), 13);
    EXPECT_EQ(doc.GetCurrentIndex(), 3);

    doc.SetCurrentLayer(1);
    index = -1;
    // Copying a folder reports null and leaves index untouched, yet the copies are made, so null
    // does not mean that nothing happened.
    EXPECT_EQ(doc.DuplicateCurrentLayer(&index), nullptr);
    EXPECT_EQ(index, -1);
    // The folder's copy with its child's copy directly above the folder.
    EXPECT_EQ(LayerIds(doc), std::vector<int32_t>({11, 10, 15, 14, 12, 13}));
    // The folder's copy has the lower id here, 14 against 15 for the child, the reverse of
    // DuplicateSelectedLayers.
    EXPECT_EQ(doc.GetLayer(2)->GetParentId(), 14);
    EXPECT_TRUE(doc.GetLayer(3)->IsFolder());
    EXPECT_EQ(doc.GetLayer(3)->GetParentId(), -1);
}

TEST(MangaDocTargets, TreeRowsRepairAndProps)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Folder 9 (closed) holds 11; 12 names 9 but lies outside; folder 8 names a missing parent.
    BuildStack(doc, {{11, 9, 4}, {9, -1, 6}, {12, 9, 4}, {8, 77, 6}});
    doc.GetLayer(1)->SetFolderOpen(false);
    std::vector<CMangaLayer*> layers;
    std::vector<int32_t> indices;
    doc.GetTreeRows(layers, indices);
    EXPECT_EQ(indices, std::vector<int32_t>({1, 3}));
    EXPECT_EQ(layers.front(), doc.GetLayer(1));
    doc.RepairFolderTree();
    // A parent link survives the repair only if the layer lies in that folder's block; the others
    // move to the top level.
    EXPECT_EQ(doc.GetLayer(0)->GetParentId(), 9);
    EXPECT_EQ(doc.GetLayer(2)->GetParentId(), -1);
    EXPECT_EQ(doc.GetLayer(3)->GetParentId(), -1);
    const std::vector<TLayerProp> props = doc.GetLayerProps();
    ASSERT_EQ(props.size(), 4u);
    EXPECT_EQ(props[2].m_id, 12);
}

} // namespace
} // namespace vask
