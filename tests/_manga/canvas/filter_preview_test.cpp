/*
 * Checks the temporary layer copies that a filter preview works on, both reduced to the view's
 * zoom and at full size. The fixture joins a document and a view; Start or one of its variants
 * fills a list of entries, the compositor draws from them, and End drops them and returns to the
 * layers. The tests also cover masks, layer offsets and a document with no layer.
 */
#include "_manga/canvas/filter_preview.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kPreviewRed = 0xFFFF0000u;

class FilterPreviewTest : public ::testing::Test {
protected:
    FilterPreviewTest()
    {
        // Layer 0 is a 32-bit layer and layer 1 a grey one, so their previews fill m_image32 and
        // m_image8.
        BuildSizedDoc(m_doc, 1000, 500, {{1, -1, 4}, {2, -1, 2}});
        m_doc.SetCheckerBG(false);
        m_doc.SetCurrentLayerKeepMarks(0);
        m_view.Resize(400, 300);
    }

    CFilterPreview& Preview() { return *m_view.GetFilterPreview(); }

    // The order matters: the document takes the address of the environment and the view that of
    // the document, and members are destroyed in reverse.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
};

TEST_F(FilterPreviewTest, NoLayerGivesOneEmptyEntry)
{
    CMangaDoc empty(&m_env);
    empty.Clear(100, 100);
    CMangaView view(&empty);
    view.GetFilterPreview()->StartCurrentLayer(32);
    // An entry exists even with no current layer. Its index is -1, the same answer as for a
    // position past the end of the list.
    ASSERT_EQ(1, view.GetFilterPreview()->GetCount());
    EXPECT_EQ(-1, view.GetFilterPreview()->GetLayerIndex(0));
    EXPECT_EQ(-1, view.GetFilterPreview()->GetLayerIndex(1));
    EXPECT_EQ(nullptr, view.GetFilterPreview()->GetEntry(0).m_image32);
}

TEST_F(FilterPreviewTest, ReducedCopiesFollowTheZoomLevel)
{
    FillLayerRect32(*m_doc.GetLayer(0), 480, 240, 40, 20, kPreviewRed);
    m_doc.GetLayer(0)->UpdateAll();
    // A zoom of 0.3 picks the half-size copy, the smallest halving that is not below the zoom. The
    // 1000-pixel width becomes 500, and copy pixel (250, 125) stands for document pixel (500,
    // 250), the middle of the red rectangle.
    m_view.GetViewTransform()->SetZoom(0.3);
    Preview().Start({0, 1}, 32);
    EXPECT_TRUE(Preview().IsActive());
    EXPECT_FALSE(Preview().IsFull());
    EXPECT_DOUBLE_EQ(0.5, Preview().GetScale());
    // A filter scales its radius by the preview's scale: 10 runs as 5.
    EXPECT_EQ(5, static_cast<int32_t>(10 * Preview().GetScale()));
    ASSERT_EQ(2, Preview().GetCount());
    EXPECT_EQ(1, Preview().FindLayer(1));
    EXPECT_EQ(-1, Preview().FindLayer(5));
    const CImageTile32* copy = Preview().GetEntry(0).m_image32;
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(500, copy->m_width);
    EXPECT_EQ(kPreviewRed, copy->GetPixel(250, 125).m_v);
    EXPECT_NE(nullptr, Preview().GetEntry(1).m_image8);
    // The compositor shows the copy in place of the layer.
    Preview().GetEntry(0).m_image32->SetPixel(10, 10, TPixel32{kPreviewRed});
    // The 256-pixel document square at scale 0.5 fills this 128-pixel tile. Only the copy has red
    // at (10, 10), so the same tile drawn after End must lose it.
    CImage32 tile(128, 128);
    m_view.GetCompositor()->RenderTileEdge(&tile, TRect(0, 0, 256, 256), 1, 0.5, -1);
    EXPECT_EQ(kPreviewRed, tile.GetPixel(10, 10).m_v);
    Preview().End();
    EXPECT_FALSE(Preview().IsActive());
    EXPECT_EQ(0, Preview().GetCount());
    m_view.GetCompositor()->RenderTileEdge(&tile, TRect(0, 0, 256, 256), 1, 0.5, -1);
    EXPECT_NE(kPreviewRed, tile.GetPixel(10, 10).m_v);
}

TEST_F(FilterPreviewTest, AnEditedMaskGetsAMaskCopyOnly)
{
    m_doc.GetLayer(0)->CreateMask(true);
    Preview().StartCurrentLayer(32);
    ASSERT_EQ(1, Preview().GetCount());
    EXPECT_EQ(nullptr, Preview().GetEntry(0).m_image32);
    EXPECT_NE(nullptr, Preview().GetEntry(0).m_mask);
}

TEST_F(FilterPreviewTest, WorkRectangleStartsAtTheDocumentEdge)
{
    // The view's left part lies beyond the document's left edge.
    m_view.GetViewTransform()->SetPan(400, 0);
    m_doc.GetLayer(0)->SetOfs(10, 20);
    // The rectangle is in layer coordinates: the visible area less the layer's offset (10, 20),
    // hence x = 0 - 10. Each side grows by 128.
    const TRect r = Preview().GetWorkRect(m_doc.GetLayer(0), 1);
    const TRect visible = m_view.GetVisibleDocRect();
    EXPECT_EQ(0, visible.x);
    EXPECT_EQ(TRect(-10, visible.y - 20, visible.w + 128, visible.h + 128), r);
    int32_t x = 0;
    int32_t y = 0;
    Preview().GetOffset(x, y);
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
}

TEST_F(FilterPreviewTest, FullSizeModeRefreshesTheTargetsWhenItEnds)
{
    Preview().StartCurrentLayerFull();
    EXPECT_TRUE(Preview().IsFull());
    ASSERT_NE(nullptr, Preview().GetEntry(0).m_image32);
    EXPECT_EQ(1000, Preview().GetEntry(0).m_image32->m_width);
    // Painted straight into the layer with no update call, so the reduced image read below can
    // show red only if End refreshed it.
    FillLayerRect32(*m_doc.GetLayer(0), 0, 0, 4, 4, kPreviewRed);
    Preview().End();
    EXPECT_EQ(kPreviewRed, m_doc.GetLayer(0)->GetRenderImage32(1)->GetPixel(0, 0).m_v);
}

} // namespace
} // namespace vask
