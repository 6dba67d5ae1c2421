#include "_manga/edit/layer_flip_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/edit_ops_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const uint32_t kFlipInk = 0xFF00FF00u;

class LayerFlipOpsTest : public EditOpsFixture {
protected:
    void Build(const std::vector<TLayerSpec>& specs, int32_t current)
    {
        EditOpsFixture::Build(200, 100, specs, current);
    }
    CSelectMask& Selection() { return *m_doc.GetCurrentSelectMask(); }
};

TEST_F(LayerFlipOpsTest, RectangleShapesFlipTheContentRectangleInPlace)
{
    for (const int32_t kind : {1, 2}) {
        Build({{1, -1, 4}}, 0);
        Layer(0).SetOfs(0, 0);
        Layer(0).m_image32.SetPixel(12, 11, TPixel32{kFlipInk});
        Layer(0).m_image32.SetPixel(40, 11, TPixel32{kFlipInk});
        Selection().GetMask().FillRect(10, 10, 20, 20, TPixel8{255});
        Selection().SetKind(kind);
        EXPECT_EQ(289, Mirror(&m_edit));
        EXPECT_EQ("Layer Mirror", Last().caption);
        EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(27, 11).m_v);
        EXPECT_EQ(0u, Layer(0).m_image32.GetPixel(12, 11).m_v);
        EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(40, 11).m_v);
        EXPECT_EQ(TRect(10, 10, 20, 20), Selection().GetMask().GetContentBounds());
        EXPECT_EQ(289, UpsideDown(&m_edit));
        EXPECT_EQ("Layer Upside Down", Last().caption);
        EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(27, 28).m_v);
    }
}

TEST_F(LayerFlipOpsTest, AFreeShapeFlipsItsPixelsAndTheSelectionTogether)
{
    Build({{1, -1, 4}}, 0);
    // An L shape: rows 10..29 of column 10, and row 29 of columns 10..29.
    Selection().GetMask().FillRect(10, 10, 1, 20, TPixel8{255});
    Selection().GetMask().FillRect(10, 29, 20, 1, TPixel8{255});
    Selection().SetKind(3);
    Layer(0).m_image32.SetPixel(10, 12, TPixel32{kFlipInk});
    Layer(0).m_image32.SetPixel(20, 12, TPixel32{kFlipInk}); // inside the bounds, not selected
    EXPECT_EQ(289, Mirror(&m_edit));
    EXPECT_EQ(UNDO_LAYER_SELECT, Last().kind);
    EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(29, 12).m_v);
    EXPECT_EQ(0u, Layer(0).m_image32.GetPixel(10, 12).m_v);
    EXPECT_EQ(kFlipInk, Layer(0).m_image32.GetPixel(20, 12).m_v);
    EXPECT_EQ(255, Selection().GetMask().GetPixel(29, 12).m_v);
    EXPECT_EQ(0, Selection().GetMask().GetPixel(10, 12).m_v);
}

TEST_F(LayerFlipOpsTest, APartlySelectedGreyPixelEndsAsTheOrOfWhatStayedAndWhatMoved)
{
    CImageTile8 bitmap(8, 8);
    CImageTile8 selection(8, 8);
    bitmap.SetPixel(0, 0, TPixel8{100});
    bitmap.SetPixel(1, 0, TPixel8{200});
    selection.SetPixel(0, 0, TPixel8{255});
    selection.SetPixel(1, 0, TPixel8{128});
    FlipTile8InSelection(bitmap, selection, TRect(0, 0, 2, 1), 0, 0, true);
    // Stayed: 0 and 200 - 128; moved: 200 - 127 and 100.
    EXPECT_EQ(73, bitmap.GetPixel(0, 0).m_v);
    EXPECT_EQ(72 | 100, bitmap.GetPixel(1, 0).m_v);
}

TEST_F(LayerFlipOpsTest, FolderUpsideDownFlipsEveryMemberAndLeavesMasks)
{
    Build({{1, 3, 2}, {2, 3, 7}, {3, -1, 6}}, 2);
    Layer(0).m_image8.SetPixel(5, 0, TPixel8{77});
    CLayerMask* mask = Layer(0).CreateMask(false);
    mask->m_image.SetPixel(5, 0, TPixel16{999});
    CVectorObject* object = m_doc.InsertVectorObject(&Layer(1), -1);
    object->SetRect(10, 10, 20, 20);
    EXPECT_EQ(2849, UpsideDown(&m_edit));
    EXPECT_EQ("Folder Upside Down", Last().caption);
    EXPECT_EQ(77, Layer(0).m_image8.GetPixel(5, 99).m_v);
    EXPECT_EQ(999, mask->m_image.GetPixel(5, 0).m_v);
    EXPECT_EQ(70, Layer(1).GetVectorList().GetItem(0)->GetY());
    EXPECT_EQ(2592, Mirror(&m_edit));
    EXPECT_EQ("Folder Mirror", Last().caption);
    EXPECT_EQ(77, Layer(0).m_image8.GetPixel(194, 99).m_v);
}

TEST_F(LayerFlipOpsTest, ALockedOrHiddenLayerIsRefused)
{
    for (const bool locked : {true, false}) {
        Build({{1, -1, 4}}, 0);
        if (locked)
            Layer(0).SetLocked(true);
        else
            Layer(0).SetVisible(false);
        EXPECT_EQ(0, UpsideDown(&m_edit));
        EXPECT_EQ(0, Mirror(&m_edit));
        EXPECT_EQ(0, m_undo.m_index);
    }
}

TEST_F(LayerFlipOpsTest, CombineInFolderMovesAMarkedFolderWithItsContents)
{
    // 0 a, 1 b in folder 3 (index 2), 3 d; d and folder 3 marked.
    Build({{1, 3, 4}, {2, 3, 4}, {3, -1, 6}, {4, -1, 4}, {5, -1, 4}}, 4);
    m_doc.SelectLayers({2});
    CombineInFolder(&m_edit);
    EXPECT_EQ("Combine In Folder", Last().caption);
    ASSERT_EQ(6, m_doc.GetLayerCount());
    const int32_t folderId = Layer(5).GetId();
    EXPECT_EQ((std::vector<int32_t>{4, 1, 2, 3, 5, folderId}), Ids());
    EXPECT_EQ(-1, Layer(0).GetParentId());
    EXPECT_EQ(3, Layer(1).GetParentId());
    EXPECT_EQ(3, Layer(2).GetParentId());
    EXPECT_EQ(folderId, Layer(3).GetParentId());
    EXPECT_EQ(folderId, Layer(4).GetParentId());
    EXPECT_TRUE(Layer(5).IsFolder());
}

} // namespace
} // namespace vask
