/*
 * Asks a CMangaDoc what may be done with its layer stack: merging down, clipping, masking,
 * filling, drawing, moving layers, layer masks, plus some queries over the whole stack. The tests
 * build small stacks with BuildStack or BuildSizedDoc, whose entries give id, parent id (-1 for
 * the top level) and kind, listed from the bottom up. Many answers are about the current layer, so
 * SetCurrentLayer has to come before the question. Checks inside one test build on the flags set
 * by earlier ones, so their order matters.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// The upper layer (index 1) over the lower one (index 0), the upper current.
struct TMergeCase {
    int32_t upperKind;
    int32_t upperMode;
    bool upperClipping;
    int32_t lowerKind;
    int32_t lowerMode;
    bool expected;
};

// A new document for each case keeps one row of the table from affecting another. The lower layer
// is listed first and so gets index 0; the upper one is made current because CanMergeDown judges
// the current layer against the one beneath it.
bool CanMergePair(const TMergeCase& c)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildStack(doc, {{1, -1, c.lowerKind}, {2, -1, c.upperKind}});
    doc.GetLayer(0)->SetMode(c.lowerMode);
    doc.GetLayer(1)->SetMode(c.upperMode);
    doc.GetLayer(1)->SetClipping(c.upperClipping);
    doc.SetCurrentLayer(1);
    return doc.CanMergeDown();
}

TEST(MangaDocChecks, MergeDownByKindModeAndClipping)
{
    // A row reads upper kind, mode and clipping, then lower kind and mode, then the answer. Take
    // {2, 2, false, 2, 1, false}: grey in mode 2 over grey in mode 1 is refused, while the same
    // upper layer over kind 4 in the next row is accepted. Kind 5 is 64-bit colour.
    const std::vector<TMergeCase> cases = {
        {4, 1, false, 4, 1, true},   // 32 over 32
        {4, 1, false, 8, 1, false},  // over a text layer
        {4, 1, false, 7, 1, false},  // over a vector layer
        {2, 2, false, 2, 1, false},  // 8-bit modes differ
        {2, 2, false, 4, 1, true},   // over 32 bits the mode does not matter
        {2, 1, true, 2, 1, false},   // a clipping grey layer over grey
        {2, 1, true, 4, 1, true},    // ... over colour keeps its clip
        {8, 1, false, 1, 1, true},   // text over 1 bit
        {1, 1, false, 8, 1, false},  // 1 bit over text
        {4, 1, false, 3, 1, false},  // 16-bit grey takes no pixels
        {4, 1, false, 9, 1, false},  // nor does a pen layer
        {9, 1, false, 9, 1, false},  // not even from a pen layer
        {4, 1, false, 10, 1, false}, // nor an adjustment layer
        {10, 1, false, 10, 1, false},
        {5, 1, true, 2, 1, true},    // a colour layer merges into grey
    };
    // EXPECT_EQ lets the remaining rows run after a failure; the message names the upper kind
    // first.
    for (const TMergeCase& c : cases)
        EXPECT_EQ(CanMergePair(c), c.expected) << c.upperKind << " over " << c.lowerKind;
}

TEST(MangaDocChecks, MergeDownNeedsOneFolderAndUnlockedLayers)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Bottom to top: a folder's child, the folder, a top-level layer.
    BuildStack(doc, {{10, 1, 4}, {1, -1, 6}, {2, -1, 4}});
    doc.SetCurrentLayer(2);
    EXPECT_FALSE(doc.CanMergeDown()); // over a folder
    CMangaDoc pair(nullptr, nullptr, nullptr, nullptr);
    // Indices 0 and 1 are children of the folders with ids 1 and 2, which sit above them at
    // indices 3 and 2. Both children are kind 4, so only their different parents stand in the way
    // of a merge.
    BuildStack(pair, {{10, 1, 4}, {11, 2, 4}, {2, -1, 6}, {1, -1, 6}});
    pair.SetCurrentLayer(1);
    EXPECT_FALSE(pair.CanMergeDown()); // another folder's layer
    // Layer 1 moves from folder 2 to folder 1, where layer 0 already was; that alone turns the
    // answer to true.
    pair.GetLayer(1)->SetParentId(1);
    pair.GetLayer(0)->SetParentId(1);
    EXPECT_TRUE(pair.CanMergeDown());
    // The lock goes on the lower layer, the one a merge would change, while the current layer
    // stays unlocked.
    pair.GetLayer(0)->SetLocked(true);
    EXPECT_FALSE(pair.CanMergeDown());
    pair.SetCurrentLayer(0);
    EXPECT_FALSE(pair.CanMergeDown()); // nothing below
    CMangaDoc empty(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(empty.CanMergeDown());
}

TEST(MangaDocChecks, ClippingMaskingAndFill)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildStack(doc, {{1, -1, 4}, {2, -1, 2}, {3, -1, 4}});
    doc.SetCurrentLayer(0);
    // Index 0 has no layer beneath it, so clipping cannot be turned on there.
    EXPECT_FALSE(doc.CanSetClipping(0));
    EXPECT_TRUE(doc.CanSetClipping(1));
    doc.GetLayer(0)->SetClipping(true);
    EXPECT_TRUE(doc.CanSetClipping(0)); // it can be turned off
    doc.SetCurrentLayer(1);
    // The argument is the wanted state: with masking off it can only be switched on. Once layer 1
    // masks, switching it off becomes possible and clipping on the same layer is refused.
    EXPECT_TRUE(doc.CanSetMasking(true));
    EXPECT_FALSE(doc.CanSetMasking(false));
    doc.GetLayer(1)->SetMasking(true);
    EXPECT_FALSE(doc.CanSetClipping(1));
    EXPECT_TRUE(doc.CanSetMasking(false));

    doc.SetCurrentLayer(2);
    EXPECT_TRUE(doc.CanFillCurrent());
    // The current layer counts as marked, so marking one more is enough to refuse the fill.
    doc.GetLayerList().SetMarked(0, true);
    EXPECT_FALSE(doc.CanFillCurrent()); // two marked
    doc.SetCurrentLayer(2);
    doc.GetLayer(2)->SetLocked(true);
    EXPECT_FALSE(doc.CanFillCurrent());
    // The lock wins even with both arguments true, the combination that permits the most.
    EXPECT_FALSE(doc.CanDrawOnCurrent(true, true));
}

TEST(MangaDocChecks, DrawEditAndStackPosition)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildStack(doc, {{10, 1, 9}, {1, -1, 6}, {2, -1, 7}, {3, -1, 4}});
    doc.GetLayer(3)->SetClipping(true);
    doc.SetCurrentLayer(0);
    EXPECT_TRUE(doc.CanDrawOnCurrent(false, false)); // pen
    EXPECT_FALSE(doc.CanEditCurrent());
    // Nothing lies below index 0 in the list, yet it can be lowered; the bottom layer of the flat
    // document further down, at the top level, cannot.
    EXPECT_TRUE(doc.CanLowerCurrent()); // layer 0 lies in a folder
    doc.SetCurrentLayer(2);
    // A vector layer refuses drawing when both arguments are false, and either one being true is
    // enough to allow it.
    EXPECT_FALSE(doc.CanDrawOnCurrent(false, false));
    EXPECT_TRUE(doc.CanDrawOnCurrent(true, false));
    EXPECT_TRUE(doc.CanDrawOnCurrent(false, true));
    EXPECT_TRUE(doc.CanEditCurrent());
    EXPECT_TRUE(doc.IsVectorOrFolderCurrent());
    EXPECT_FALSE(doc.CanImportProject()); // the layer above clips
    // The answer comes back through the reference argument. Starting from -1, a value neither
    // outcome uses, shows that the call wrote it.
    int32_t flag = -1;
    doc.IsLayerAboveClipping(flag);
    EXPECT_EQ(flag, 1);
    doc.SetCurrentLayer(1);
    doc.IsLayerAboveClipping(flag);
    EXPECT_EQ(flag, 0); // a folder
    EXPECT_TRUE(doc.IsSingleFolderCurrent());
    doc.SetCurrentLayer(3);
    EXPECT_FALSE(doc.CanRaiseCurrent());
    EXPECT_TRUE(doc.CanImportProject());

    CMangaDoc flat(nullptr, nullptr, nullptr, nullptr);
    // Asked before any layer exists: an empty document accepts an import.
    EXPECT_TRUE(flat.CanImportProject());
    BuildStack(flat, {{1, -1, 4}, {2, -1, 4}});
    flat.SetCurrentLayer(0);
    EXPECT_FALSE(flat.CanLowerCurrent());
    EXPECT_TRUE(flat.CanRaiseCurrent());
}

TEST(MangaDocChecks, LayerMaskChecks)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildStack(doc, {{1, -1, 8}, {2, -1, 4}});
    doc.SetCurrentLayer(0);
    EXPECT_FALSE(doc.CanAddLayerMask()); // text
    doc.SetCurrentLayer(1);
    EXPECT_TRUE(doc.CanAddLayerMask());
    EXPECT_FALSE(doc.HasCurrentLayerMask());
    // Creating the mask also switches the layer to mask editing. A second mask is then refused,
    // and applying the existing one becomes possible.
    doc.EnsureCurrentLayerMask();
    EXPECT_TRUE(doc.HasCurrentLayerMask());
    EXPECT_TRUE(doc.GetLayer(1)->IsEditingMask());
    EXPECT_FALSE(doc.CanAddLayerMask());
    EXPECT_TRUE(doc.CanApplyLayerMask());
}

TEST(MangaDocChecks, WholeStackQueries)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 48, {{1, -1, 1}, {2, -1, 2}, {3, -1, 6}, {4, -1, 5}});
    EXPECT_FALSE(doc.HasColoredMonoLayers());
    // White does not count as a colour here, whereas the red set on the 1-bit layer below does.
    doc.GetLayer(1)->SetColor(0xFFFFFFFFu);
    EXPECT_FALSE(doc.HasColoredMonoLayers());
    EXPECT_EQ(doc.GetExportBitDepth(), 32); // the 64-bit layer
    // Hiding the 64-bit layer takes it out of the export depth, which falls to the 8 bits of the
    // grey layer. Any64BitLayer below still finds it while hidden.
    doc.GetLayer(3)->SetVisible(false);
    EXPECT_EQ(doc.GetExportBitDepth(), 8);
    doc.GetLayer(0)->SetColor(0xFFFF0000u);
    EXPECT_TRUE(doc.HasColoredMonoLayers());
    EXPECT_EQ(doc.GetExportBitDepth(), 32);
    EXPECT_TRUE(doc.Any64BitLayer());
    EXPECT_FALSE(doc.AnyTextLayer());
    EXPECT_EQ(doc.CountNonFolderLayers(), 3);
    EXPECT_FALSE(doc.HasMovedOrResizedLayers());
    doc.GetLayer(1)->SetOfs(0, 3);
    EXPECT_TRUE(doc.HasMovedOrResizedLayers());

    // One entry per layer from index 0: the 0 hides layer 1, and the last 1 shows layer 3 again,
    // which was hidden above.
    doc.SetVisibilityFromList({1, 0, 1, 1});
    EXPECT_FALSE(doc.GetLayer(1)->IsVisible());
    EXPECT_TRUE(doc.GetLayer(3)->IsVisible());
    doc.SetReferenceLayer(0);
    doc.HideNonReferenceLayers();
    EXPECT_TRUE(doc.GetLayer(0)->IsVisible());
    EXPECT_TRUE(doc.GetLayer(2)->IsVisible()); // folders stay
    EXPECT_FALSE(doc.GetLayer(3)->IsVisible());
    doc.ClearReferenceLayer();
    EXPECT_FALSE(doc.GetLayer(0)->IsReference());

    // Layer 2 is the folder, so these flags reach folders as well as picture layers. Clearing
    // drops the new flag along with the modified one.
    doc.MarkAllLayersChanged();
    EXPECT_TRUE(doc.GetLayer(2)->IsModified());
    doc.ClearLayerModifiedFlags();
    EXPECT_FALSE(doc.GetLayer(2)->IsModified());
    EXPECT_FALSE(doc.GetLayer(2)->IsNew());
}

} // namespace
} // namespace vask
