/*
 * Brings layer and selection pixels back from the working copies that a document keeps beside
 * them, as after an abandoned stroke. Copies have to be filled, by a sync or by direct writes,
 * before a restore reads them. Both directions take a rectangle, and the tests place pixels inside
 * and outside it to show where the effect ends.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// A pixel put into the working copy of the layer's depth comes back into
// the layer inside the rectangle only.
TEST(MangaDocRestore, LayerRectComesFromTheCopyOfItsDepth)
{
    {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 64, 64, {{1, -1, 3}});
        doc.SetCurrentLayer(0);
        CMangaLayer& layer = *doc.GetLayer(0);
        layer.m_image16.SetPixel(5, 5, TPixel16{999});
        layer.m_image16.SetPixel(20, 20, TPixel16{999});
        doc.GetWorkingCopy16()->SetPixel(3, 3, TPixel16{1234});
        EXPECT_TRUE(doc.RestoreCurrentLayerRect(TRect(0, 0, 10, 10)));
        EXPECT_EQ(1234, layer.m_image16.GetPixel(3, 3).m_v);
        // The copy still holds 0 here, because the 999 was written to the layer alone; the restore
        // therefore erases it, while (20, 20) lies outside the rectangle and survives.
        EXPECT_EQ(0, layer.m_image16.GetPixel(5, 5).m_v);
        EXPECT_EQ(999, layer.m_image16.GetPixel(20, 20).m_v);
    }
    {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 64, 64, {{1, -1, 9}});
        doc.SetCurrentLayer(0);
        // Kind 9 keeps its pixels in the 32-bit image and so shares the 32-bit copy with kind 4.
        doc.GetWorkingCopy32()->SetPixel(3, 3, kInk);
        EXPECT_TRUE(doc.RestoreCurrentLayerRect(TRect(0, 0, 10, 10)));
        EXPECT_EQ(kInk.m_v, doc.GetLayer(0)->m_image32.GetPixel(3, 3).m_v);
    }
    CMangaDoc folder(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(folder, 64, 64, {{1, -1, 6}});
    folder.SetCurrentLayer(0);
    // A folder has no pixels to restore, and the document below has no current layer; both are
    // reported as false.
    EXPECT_FALSE(folder.RestoreCurrentLayerRect(TRect(0, 0, 10, 10)));
    CMangaDoc empty(nullptr, nullptr, nullptr, nullptr);
    empty.Clear(10, 10);
    EXPECT_FALSE(empty.RestoreCurrentLayerRect(TRect(0, 0, 10, 10)));
}

TEST(MangaDocRestore, SelectionCopySyncsWhollyOrByRectangle)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, -1, 4}});
    CImageTile8& mask = doc.GetCurrentSelectMask()->GetMask();
    mask.SetPixel(5, 5, TPixel8{255});
    mask.SetPixel(40, 40, TPixel8{255});
    CImageTile8& copy = *doc.GetSelectionCopy();
    copy.SetPixel(50, 50, TPixel8{9});
    // The 64 by 64 mask fits into one 128-pixel tile, so the untouched pixels at 40 and 50 show
    // that this sync works by pixels, not by whole tiles.
    doc.SyncSelectionCopy(0, 0, 10, 10);
    EXPECT_EQ(255, copy.GetPixel(5, 5).m_v);
    EXPECT_EQ(0, copy.GetPixel(40, 40).m_v);
    EXPECT_EQ(9, copy.GetPixel(50, 50).m_v);
    doc.SyncSelectionCopy(0, 0, 64, 64);
    EXPECT_EQ(255, copy.GetPixel(40, 40).m_v);
    // The rectangle covering the full mask replaces the copy entirely, including the stray 9.
    EXPECT_EQ(0, copy.GetPixel(50, 50).m_v);
}

TEST(MangaDocRestore, SelectionRectComesBackWithItsLevels)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, -1, 4}});
    CSelectMask& selection = *doc.GetCurrentSelectMask();
    selection.GetMask().FillRect(0, 0, 8, 8, TPixel8{255});
    doc.SyncSelectionCopy(0, 0, 64, 64);
    // An abandoned selection stroke cleared it.
    selection.GetMask().Clear();
    // Brings the reduced levels in line with the cleared mask, so the level values checked below
    // can come from nothing but the restore.
    selection.UpdateReductions();
    EXPECT_EQ(1, doc.RestoreSelectMaskRect(TRect(0, 0, 8, 8)));
    EXPECT_EQ(255, selection.GetMask().GetPixel(7, 7).m_v);
    // Each level halves the one before: (7, 7) becomes (3, 3) and then (1, 1), whereas (4, 4) on
    // level 1 stands for x and y 8..9, just outside the restored square.
    EXPECT_EQ(255, selection.GetLevel(1)->GetPixel(3, 3).m_v);
    EXPECT_EQ(255, selection.GetLevel(2)->GetPixel(1, 1).m_v);
    EXPECT_EQ(0, selection.GetLevel(1)->GetPixel(4, 4).m_v);
    // Nothing of the rectangle inside the mask: the levels stay.
    EXPECT_EQ(1, doc.RestoreSelectMaskRect(TRect(100, 100, 8, 8)));
}

} // namespace
} // namespace vask
