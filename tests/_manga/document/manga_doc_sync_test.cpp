/*
 * Exercises the derived pixels a document keeps beside its layers: composite tiles made on demand,
 * working copies brought up to date by rectangle, and content bounds computed from tiles or from
 * exact pixels. It also runs whole-layer operations, namely the 1-bit conversion, halftone baking
 * and flattening on white. Direct writes to a layer image leave the cache and the copies stale,
 * and several tests depend on that to see when they are refreshed. Images are divided into tiles
 * of 128 by 128 pixels, which explains most of the chosen coordinates.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Both colours are fully opaque, so a composed pixel equals the layer colour whatever lies below
// it.
const uint32_t kSyncBlue = 0xFF0000FFu;
const uint32_t kSyncGreen = 0xFF00FF00u;

TEST(MangaDocSync, CompositePixelOutsideComposesNothing)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 200, 150, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 200, 150, kSyncBlue);
    // As an unsigned value -1 becomes 4294967295, which is beyond the width just like 200 in the
    // next check.
    EXPECT_EQ(doc.GetCompositePixel(static_cast<uint32_t>(-1), 0), 0u);
    EXPECT_EQ(doc.GetCompositePixel(200, 0), 0u);
    EXPECT_EQ(doc.GetCompositePixel(0, 150), 0u);
    // Rejected coordinates must not leave composed tiles behind.
    EXPECT_EQ(CountPresentTiles(doc.GetCompositeTiles()), 0);
}

TEST(MangaDocSync, CompositePixelComposesEachTileOnce)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 300, 200, {{1, -1, 4}});
    CMangaLayer& layer = *doc.GetLayer(0);
    FillLayerRect32(layer, 0, 0, 300, 200, kSyncBlue);
    EXPECT_EQ(doc.GetCompositePixel(5, 5), kSyncBlue);
    EXPECT_EQ(CountPresentTiles(doc.GetCompositeTiles()), 1);
    // Writes to the layer image without clearing the cache, so tiles composed earlier go on
    // showing blue.
    FillLayerRect32(layer, 0, 0, 300, 200, kSyncGreen);
    // The same tile answers from the cache; another tile composes afresh.
    EXPECT_EQ(doc.GetCompositePixel(120, 127), kSyncBlue);
    EXPECT_EQ(doc.GetCompositePixel(130, 5), kSyncGreen);
    EXPECT_EQ(doc.GetCompositePixel(299, 199), kSyncGreen);
    EXPECT_EQ(CountPresentTiles(doc.GetCompositeTiles()), 3);
    // Dropping the cache is what lets the first tile pick up the green.
    doc.ClearCompositeCache();
    EXPECT_EQ(doc.GetCompositePixel(5, 5), kSyncGreen);
}

TEST(MangaDocSync, SyncWorkingCopiesByRectangle)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 300, 300, {{1, -1, 4}});
    doc.SetCurrentLayer(0);
    CMangaLayer& layer = *doc.GetLayer(0);
    layer.m_image32.SetPixel(10, 10, TPixel32{kSyncBlue});
    layer.m_image32.SetPixel(200, 200, TPixel32{kSyncBlue});
    CImageTile32& copy = *doc.GetWorkingCopy32();

    // An empty rectangle copies nothing, so the copy still has no tiles although the layer has
    // ink.
    doc.SyncWorkingCopies(0, 0, 0, 0);
    EXPECT_EQ(CountPresentTiles(copy), 0);
    // Only the tile the rectangle touches.
    doc.SyncWorkingCopies(5, 5, 10, 10);
    EXPECT_EQ(copy.GetPixel(10, 10).m_v, kSyncBlue);
    EXPECT_EQ(copy.GetPixel(200, 200).m_v, 0u);
    EXPECT_EQ(CountPresentTiles(copy), 1);
    // A copy of another size takes only the whole-image rectangle.
    copy.Resize(50, 50);
    doc.SyncWorkingCopies(150, 150, 100, 100);
    // The rectangle covers part of the 300 by 300 image, so the copy of the wrong size is left as
    // it is; the full rectangle below resizes it and fills it again.
    EXPECT_EQ(copy.m_width, 50);
    doc.SyncWorkingCopies(0, 0, 300, 300);
    EXPECT_EQ(copy.m_width, 300);
    EXPECT_EQ(copy.GetPixel(200, 200).m_v, kSyncBlue);
    EXPECT_EQ(copy.GetPixel(10, 10).m_v, kSyncBlue);
    // Cleared pixels come back as an absent tile.
    layer.m_image32.Clear();
    doc.SyncWorkingCopies(190, 190, 20, 20);
    EXPECT_EQ(copy.GetPixel(200, 200).m_v, 0u);
    // The rectangle 190..209 stays within tile (1, 1), so tile (0, 0) keeps the blue that the
    // layer has already lost.
    EXPECT_EQ(copy.GetPixel(10, 10).m_v, kSyncBlue);
}

TEST(MangaDocSync, OneBitConversionThresholds)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, -1, 2}, {2, -1, 4}, {3, -1, 3}});
    CMangaLayer& grey = *doc.GetLayer(0);
    grey.m_image8.SetPixel(1, 1, TPixel8{127});
    grey.m_image8.SetPixel(2, 1, TPixel8{128});
    doc.ConvertLayerTo1Bit(&grey, nullptr);
    EXPECT_EQ(grey.GetKind(), 1);
    // Grey counts as ink from 128 upwards: 127 gives 0 and 128 gives 1. The 8-bit image is emptied
    // once its pixels have moved to the 1-bit one.
    EXPECT_EQ(grey.m_image1.GetPixel(1, 1).m_v, 0);
    EXPECT_EQ(grey.m_image1.GetPixel(2, 1).m_v, 1);
    EXPECT_FALSE(grey.m_image8.HasContent());

    CMangaLayer& colour = *doc.GetLayer(1);
    colour.SetProtectAlpha(true);
    colour.m_image32.SetPixel(1, 1, TPixel32{0x80FFFFFFu});
    colour.m_image32.SetPixel(2, 1, TPixel32{0xFF000000u});
    colour.m_image32.SetPixel(3, 1, TPixel32{0x00000000u});
    doc.ConvertLayerTo1Bit(&colour, nullptr);
    EXPECT_EQ(colour.m_image1.GetPixel(1, 1).m_v, 0);
    EXPECT_EQ(colour.m_image1.GetPixel(2, 1).m_v, 1);
    // The colour channels are black here too, but with alpha 0 the pixel shows no ink; dark colour
    // needs opacity to become a set bit.
    EXPECT_EQ(colour.m_image1.GetPixel(3, 1).m_v, 0);
    EXPECT_FALSE(colour.IsProtectAlpha());
    EXPECT_FALSE(doc.IsBusy());

    // A 16-bit grey layer by its high bytes.
    CMangaLayer& deep = *doc.GetLayer(2);
    deep.m_image16.SetPixel(1, 1, TPixel16{0x7FFF});
    deep.m_image16.SetPixel(2, 1, TPixel16{0x8000});
    doc.ConvertLayerTo1Bit(&deep, nullptr);
    EXPECT_EQ(deep.GetKind(), 1);
    // 0x7FFF has the high byte 127 and 0x8000 has 128, so the threshold is the same as for 8-bit
    // grey.
    EXPECT_EQ(deep.m_image1.GetPixel(1, 1).m_v, 0);
    EXPECT_EQ(deep.m_image1.GetPixel(2, 1).m_v, 1);
}

TEST(MangaDocSync, FolderAndSelectionBounds)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Folder 1 holds a 16-bit grey and a pen layer; folder 2 a 32-bit layer.
    BuildSizedDoc(doc, 400, 300, {{10, 1, 3}, {11, 1, 9}, {1, -1, 6}, {12, 2, 4}, {2, -1, 6}});
    doc.GetLayer(0)->m_image16.SetPixel(5, 5, TPixel16{0xFFFF});
    doc.GetLayer(1)->m_image32.SetPixel(5, 5, TPixel32{kSyncBlue});
    // Both members have ink at (5, 5), yet neither the 16-bit grey nor the pen kind contributes to
    // the folder bounds.
    EXPECT_TRUE(doc.GetFolderContentBounds(2, true).IsEmpty());
    EXPECT_TRUE(doc.GetFolderContentBounds(2, false).IsEmpty());
    EXPECT_TRUE(doc.GetFolderContentBounds(0, true).IsEmpty()); // not a folder

    CMangaLayer& colour = *doc.GetLayer(3);
    colour.m_image32.SetPixel(130, 20, TPixel32{kSyncBlue});
    colour.SetOfs(7, 3);
    EXPECT_EQ(doc.GetFolderContentBounds(4, true), TRect(137, 23, 1, 1));
    // With false the answer is the whole tile: pixel (130, 20) lies in the tile at (128, 0), and
    // the offset (7, 3) moves it to (135, 3).
    EXPECT_EQ(doc.GetFolderContentBounds(4, false), TRect(135, 3, 128, 128));

    doc.SetCurrentLayer(4);
    EXPECT_EQ(doc.GetCurrentFolderContentBounds(true), TRect(137, 23, 1, 1));
    // The exact box (137, 23, 1, 1) grows by one pixel on every side.
    EXPECT_EQ(doc.GetSelectionOrLayersBounds(true), TRect(136, 22, 3, 3));
    doc.GetCurrentSelectMask()->GetMask().SetPixel(50, 60, TPixel8{255});
    // A selected area takes precedence over the layers; (50, 60) with its one-pixel border starts
    // at (49, 59).
    EXPECT_EQ(doc.GetSelectionOrLayersBounds(true), TRect(49, 59, 3, 3));
    // The tile of the selection is returned as it is, without the border.
    EXPECT_EQ(doc.GetSelectionOrLayersBounds(false), TRect(0, 0, 128, 128));
}

TEST(MangaDocSync, SingleLayerPixelOperations)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 200, 140, {{1, -1, 4}, {2, -1, 2}});
    CMangaLayer& colour = *doc.GetLayer(0);
    colour.m_image32.SetPixel(3, 3, TPixel32{kSyncBlue});
    doc.SetCurrentLayer(0);
    EXPECT_TRUE(doc.BakeCurrentHalftone(nullptr)); // kind 4: its kind number
    EXPECT_EQ(colour.m_image32.GetPixel(3, 3).m_v, kSyncBlue);
    EXPECT_TRUE(doc.FlattenCurrentLayerOnWhite(nullptr));
    // Flattening fills what was transparent and leaves opaque pixels unchanged.
    EXPECT_EQ(colour.m_image32.GetPixel(3, 3).m_v, kSyncBlue);
    EXPECT_EQ(colour.m_image32.GetPixel(199, 139).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(CountPresentTiles(colour.m_image32), 1); // the uniform white tiles folded
    // Flattening also refreshes the working copy, which is why the restore below returns the blue
    // pixel after the layer has been overwritten with black.
    EXPECT_EQ(doc.GetWorkingCopy32()->GetPixel(199, 139).m_v, 0xFFFFFFFFu);
    EXPECT_FALSE(doc.IsBusy());
    colour.m_image32.SetPixel(3, 3, TPixel32{0xFF000000u});
    EXPECT_TRUE(doc.RestoreCurrentLayerFromCopies());
    EXPECT_EQ(colour.m_image32.GetPixel(3, 3).m_v, kSyncBlue);

    CMangaLayer& grey = *doc.GetLayer(1);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            grey.m_image8.SetPixel(x, y, TPixel8{128});
    grey.SetHalftone(1, 20, true);
    grey.SetOfs(-3, 0);
    doc.SetCurrentLayer(1);
    // The layer offset shifts the halftone pattern, so the expected row must use the same phase
    // for x; the y offset is 0 and row 7 is looked up directly.
    const int32_t phase = CHalftoneTable::GetPhase(-3, grey.m_halftone.GetPhaseWidth());
    std::vector<int32_t> expected;
    for (int32_t x = 0; x < 40; ++x)
        expected.push_back((grey.m_halftone.Lookup(x + phase, 7, 128) & 1) ? 255 : 0);
    EXPECT_TRUE(doc.BakeCurrentHalftone(nullptr));
    EXPECT_EQ(grey.GetHalftoneType(), 0);
    for (int32_t x = 0; x < 40; ++x)
        ASSERT_EQ(grey.m_image8.GetPixel(x, 7).m_v, expected[x]) << x;
    // x 50 lies outside the 40 by 40 grey square, and baking must not put dots on empty pixels.
    EXPECT_EQ(grey.m_image8.GetPixel(50, 7).m_v, 0);
}

} // namespace
} // namespace vask
