/*
 * Checks how the cache of rendered 128 x 128 view tiles hands out, reuses and drops its slots, and
 * that the pixels come out right. A tile is keyed by the corner of its document square and the
 * exact scale. AcquireTile picks a slot that needs rendering, RenderTile or RenderTileStreamed
 * then fills it, and GetTile covers both steps in one call. Invalidate drops tiles or marks them
 * stale, after which they must be acquired and rendered again. The last test covers the window
 * that addresses a tile in whole-image coordinates.
 */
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
        // Without the checker pattern the empty document renders as one flat background colour, so
        // a single expected value can be compared with each pixel.
        m_doc.SetCheckerBG(false);
    }

    // Looks the tile up and renders it on a miss. The flag handed back is false when the tile had
    // to be rendered and true when the cached one was still current.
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
    // A slot's image takes 128 * 128 * 4 = 65536 bytes, so 2304 slots make 144 MB. Capacity counts
    // a full cache, while used memory stays 0 until tiles exist.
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
    // With the last flag true a miss yields null instead of a new tile, so the memory checked next
    // still counts two tiles.
    EXPECT_EQ(nullptr, m_cache.GetTile(m_view.GetCompositor(), 512, 0, 0, 1.0, unused, true));
    EXPECT_DOUBLE_EQ(2 * 128 * 128 * 4 / (1024.0 * 1024.0), m_cache.GetUsedMemoryMB());
}

TEST_F(ViewTileCacheTest, AFullCacheEvictsTheLeastRecentlyUsedTile)
{
    // Stamps are 64-bit: uses past 2^32 keep their order.
    m_cache.SetUseCounter(0xFFFFFFF0u);
    for (int32_t i = 0; i < 64; ++i)
        Get(128 * (i % 8), 128 * (i / 8), 1.0);
    // A lookup counts as a use. Skipping i = 0 leaves tile (0, 0) the oldest, so the 65th tile
    // must take its slot.
    for (int32_t i = 1; i < 64; ++i)
        m_cache.FindTile(128 * (i % 8), 128 * (i / 8), 1.0);
    EXPECT_GT(m_cache.GetUseCounter(), 0x100000000ull);
    Get(0, 1024, 1.0);
    EXPECT_EQ(nullptr, m_cache.FindTile(0, 0, 1.0));
    for (int32_t i = 1; i < 64; ++i)
        EXPECT_NE(nullptr, m_cache.FindTile(128 * (i % 8), 128 * (i / 8), 1.0)) << i;
    EXPECT_NE(nullptr, m_cache.FindTile(0, 1024, 1.0));
}

// The slot a lookup reports holding the tile serves as a hint for the next
// one; a hint whose slot went to another tile, or another scale, or was
// freed, gives way to the index.
TEST_F(ViewTileCacheTest, AHintIsTakenOnlyWhileItsSlotHoldsTheTile)
{
    // Neither a slot nor the -1 for "not held", so the check below proves that the call wrote the
    // value.
    int32_t held = -2;
    EXPECT_EQ(0, m_cache.AcquireTile(0, 0, 1.0, &held));
    EXPECT_EQ(0, held);
    bool current = false;
    Get(128, 0, 1.0);
    // Slot 0 holds another square: the call must still find the tile in slot 1 and correct the
    // hint.
    held = 0;
    EXPECT_EQ(m_cache.GetSlot(1).m_image,
              m_cache.GetTile(m_view.GetCompositor(), 128, 0, 0, 1.0, current, false, &held));
    EXPECT_EQ(1, held);
    // -1 means there is nothing to render, not that the tile is missing; the hint still names its
    // slot.
    EXPECT_EQ(-1, m_cache.AcquireTile(128, 0, 1.0, &held));
    EXPECT_EQ(1, held);
    held = 1;
    EXPECT_EQ(nullptr, m_cache.GetTile(m_view.GetCompositor(), 512, 0, 0, 1.0, current, true, &held));
    EXPECT_EQ(-1, held);
    // A new tile never takes the hint's slot.
    held = 1;
    EXPECT_EQ(2, m_cache.AcquireTile(0, 128, 1.0, &held));
    EXPECT_EQ(2, held);
    EXPECT_EQ(TRect(128, 0, 128, 128), m_cache.GetSlot(1).m_rect);
    const uint64_t before = m_cache.GetUseCounter();
    EXPECT_EQ(1, m_cache.FindSlot(128, 0, 1.0, 1));
    // A lookup answered through the hint must renew the stamp too, or tiles in steady use would be
    // evicted as old.
    EXPECT_EQ(m_cache.GetUseCounter(), m_cache.GetSlot(1).m_stamp);
    EXPECT_GT(m_cache.GetUseCounter(), before);
    EXPECT_EQ(1, m_cache.FindSlot(128, 0, 1.0, 0));
    EXPECT_EQ(-1, m_cache.FindSlot(128, 0, 0.5, 1));
    EXPECT_EQ(-1, m_cache.FindSlot(256, 0, 1.0, 1));
    m_cache.Invalidate(TRect(128, 0, 128, 128), 1.0);
    EXPECT_EQ(-1, m_cache.FindSlot(128, 0, 1.0, 1));
    // A hint beyond the last slot counts as a miss and must not be used as an index.
    EXPECT_EQ(-1, m_cache.FindSlot(128, 0, 1.0, 99999));
}

