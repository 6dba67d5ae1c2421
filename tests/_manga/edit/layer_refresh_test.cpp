/*
 * Checks how edits to a layer, a mask or the selection are reported to the document, and how the
 * busy guard keeps two operations apart. The update calls are judged by the dirty rectangle of the
 * mipmap and by the modified flags, so tests clear both before the call they look at.
 */
#include "_manga/edit/layer_refresh.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <mutex>

namespace vask {
namespace {

class LayerRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSizedDoc(m_doc, 512, 512, {{1, -1, 4}});
        m_doc.SetCurrentLayer(0);
    }

    // Returns the dirty rectangle and empties it under the same lock, so that the next call
    // reports only what was invalidated in between.
    TRect TakeDirty()
    {
        CDocMipmap* mipmap = m_doc.GetMipmap();
        std::lock_guard<std::mutex> lock(mipmap->GetDirtyLock());
        const TRect dirty = mipmap->GetDirtyRect();
        mipmap->GetDirtyRect().Clear();
        return dirty;
    }

    // The order matters: members are built from top to bottom and destroyed in reverse, and each
    // one takes pointers to those above it.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

TEST_F(LayerRefreshTest, ARectangleUpdateInvalidatesItMovedByTheLayerOffset)
{
    CMangaLayer& layer = *m_doc.GetLayer(0);
    layer.SetOfs(-128, -256);
    TakeDirty();
    m_doc.ClearModified();
    UpdateLayerRect(&m_view, &layer, 200, 300, 10, 10);
    // The layer rectangle starts at 200, 300, and the offset moves it to 200 - 128 = 72 and 300 -
    // 256 = 44 on the canvas.
    EXPECT_EQ(TRect(72, 44, 10, 10), TakeDirty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(layer.IsModified());
}

TEST_F(LayerRefreshTest, AMaskUpdateWithoutAMaskChangesNothing)
{
    TakeDirty();
    m_doc.ClearModified();
    UpdateMaskRect(&m_view, m_doc.GetLayer(0), 0, 0, 64, 64);
    UpdateMaskAll(&m_view, m_doc.GetLayer(0));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(TakeDirty().IsEmpty());
}

TEST_F(LayerRefreshTest, ASelectionUpdateFoldsUniformTilesKeepingThePixels)
{
    CSelectMask& selection = *m_doc.GetCurrentSelectMask();
    Paint(selection.GetMask(), TRect(128, 0, 128, 128), TPixel8{255});
    Paint(selection.GetMask(), TRect(0, 0, 10, 10), TPixel8{90});
    // Painting leaves tile 1 allocated even though all its pixels are 255. The update replaces it
    // with a null tile and a uniform value, while tile 0 holds 90 in one corner only and must stay
    // allocated.
    ASSERT_NE(nullptr, selection.GetMask().m_tiles[1]);
    UpdateSelectionRect(&m_view, &selection, 0, 0, 256, 128);
    EXPECT_EQ(nullptr, selection.GetMask().m_tiles[1]);
    EXPECT_EQ(255, selection.GetMask().m_uniform[1].m_v);
    EXPECT_NE(nullptr, selection.GetMask().m_tiles[0]);
    EXPECT_EQ(255, selection.GetMask().GetPixel(200, 100).m_v);
    EXPECT_EQ(90, selection.GetMask().GetPixel(9, 9).m_v);
    EXPECT_TRUE(SameTilePixels(selection.GetMask(), *m_doc.GetSelectionCopy()));
}

TEST_F(LayerRefreshTest, TheBusyGuardRefusesASecondOperationAndAlwaysReleases)
{
    {
        const CEditBusyGuard first(&m_edit);
        ASSERT_TRUE(first.IsHeld());
        // A refused guard does not wait; the caller has to ask IsHeld before it goes on. Both
        // guards end with this block, after which the edit must be free again.
        const CEditBusyGuard second(&m_edit);
        EXPECT_FALSE(second.IsHeld());
        EXPECT_TRUE(m_edit.IsBusy());
    }
    EXPECT_FALSE(m_edit.IsBusy());
}

} // namespace
} // namespace vask
