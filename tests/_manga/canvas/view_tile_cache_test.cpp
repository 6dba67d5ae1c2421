#include "_manga/canvas/view_tile_cache.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kPaper = 0xFFFFFFFFu;
const uint32_t kInkRed = 0xFFFF0000u;

class ViewTileCacheTest : public ::testing::Test {
protected:
    ViewTileCacheTest()
    {
        m_doc.Clear(2048, 2048);
        m_doc.SetCheckerBG(false);
    }

    CImage32* Get(int32_t x, int32_t y, double scale, bool* current = nullptr)
    {
        bool hit = false;
        CImage32* tile = m_cache.GetTile(m_view.GetCompositor(), x, y, GetLevelOfScale(scale), scale, hit, false);
        if (current != nullptr)
            *current = hit;
        return tile;
    }

    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CViewTileCache m_cache{&m_view};
};

TEST_F(ViewTileCacheTest, SlotCountFollowsTheViewSize)
{
    EXPECT_EQ(64, m_cache.GetSlotCount());
    m_cache.Resize(1920, 1080);
    EXPECT_EQ(2304, m_cache.GetSlotCount());
    EXPECT_DOUBLE_EQ(2304 * 65536.0 / (1024 * 1024), m_cache.GetCapacityMB());
    EXPECT_EQ(0.0, m_cache.GetUsedMemoryMB());
}

TEST_F(ViewTileCacheTest, TilesAreFoundByRectangleAndExactScale)
{
    bool current = true;
    CImage32* tile = Get(128, 0, 1.0, &current);
    ASSERT_NE(nullptr, tile);
    EXPECT_FALSE(current);
    EXPECT_EQ(kPaper, tile->GetPixel(5, 5).m_v);
    EXPECT_EQ(tile, Get(128, 0, 1.0, &current));
    EXPECT_TRUE(current);
    EXPECT_EQ(tile, m_cache.FindTile(128, 0, 1.0));
    EXPECT_EQ(nullptr, m_cache.FindTile(128, 0, 0.5));
    EXPECT_EQ(TRect(128, 0, 128, 128), m_cache.GetSlot(0).m_rect);
    // At scale 0.5 a tile covers 256 document pixels.
    Get(0, 0, 0.5);
    EXPECT_EQ(TRect(0, 0, 256, 256), m_cache.GetSlot(1).m_rect);
    bool unused = false;
    EXPECT_EQ(nullptr, m_cache.GetTile(m_view.GetCompositor(), 512, 0, 0, 1.0, unused, true));
    EXPECT_DOUBLE_EQ(2 * 128 * 128 * 4 / (1024.0 * 1024.0), m_cache.GetUsedMemoryMB());
}

TEST_F(ViewTileCacheTest, AFullCacheEvictsTheLeastRecentlyUsedTile)
{
    // Stamps are 64-bit: uses past 2^32 keep their order.
    m_cache.SetUseCounter(0xFFFFFFF0u);
    for (int32_t i = 0; i < 64; ++i)
        Get(128 * (i % 8), 128 * (i / 8), 1.0);
    for (int32_t i = 1; i < 64; ++i)
        m_cache.FindTile(128 * (i % 8), 128 * (i / 8), 1.0);
    EXPECT_GT(m_cache.GetUseCounter(), 0x100000000ull);
    Get(0, 1024, 1.0);
    EXPECT_EQ(nullptr, m_cache.FindTile(0, 0, 1.0));
    for (int32_t i = 1; i < 64; ++i)
        EXPECT_NE(nullptr, m_cache.FindTile(128 * (i % 8), 128 * (i / 8), 1.0)) << i;
    EXPECT_NE(nullptr, m_cache.FindTile(0, 1024, 1.0));
}

TEST_F(ViewTileCacheTest, APartlyCoveredTileRendersOnlyItsStalePixels)
{
    CImage32* tile = Get(0, 0, 0.25);
    m_cache.Invalidate(TRect(10, 10, 5, 5), 0.25);
    EXPECT_EQ(TRect(10, 10, 5, 5), m_cache.GetSlot(0).m_dirty);
    EXPECT_EQ(1, m_cache.CountDirtyTiles());
    m_doc.SetBackgroundColor(kInkRed);
    const int32_t slot = m_cache.AcquireTile(0, 0, 0.25);
    ASSERT_EQ(0, slot);
    m_cache.RenderTile(m_view.GetCompositor(), slot, 0, 0, 2, 0.25, -1);
    EXPECT_FALSE(m_cache.HasDirtyTiles());
    // Widened to (8, 8, 8, 8): the 2 x 2 tile pixels at (2, 2).
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(inside ? kInkRed : kPaper, tile->GetPixel(x, y).m_v) << x << "," << y;
        }
    }
    EXPECT_EQ(-1, m_cache.AcquireTile(0, 0, 0.25));
}

TEST_F(ViewTileCacheTest, AWhollyCoveredSquareDropsTilesOfEveryScale)
{
    Get(0, 0, 1.0);
    Get(0, 0, 0.5);
    Get(128, 0, 1.0);
    m_cache.Invalidate(TRect(0, 0, 128, 128), 1.0);
    EXPECT_EQ(nullptr, m_cache.FindTile(0, 0, 1.0));
    EXPECT_EQ(nullptr, m_cache.FindTile(0, 0, 0.5));
    EXPECT_NE(nullptr, m_cache.FindTile(128, 0, 1.0));
    // A partial change drops the tiles of other scales and marks the rest.
    Get(0, 0, 0.5);
    m_cache.Invalidate(TRect(130, 2, 4, 4), 1.0);
    EXPECT_EQ(nullptr, m_cache.FindTile(0, 0, 0.5));
    EXPECT_EQ(1, m_cache.CountDirtyTiles());
    m_cache.MarkAllDirty();
    m_cache.Resize(128, 128);
    EXPECT_EQ(nullptr, m_cache.FindTile(128, 0, 1.0));
}

TEST_F(ViewTileCacheTest, ANewTileInADroppedTilesImageShowsOnlyItsOwnPixels)
{
    m_doc.SetBackgroundColor(kInkRed);
    const CImage32* dropped = Get(0, 0, 1.0);
    m_cache.Clear();
    EXPECT_EQ(0.0, m_cache.GetUsedMemoryMB());
    m_doc.SetBackgroundColor(kPaper);
    // Another square at another scale: the image comes back rendered whole.
    const CImage32* tile = Get(1024, 1024, 0.5);
    EXPECT_EQ(dropped, tile);
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x)
            ASSERT_EQ(kPaper, tile->GetPixel(x, y).m_v) << x << "," << y;
}

} // namespace
} // namespace vask
