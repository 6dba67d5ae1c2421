/*
 * Checks the document's reduced-size images: how their sizes and per-tile done flags follow from
 * the document size, how invalidation clears flags, and how single steps work through the pending
 * tiles. Tiles are 128 pixels square and numbered row by row, and the enabled switch decides
 * whether invalidation and stepping touch them.
 */
#include "_manga/document/doc_mipmap.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(DocMipmap, StartsEmptyAndSizesItsLevelsAndFlags)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    CDocMipmap mipmap(&doc);
    EXPECT_EQ(mipmap.GetLevel(1)->m_width, 1);
    EXPECT_EQ(mipmap.GetTileFlagCount(), 0);
    EXPECT_FALSE(mipmap.IsComplete());
    EXPECT_EQ(mipmap.GetMemoryUsage(), 0);

    // 1001 x 700 needs 8 x 6 tiles and so 48 flags. Level 1 is half the size rounded down, while
    // level 3 is one more than 1001 / 8 = 125 and 700 / 8 = 87.
    mipmap.Resize(1001, 700);
    EXPECT_EQ(mipmap.GetImage().m_tilesX, 8);
    EXPECT_EQ(mipmap.GetImage().m_tilesY, 6);
    EXPECT_EQ(mipmap.GetTileFlagCount(), 48);
    EXPECT_EQ(mipmap.GetLevel(1)->m_width, 500);
    EXPECT_EQ(mipmap.GetLevel(1)->m_height, 350);
    EXPECT_EQ(mipmap.GetLevel(3)->m_width, 126);
    EXPECT_EQ(mipmap.GetLevel(3)->m_height, 88);
}

TEST(DocMipmap, InvalidationGrowsTheDirtyRectAndClearsFlagsOnlyWhenEnabled)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 300, 200, {});
    CDocMipmap& mipmap = *doc.GetMipmap();
    mipmap.SetEnabled(true);
    mipmap.RenderAll();
    EXPECT_TRUE(mipmap.IsComplete());
    mipmap.SetEnabled(false);
    // The rectangle reaches x = 49 and y = 49, so it meets tile 0 only. It is recorded without
    // being cut to the document, even while the mipmap is disabled.
    mipmap.InvalidateRect(-50, -50, 100, 100);
    EXPECT_EQ(mipmap.GetDirtyRect().x, -50);
    EXPECT_EQ(mipmap.GetDirtyRect().w, 100);
    EXPECT_TRUE(mipmap.IsTileDone(0));

    mipmap.SetEnabled(true);
    mipmap.InvalidateRect(-50, -50, 100, 100);
    EXPECT_FALSE(mipmap.IsTileDone(0));
    EXPECT_TRUE(mipmap.IsTileDone(1));
    mipmap.InvalidateAll();
    // The dirty rectangle still holds the earlier one: joining -50..49 with 0..299 gives a width
    // of 350.
    EXPECT_EQ(mipmap.GetDirtyRect().w, 350);
    EXPECT_FALSE(mipmap.IsTileDone(1));
}

TEST(DocMipmap, StepsRenderTheLowestPendingTile)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 300, 256, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 260, 10, 5, 5, 0xFFFF0000u);
    CDocMipmap& mipmap = *doc.GetMipmap();
    int32_t percent = -1;
    // While disabled, a step reports 100 percent and renders nothing, so tile 0 stays pending.
    EXPECT_TRUE(mipmap.RenderStep(&percent));
    EXPECT_EQ(percent, 100);
    EXPECT_FALSE(mipmap.IsTileDone(0));

    mipmap.SetEnabled(true);
    mipmap.RenderTile(0, 0);
    mipmap.RenderTile(1, 0);
    EXPECT_FALSE(mipmap.RenderNextTile(&percent));
    // Two of the 3 x 2 tiles were done before this step, and 2 / 6 gives 33; tile 2 itself is not
    // counted yet.
    EXPECT_EQ(percent, 33);
    EXPECT_TRUE(mipmap.IsTileDone(2));
    EXPECT_FALSE(mipmap.IsTileDone(3));
    // An empty tile stays absent; a drawn one carries the green frame.
    CImageTile32& image = mipmap.GetImage();
    EXPECT_EQ(image.m_tiles[0], nullptr);
    ASSERT_NE(image.m_tiles[2], nullptr);
    EXPECT_EQ(image.GetPixel(260, 10).m_v, 0xFFFF0000u);
    const TPixel32 edge = image.GetPixel(256 + 24, 0);
    EXPECT_EQ(edge.m_v & 0x00FFFFFFu, 0x008000u);
    EXPECT_EQ(edge.m_v >> 24, 128u);
    // Rendering a tile also updates the smaller levels: (130, 5) is half of (260, 10).
    EXPECT_NE(mipmap.GetLevel(1)->GetPixel(130, 5).m_v, 0u);
    // Memory is counted in whole tiles of 128 x 128 x 4 = 65536 bytes.
    EXPECT_EQ(mipmap.GetMemoryUsage() % 65536, 0);
}

} // namespace
} // namespace vask
