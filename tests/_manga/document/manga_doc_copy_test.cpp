/*
 * Refills a CMangaDoc in three ways: Reset to a single blank layer, CopyFrom with layers, masks
 * and mipmaps, and CopyStructure, which takes only the document values and two counts. The tests
 * check what carries over and what starts afresh, such as ids, marks and the current layer. After
 * either copy the layers must point to the receiving document, not to the source.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/document/mipmap_list.h"
#include "_manga/document/mipmap_pyramid.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(MangaDocCopy, ResetGivesOneFreshLayer)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 20, 20, {{4, -1, 2}, {7, -1, 4}});
    // The two old layers go, and numbering starts over: the new layer has id 0 and the next id is
    // 1, although id 7 was in use before.
    doc.Reset(800, 600, 4);
    ASSERT_EQ(doc.GetLayerCount(), 1);
    const CMangaLayer& layer = *doc.GetLayer(0);
    EXPECT_EQ(layer.GetKind(), 4);
    EXPECT_EQ(layer.GetWidth(), 800);
    EXPECT_EQ(layer.GetHeight(), 600);
    EXPECT_EQ(layer.GetName(), u"Layer1");
    EXPECT_EQ(layer.GetId(), 0);
    EXPECT_EQ(layer.GetParentId(), -1);
    EXPECT_EQ(doc.GetCurrentIndex(), 0);
    EXPECT_TRUE(doc.IsLayerMarked(0));
    EXPECT_EQ(doc.GetSelectMaskCount(), 1);
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(doc.GetWidth(), 800);
    EXPECT_EQ(doc.GetNewLayerId(), 1);
}

TEST(MangaDocCopy, CopyFromRenumbersIdsAndKeepsTheCurrentLayer)
{
    CMangaDoc source(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(source, 50, 40, {{5, 9, 4}, {6, 9, 4}, {9, -1, 6}});
    source.GetLayer(1)->m_image32.SetPixel(3, 3, kInk);
    source.GetLayer(1)->SetName(u"ink");
    source.AddSelectMask(50, 40);
    source.GetSelectMask(1)->GetMask().SetPixel(4, 4, TPixel8{200});
    source.GetMipmapList()->Add()->SetPosition(7, 8);
    source.SetCurrentLayer(1);
    source.GetLayerList().SetMarked(0, true);

    CMangaDoc copy(nullptr, nullptr, nullptr, nullptr);
    copy.CopyFrom(source);
    ASSERT_EQ(copy.GetLayerCount(), 3);
    EXPECT_EQ(copy.GetWidth(), 50);
    // The ids shift down together so that the lowest becomes 1: 5, 6 and 9 turn into 1, 2 and 5.
    // Parent ids move with them, 9 to 5, while -1 stays because it means no parent.
    EXPECT_EQ(copy.GetLayer(0)->GetId(), 1);
    EXPECT_EQ(copy.GetLayer(1)->GetId(), 2);
    EXPECT_EQ(copy.GetLayer(2)->GetId(), 5);
    EXPECT_EQ(copy.GetLayer(0)->GetParentId(), 5);
    EXPECT_EQ(copy.GetLayer(2)->GetParentId(), -1);
    EXPECT_EQ(copy.GetLayer(1)->GetName(), u"ink");
    EXPECT_EQ(copy.GetLayer(1)->m_image32.GetPixel(3, 3).m_v, kInk.m_v);
    EXPECT_EQ(copy.GetLayer(1)->GetDoc(), &copy);
    EXPECT_EQ(copy.GetCurrentIndex(), 1);
    // Layer 0 was marked in the source beside the current one; the extra mark is not copied.
    EXPECT_FALSE(copy.IsLayerMarked(0));
    ASSERT_EQ(copy.GetSelectMaskCount(), 2);
    EXPECT_EQ(copy.GetSelectMask(1)->GetMask().GetPixel(4, 4).m_v, 200);
    EXPECT_EQ(copy.GetCurrentSelectMaskIndex(), 1);
    ASSERT_EQ(copy.GetMipmapList()->GetCount(), 1);
    EXPECT_EQ(copy.GetMipmapList()->GetItem(0)->m_x, 7);
}

TEST(MangaDocCopy, CopyStructureMakesEmptyLayersAndMasks)
{
    CMangaDoc source(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(source, 30, 20, {{3, -1, 2}, {4, -1, 5}, {8, -1, 1}});
    source.AddSelectMask(30, 20);
    source.GetSelectMask(0)->GetMask().SetPixel(1, 1, TPixel8{255});
    source.SetDepthMode(1);
    source.SetName(u"page");
    CMangaDoc copy(nullptr, nullptr, nullptr, nullptr);
    // The target starts with another size and one layer of its own, so leftovers would show in the
    // checks below.
    BuildSizedDoc(copy, 10, 10, {{1, -1, 4}});
    // No layer is passed in, so kinds 2, 5 and 1 cannot carry over and the new layers are all kind
    // 4. The last layer and the last mask become current.
    copy.CopyStructure(source.GetValues(), source.GetLayerCount(), source.GetSelectMaskCount());
    ASSERT_EQ(copy.GetLayerCount(), 3);
    EXPECT_EQ(copy.GetCurrentIndex(), 2);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.GetLayer(i)->GetKind(), 4);
        EXPECT_EQ(copy.GetLayer(i)->GetDoc(), &copy);
        EXPECT_FALSE(copy.GetLayer(i)->HasPixels());
    }
    ASSERT_EQ(copy.GetSelectMaskCount(), 2);
    EXPECT_EQ(copy.GetCurrentSelectMaskIndex(), 1);
    // The source mask had a pixel set at (1, 1); only the number of masks is taken over, not their
    // content.
    EXPECT_FALSE(copy.GetSelectMask(0)->GetMask().HasContent());
    EXPECT_EQ(copy.GetDepthMode(), 1);
    EXPECT_EQ(copy.GetName(), u"page");
    EXPECT_EQ(copy.GetHeight(), 20);
}

} // namespace
} // namespace vask