TEST_F(ViewTileCacheTest, APartlyCoveredTileRendersOnlyItsStalePixels)
{
    CImage32* tile = Get(0, 0, 0.25);
    m_cache.Invalidate(TRect(10, 10, 5, 5), 0.25);
    EXPECT_EQ(TRect(10, 10, 5, 5), m_cache.GetSlot(0).m_dirty);
    EXPECT_EQ(1, m_cache.CountDirtyTiles());
    // Changed only after the first rendering, so red marks exactly the pixels drawn again. At
    // scale 0.25 a tile pixel covers 4 document pixels, which widens the stale span 10..15 to
    // 8..16.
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
    // The square covers only a quarter of the 256-pixel one at scale 0.5, yet that tile goes as
    // well. The tile at x = 128 merely touches its edge and stays.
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
    // Kept for comparing addresses only; its pixels belong to the cache, which reuses the image
    // after Clear.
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

TEST_F(ViewTileCacheTest, AStreamedTileEqualsTheRenderedOne)
{
    m_doc.SetBackgroundColor(kInkRed);
    // Squares of 426 pixels: this one passes the document's edge.
    const double scale = 0.3;
    const int32_t corner = 1704;
    const int32_t level = GetLevelOfScale(scale);
    CImage32 expected(128, 128);
    // A copy is needed because the cache may render another tile into the same image after Clear.
    expected.CopyFrom(*Get(corner, corner, scale));
    m_cache.Clear();
    const int32_t slot = m_cache.AcquireTile(corner, corner, scale);
    ASSERT_NE(-1, slot);
    const uint64_t version = m_cache.GetSlot(slot).m_version;
    // With -1 as the last argument nothing is streamed: the result is null and the slot's version
    // stays, so the slot is still waiting for its pixels in the next call.
    EXPECT_EQ(nullptr, m_cache.RenderTileStreamed(m_view.GetCompositor(), slot, corner, corner, level, scale, -1));
    EXPECT_EQ(version, m_cache.GetSlot(slot).m_version);
    // On success the pixels exist twice, in the slot's image and in the separate one returned, and
    // the slot gets a new version.
    const CImage32* own = m_cache.RenderTileStreamed(m_view.GetCompositor(), slot, corner, corner, level, scale, 3);
    ASSERT_NE(nullptr, own);
    const CImage32& stored = *m_cache.GetSlot(slot).m_image;
    ASSERT_NE(&stored, own);
    EXPECT_NE(version, m_cache.GetSlot(slot).m_version);
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 128; ++x) {
            ASSERT_EQ(expected.GetPixel(x, y).m_v, stored.GetPixel(x, y).m_v) << x << "," << y;
            ASSERT_EQ(expected.GetPixel(x, y).m_v, own->GetPixel(x, y).m_v) << x << "," << y;
        }
    }
    // A stale part only is left to RenderTile.
    m_cache.Invalidate(TRect(corner + 10, corner + 10, 5, 5), scale);
    EXPECT_EQ(nullptr, m_cache.RenderTileStreamed(m_view.GetCompositor(), slot, corner, corner, level, scale, 3));
    EXPECT_TRUE(m_cache.HasDirtyTiles());
}

// A 4 x 3 tile seen at (6, 5) of a 20 x 10 image: fills and the column
// blend (rows addressed from x = 0) land on the tile's own pixels.
TEST(CTileWindow, ShowsTheTileAtItsPlace)
{
    CImage32 tile(4, 3);
    tile.Fill(TPixel32{kPaper});
    // The tile covers x 6..9 and y 5..7 of the image, so image pixel (7, 7) is tile pixel (1, 2).
    // Positions outside the image give null.
    CTileWindow window(tile, 20, 10, 6, 5);
    EXPECT_EQ(20, window.GetWidth());
    EXPECT_EQ(10, window.GetHeight());
    EXPECT_EQ(nullptr, window.PixelPtr(20, 6));
    EXPECT_EQ(nullptr, window.PixelPtr(7, -1));
    EXPECT_EQ(tile.PixelPtr(1, 2), window.PixelPtr(7, 7));
    window.FillRect(7, 6, 2, 1, TPixel32{kInkRed});
    // The rows of a run include both ends: 5 to 7 fills all three rows of tile column 0, and 7 to
    // 7 a single pixel in column 3.
    const CImage32::TColumnRun runs[2] = {{6, 5, 7, TPixel32{0xFF0000FFu}, 255}, {9, 7, 7, TPixel32{0xFF0000FFu}, 255}};
    window.BlendVLines(runs, 2);
    const uint32_t expected[3][4] = {{0xFF0000FFu, kPaper, kPaper, kPaper},
                                     {0xFF0000FFu, kInkRed, kInkRed, kPaper},
                                     {0xFF0000FFu, kPaper, kPaper, 0xFF0000FFu}};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(expected[y][x], tile.GetPixel(x, y).m_v) << x << "," << y;
}

} // namespace
} // namespace vask
