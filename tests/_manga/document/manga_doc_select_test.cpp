/*
 * Checks the questions a document answers about its layer selection before an edit: what may be
 * duplicated, removed, moved or converted, and which layers lie under a point or a rectangle.
 * Layers are addressed by index from bottom to top, and the members of a folder sit directly below
 * it, while parent links use ids. Selection state lives in the layer list as one current layer
 * plus marks, which the tests set through MarkOnly before asking. Stacks from BuildStack are given
 * image sizes by Init where a test needs pixels.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {


// Marks exactly the listed layers; the first becomes current.
void MarkOnly(CMangaDoc& doc, const std::vector<int32_t>& marked)
{
    TLayerList& list = doc.GetLayerList();
    list.ClearMarks();
    for (int32_t i : marked)
        list.SetMarked(i, true);
    // front() needs at least one index, so an empty list must not be passed. The current layer and
    // its mark are set together to keep both on the same layer.
    list.m_current = list.m_currentMark = marked.front();
}

// count plain 32-bit layers with ids from firstId on, appended to specs.
void AddPlainLayers(std::vector<TLayerSpec>& specs, int32_t count, int32_t firstId)
{
    for (int32_t i = 0; i < count; ++i)
        specs.push_back({firstId + i, -1, 4});
}

// A folder (id 1) of members plain layers at the bottom, then plain layers
// up to 1,020.
void BuildFolderBelowPlainLayers(CMangaDoc& doc, int32_t members)
{
    // The members take indices 0 to members - 1 and the folder takes index members; callers rely
    // on that when they mark the folder as 5 or 10.
    std::vector<TLayerSpec> specs;
    for (int32_t i = 0; i < members; ++i)
        specs.push_back({100 + i, 1, 4});
    specs.push_back({1, -1, 6});
    // The folder itself is the 1 subtracted here: with 5 members, 5 + 1 + 1014 = 1020. Ids from
    // 1000 stay clear of the member ids from 100 and of the folder id 1.
    AddPlainLayers(specs, 1020 - members - 1, 1000);
    BuildStack(doc, specs);
}

TEST(MangaDocSelect, DuplicationRespectsTheLayerLimit)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildFolderBelowPlainLayers(doc, 5);
    ASSERT_EQ(doc.GetLayerCount(), 1020);
    MarkOnly(doc, {5});
    EXPECT_FALSE(doc.IsCurrentSingleLayer());
    EXPECT_FALSE(doc.CanDuplicateLayers()); // 1020 + 6 > 1024
    EXPECT_TRUE(doc.CanMergeFolder());
    MarkOnly(doc, {10});
    // Index 10 is a plain layer, and one copy gives 1021, within the limit.
    EXPECT_TRUE(doc.CanDuplicateLayers());

    CMangaDoc full(nullptr, nullptr, nullptr, nullptr);
    std::vector<TLayerSpec> specs;
    AddPlainLayers(specs, 1023, 1);
    BuildStack(full, specs);
    MarkOnly(full, {3, 7});
    // Two copies would make 1025; the single copy below reaches exactly 1024, which is still
    // allowed.
    EXPECT_FALSE(full.CanDuplicateLayers());
    MarkOnly(full, {3});
    EXPECT_TRUE(full.CanDuplicateLayers());
}

// A marked folder counts with its members: a 10-member folder and one
// other layer marked in a 1,020-layer document make 12 copies, which do not
// fit; the copy refuses whole, before its first insert.
TEST(MangaDocSelect, AMarkedFolderCountsWithItsMembers)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildFolderBelowPlainLayers(doc, 10);
    ASSERT_EQ(doc.GetLayerCount(), 1020);
    MarkOnly(doc, {10, 12});
    // Folder 10 counts 1 + 10 members and layer 12 counts 1; 1020 + 12 = 1032 exceeds 1024.
    EXPECT_EQ(doc.GetDuplicateLayerCount(), 12);
    EXPECT_FALSE(doc.CanDuplicateLayers());
    EXPECT_FALSE(doc.DuplicateSelectedLayers());
    EXPECT_EQ(doc.GetLayerCount(), 1020);
    EXPECT_TRUE(doc.IsTreeConsistent());

    MarkOnly(doc, {12, 13});
    EXPECT_EQ(doc.GetDuplicateLayerCount(), 2);
    EXPECT_TRUE(doc.CanDuplicateLayers());
    MarkOnly(doc, {10});
    // A folder marked alone still brings its 10 members into the count.
    EXPECT_EQ(doc.GetDuplicateLayerCount(), 11);
    MarkOnly(doc, {12});
    EXPECT_EQ(doc.GetDuplicateLayerCount(), 1);
}

TEST(MangaDocSelect, RemovalChecks)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(doc.CanRemoveLayers());
    BuildStack(doc, {{1, -1, 4}});
    EXPECT_FALSE(doc.CanRemoveLayers());
    // The last argument puts the new mask into editing, and in that state even the sole layer of a
    // document passes the check.
    doc.GetLayer(0)->CreateMaskSized(8, 8, true);
    ASSERT_TRUE(doc.GetLayer(0)->IsEditingMask());
    EXPECT_TRUE(doc.CanRemoveLayers());

    // Bottom to top: child of F, F (locked), a top-level layer.
    CMangaDoc tree(nullptr, nullptr, nullptr, nullptr);
    BuildStack(tree, {{10, 1, 4}, {1, -1, 6}, {2, -1, 4}});
    MarkOnly(tree, {0});
    EXPECT_TRUE(tree.CanRemoveLayers());
    tree.GetLayer(1)->SetLocked(true);
    // The lock on the folder reaches its child: layer 0 is not locked itself, yet it can't be
    // removed.
    EXPECT_FALSE(tree.CanRemoveLayers());
    tree.GetLayer(1)->SetLocked(false);
    MarkOnly(tree, {1});
    EXPECT_TRUE(tree.CanRemoveLayers());
    MarkOnly(tree, {1, 2});
    tree.GetLayerList().m_current = 1;
    // The marks on the folder and the top-level layer cover the unmarked child as well, so nothing
    // would remain.
    EXPECT_FALSE(tree.CanRemoveLayers()); // the selection holds every layer
    CMangaDoc lone(nullptr, nullptr, nullptr, nullptr);
    BuildStack(lone, {{10, 1, 4}, {1, -1, 6}});
    MarkOnly(lone, {1});
    EXPECT_FALSE(lone.CanRemoveLayers()); // the folder and its contents are all there is
}

TEST(MangaDocSelect, PointHitSkipsClippingOverTransparentBase)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.SetSize(20, 20);
    BuildStack(doc, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 2}});
    // Gives the layers 20 by 20 images to write into, keeping the top one as 8-bit grey.
    for (int32_t i = 0; i < 4; ++i)
        doc.GetLayer(i)->Init(i == 3 ? 2 : 4, 20, 20, &doc);
    doc.GetLayer(1)->SetClipping(true);
    doc.GetLayer(1)->m_image32.SetPixel(3, 3, kInk);
    doc.GetLayer(2)->m_image32.SetPixel(3, 3, kInk);
    std::vector<int32_t> hits;
    EXPECT_TRUE(doc.GetLayersAtPoint(3, 3, false, hits));
    // Layer 1 has ink at the point but clips to layer 0, which is transparent there, so it doesn't
    // count.
    EXPECT_EQ(hits, (std::vector<int32_t>{2}));

    doc.GetLayer(0)->m_image32.SetPixel(3, 3, kInk);
    doc.GetLayer(3)->SetOfs(10, 10);
    doc.GetLayer(3)->m_image8.SetPixel(0, 0, TPixel8{9});
    hits.clear();
    doc.GetLayersAtPoint(3, 3, false, hits);
    // Hits are listed from top to bottom, the reverse of the index order. Layer 3 is missing
    // because its offset has moved it away from the point.
    EXPECT_EQ(hits, (std::vector<int32_t>{2, 1, 0}));
    hits.clear();
    doc.GetLayersAtPoint(10, 10, false, hits);
    // The point is taken in document coordinates: (10, 10) minus the offset (10, 10) is the inked
    // pixel (0, 0) of layer 3.
    EXPECT_EQ(hits, (std::vector<int32_t>{3}));

    doc.GetLayer(2)->SetDraft(true);
    doc.GetLayer(0)->SetVisible(false);
    hits.clear();
    doc.GetLayersAtPoint(3, 3, true, hits);
    // Layer 2 is left out as a draft, and hiding the base 0 also takes away layer 1, which clips
    // to it.
    EXPECT_TRUE(hits.empty());
}

TEST(MangaDocSelect, RectangleHitTestsCachedBoundsOnly)
{
    TDocEnv env;
    CMangaDoc doc(&env);
    // Bottom to top: plain, hidden, locked, folder, clipping, offset layer.
    BuildStack(doc, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 6}, {5, -1, 4}, {6, -1, 4}});
    // The layers have no ink; the boxes written here are what the hit test goes by.
    for (int32_t i = 0; i < 6; ++i)
        doc.GetLayer(i)->m_bounds = TRect(0, 0, 50, 50);
    doc.GetLayer(1)->SetVisible(false);
    doc.GetLayer(2)->SetLocked(true);
    doc.GetLayer(4)->SetClipping(true);
    doc.GetLayer(5)->SetOfs(100, 0);
    const TRect corner(45, 45, 10, 10);
    // The rectangle spans 45..54 and meets the boxes that end at 50. The hidden, locked and folder
    // layers are passed over, and the box of layer 5 starts at x 100.
    EXPECT_EQ(doc.GetLayersInRect(corner, false, true), (std::vector<int32_t>{0, 4}));
    env.m_settings.m_excludeClipping = 1;
    EXPECT_EQ(doc.GetLayersInRect(corner, false, true), (std::vector<int32_t>{0}));
    // With the last argument false the clipping setting has no effect, so layer 4 is back.
    EXPECT_EQ(doc.GetLayersInRect(corner, false, false), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(doc.GetLayersInRect(TRect(140, 0, 5, 5), false, false), (std::vector<int32_t>{5}));
    MarkOnly(doc, {4});
    // The second argument narrows the search to marked layers, which drops layer 0.
    EXPECT_EQ(doc.GetLayersInRect(corner, true, false), (std::vector<int32_t>{4}));
}

TEST(MangaDocSelect, SelectionLists)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Bottom to top: 8-bit child of F, 32-bit child of F, F, 64-bit, text, masking 8-bit.
    BuildStack(doc, {{10, 1, 2}, {11, 1, 4}, {1, -1, 6}, {2, -1, 5}, {3, -1, 8}, {4, -1, 2}});
    doc.GetLayer(5)->SetMasking(true);
    MarkOnly(doc, {2, 1, 3, 4, 5});
    // Layer 1 is marked too, but its parent folder 2 already stands for it. The expanded list
    // below goes the other way and adds the unmarked child 0.
    EXPECT_EQ(doc.GetSelectedRootLayers(), (std::vector<int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(doc.GetMarkedLayers(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(doc.GetExpandedSelection(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(doc.GetDescendants(2), (std::vector<int32_t>{0, 1}));
    // There are six layers, so index 9 gives an empty list instead of an error.
    EXPECT_TRUE(doc.GetDescendants(9).empty());
    // Converting to 1-bit takes the grey and colour layers, including the unmarked child 0, but
    // neither the text layer 4 nor the masking layer 5.
    EXPECT_EQ(doc.GetLayersToConvert(1), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(doc.GetLayersToConvert(8), (std::vector<int32_t>{1, 3}));
    // The 8-bit and text layers qualify; layer 1 already has 32 bits, and the 64-bit layer 3
    // belongs to the depth conversion in the lines below.
    EXPECT_EQ(doc.GetLayersToConvert(32), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(doc.GetLayersToConvertDepth(8), (std::vector<int32_t>{3}));
    EXPECT_EQ(doc.GetLayersToConvertDepth(16), (std::vector<int32_t>{1}));
    EXPECT_EQ(doc.GetSelectedRasterLayers(), (std::vector<int32_t>{0, 1, 3, 5}));
    EXPECT_EQ(doc.GetSelectedPaintableLayers(true), (std::vector<int32_t>{0, 1, 3, 5}));
    doc.GetLayer(3)->SetVisible(false);
    std::vector<int32_t> flags{7};
    doc.GetVisibilityFlags(flags);
    // The flags are appended after the existing 7, one per layer from bottom to top; the hidden
    // layer 3 gives the single 0.
    EXPECT_EQ(flags, (std::vector<int32_t>{7, 1, 1, 1, 0, 1, 1}));
    EXPECT_TRUE(doc.HasMultipleSelection());
    MarkOnly(doc, {3});
    EXPECT_FALSE(doc.HasMultipleSelection());
}

TEST(MangaDocSelect, MoveChecks)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    std::vector<TLayerSpec> specs;
    AddPlainLayers(specs, 12, 1);
    BuildStack(doc, specs);
    MarkOnly(doc, {4, 5, 9});
    EXPECT_TRUE(doc.CanMoveLayer(3, 4, -1));
    EXPECT_TRUE(doc.CanMoveLayer(10, 4, -1));
    // Position 6 falls between the marked layers 5 and 9, whereas 3 and 10 above lie outside the
    // whole marked span.
    EXPECT_FALSE(doc.CanMoveLayer(6, 4, -1));
    EXPECT_FALSE(doc.CanMoveLayer(3, 40, -1));
    MarkOnly(doc, {4});
    EXPECT_FALSE(doc.CanMoveLayer(4, 4, -1));
    // The same position counts as a move once the parent id differs.
    EXPECT_TRUE(doc.CanMoveLayer(4, 4, 7));

    // Bottom to top: two children of F, F, a top-level layer.
    CMangaDoc tree(nullptr, nullptr, nullptr, nullptr);
    BuildStack(tree, {{10, 1, 4}, {11, 1, 4}, {1, -1, 6}, {2, -1, 4}});
    MarkOnly(tree, {2});
    EXPECT_FALSE(tree.CanMoveLayer(0, 2, -1)); // into itself
    EXPECT_TRUE(tree.CanMoveLayer(3, 2, -1));
    EXPECT_TRUE(tree.CanMoveLayer(0, 3, 1));
    CMangaDoc lone(nullptr, nullptr, nullptr, nullptr);
    BuildStack(lone, {{1, -1, 4}});
    // A document with one layer refuses even though both the position and the parent would change.
    EXPECT_FALSE(lone.CanMoveLayer(1, 0, 5));
}

TEST(MangaDocSelect, ContentChecks)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(20, 20);
    BuildStack(doc, {{1, -1, 4}, {2, -1, 7}, {3, -1, 8}});
    for (int32_t i = 0; i < 3; ++i)
        doc.GetLayer(i)->Init(doc.GetLayer(i)->GetKind(), 20, 20, &doc);
    MarkOnly(doc, {0});
    EXPECT_FALSE(doc.CurrentLayerHasContent());
    EXPECT_FALSE(doc.AnySelectedLayerHasContent());
    EXPECT_FALSE(doc.HasEditableSelectedContent());
    doc.GetLayer(0)->m_image32.SetPixel(1, 1, kInk);
    EXPECT_TRUE(doc.CurrentLayerHasContent());
    EXPECT_TRUE(doc.AnySelectedLayerHasContent());
    EXPECT_TRUE(doc.HasEditableSelectedContent());
    doc.GetLayer(0)->SetLocked(true);
    // Locking the one marked layer hides its ink from both selection checks.
    EXPECT_FALSE(doc.AnySelectedLayerHasContent());
    EXPECT_FALSE(doc.HasEditableSelectedContent());
    MarkOnly(doc, {1});
    EXPECT_TRUE(doc.CurrentLayerHasContent()); // a vector layer
    EXPECT_FALSE(doc.HasEditableSelectedContent()); // without objects
    MarkOnly(doc, {2});
    EXPECT_FALSE(doc.HasEditableSelectedContent()); // text

    EXPECT_FALSE(doc.HasSelectionOnSingleLayer(false));
    // Passing true accepts a single marked layer without a selected area, and here the mask is
    // still empty.
    EXPECT_TRUE(doc.HasSelectionOnSingleLayer(true));
    doc.GetCurrentSelectMask()->GetMask().SetPixel(2, 2, TPixel8{255});
    EXPECT_TRUE(doc.HasSelectionOnSingleLayer(false));
    MarkOnly(doc, {1, 2});
    // The selected pixel remains, but two marked layers are no longer a single target.
    EXPECT_FALSE(doc.HasSelectionOnSingleLayer(false));
}

} // namespace
} // namespace vask
