/*
 * Exercises undo snapshots of a whole document, a single layer, a rectangle of chosen layers and
 * the selection alone. Apart from one check of snapshot size, the tests capture state, damage the
 * live objects, restore, and compare. The fixture tests read back pixels and settings planted by
 * the shared constructor. The tests on larger layers instead send two identically painted layers
 * down different paths and require the same pixels, tile presence and edit counts from both.
 */
#include "_manga/undo/undo_document.h"

#include "_manga/image/tiled_turn.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/undo/undo_layer.h"
#include "_manga/undo/undo_tiles.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vask {
namespace {

// Five layers of kinds 1, 2, 3, 4 and 5 over 300 x 200, each with a pixel,
// a mask on the colour layer, a material on the grey one, a selection, two
// marked layers and a snap ruler setting.
class UndoDocumentTest : public ::testing::Test {
protected:
    UndoDocumentTest() : m_doc(nullptr, nullptr, &m_ruler, nullptr)
    {
        // Each triple starts with the layer's id and ends with its kind. The kind decides which of
        // the layer's images holds its pixels, so every layer below is painted through a different
        // member.
        BuildSizedDoc(m_doc, 300, 200, {{1, -1, 1}, {2, -1, 2}, {3, -1, 3}, {4, -1, 4}, {5, -1, 5}});
        m_doc.GetLayer(0)->m_image1.SetPixel(10, 10, TPixel1{1});
        m_doc.GetLayer(1)->m_image8.SetPixel(20, 20, TPixel8{80});
        m_doc.GetLayer(2)->m_image16.SetPixel(30, 30, TPixel16{4000});
        // Tiles are 128 pixels square, so this block, x 140 to 169 and y 40 to 69, lies wholly in
        // tile (1, 0). The rectangle test depends on that.
        FillLayerRect32(*m_doc.GetLayer(3), 140, 40, 30, 30, 0xFF102030u);
        m_doc.GetLayer(4)->m_image64.SetPixel(50, 150, TPixel64{1, 2, 3, 0xFFFF});
        m_doc.GetLayer(3)->SetName(u"colour");
        CLayerMask* mask = m_doc.GetLayer(3)->CreateMaskSized(300, 200, true);
        mask->m_image.SetPixel(7, 8, TPixel16{0x1234});
        mask->SetOfs(3, 4);
        m_doc.GetLayer(1)->GetMaterials().InsertNew(0)->m_param.m_x = 12.5;
        m_doc.GetCurrentSelectMask()->GetMask().Resize(300, 200);
        m_doc.GetCurrentSelectMask()->GetMask().SetPixel(200, 150, TPixel8{255});
        m_doc.GetCurrentSelectMask()->SetKind(3);
        m_doc.SetCurrentLayer(3);
        m_doc.GetLayerList().SetMarked(1, true);
        m_ruler.m_kind = kSnapCircle;
    }

    // Declared ahead of m_doc, which receives its address, so the ruler is constructed first and
    // destroyed last.
    CSnapRuler m_ruler;
    CMangaDoc m_doc;
};

TEST_F(UndoDocumentTest, WholeDocumentComesBack)
{
    TUndoDocument snap;
    ASSERT_TRUE(snap.Capture(m_doc, nullptr));
    EXPECT_GT(snap.GetMemoryUsage(), 0);

    // Changes both the size and the layer count, so the restore has to rebuild the layers, not
    // just refill them. The ruler belongs to the fixture and is altered separately.
    m_doc.Reset(100, 100, 4);
    m_ruler.m_kind = kSnapOff;
    snap.Restore(m_doc, nullptr);

    ASSERT_EQ(5, m_doc.GetLayerCount());
    EXPECT_EQ(300, m_doc.GetWidth());
    EXPECT_EQ(1, m_doc.GetLayer(0)->m_image1.GetPixel(10, 10).m_v);
    EXPECT_EQ(80, m_doc.GetLayer(1)->m_image8.GetPixel(20, 20).m_v);
    EXPECT_EQ(4000, m_doc.GetLayer(2)->m_image16.GetPixel(30, 30).m_v);
    EXPECT_EQ(0xFF102030u, m_doc.GetLayer(3)->m_image32.GetPixel(150, 50).m_v);
    // The four channels were written as 1, 2, 3 and 0xFFFF. Being all different, they would reveal
    // swapped channels; m_r is the third.
    EXPECT_EQ(3, m_doc.GetLayer(4)->m_image64.GetPixel(50, 150).m_r);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(i + 1, m_doc.GetLayer(i)->GetId());
        EXPECT_EQ(i + 1, m_doc.GetLayer(i)->GetKind());
    }
    EXPECT_EQ(u"colour", m_doc.GetLayer(3)->GetName());
    ASSERT_TRUE(m_doc.GetLayer(3)->HasMask());
    EXPECT_EQ(0x1234, m_doc.GetLayer(3)->GetMask()->m_image.GetPixel(7, 8).m_v);
    EXPECT_EQ(3, m_doc.GetLayer(3)->GetMask()->GetOfsX());
    EXPECT_EQ(4, m_doc.GetLayer(3)->GetMask()->GetOfsY());
    EXPECT_FALSE(m_doc.GetLayer(1)->HasMask());
    ASSERT_TRUE(m_doc.GetLayer(1)->GetMaterials().HasItems());
    EXPECT_EQ(12.5, m_doc.GetLayer(1)->GetMaterials().GetItem(0)->m_param.m_x);
    EXPECT_FALSE(m_doc.GetLayer(3)->GetMaterials().HasItems());
    const CImageTile8& selection = m_doc.GetCurrentSelectMask()->GetMask();
    EXPECT_EQ(300, selection.m_width);
    EXPECT_EQ(255, selection.GetPixel(200, 150).m_v);
    // Pixel (200, 150) is in tile (1, 1) and this one in tile (0, 0), so a selection restored as
    // one uniform value would fail here.
    EXPECT_EQ(0, selection.GetPixel(10, 10).m_v);
    EXPECT_EQ(3, m_doc.GetCurrentSelectMask()->GetKind());
    EXPECT_EQ(3, m_doc.GetCurrentIndex());
    EXPECT_TRUE(m_doc.IsLayerMarked(1));
    EXPECT_FALSE(m_doc.IsLayerMarked(0));
    EXPECT_EQ(kSnapCircle, m_ruler.m_kind);
}

TEST_F(UndoDocumentTest, LayerRestoreDropsWhatTheCaptureLacked)
{
    TUndoLayer snap;
    CMangaLayer& grey = *m_doc.GetLayer(1);
    ASSERT_TRUE(snap.Capture(*m_doc.GetLayer(3), &m_doc));
    CMangaLayer& colour = *m_doc.GetLayer(3);
    // The damage goes both ways: the mask and pixels must be recreated, while the material, which
    // the captured layer did not have, must be removed. The reference stays in use afterwards
    // because the restore works on this same layer object.
    colour.DeleteMask();
    colour.GetMaterials().InsertNew(0);
    colour.m_image32.Clear();
    snap.Restore(colour, &m_doc);
    ASSERT_TRUE(colour.HasMask());
    EXPECT_EQ(0x1234, colour.GetMask()->m_image.GetPixel(7, 8).m_v);
    EXPECT_FALSE(colour.GetMaterials().HasItems());
    EXPECT_EQ(0xFF102030u, colour.m_image32.GetPixel(150, 50).m_v);

    // The opposite case for masks: captured without one, so the mask added afterwards has to
    // disappear.
    TUndoLayer plain;
    ASSERT_TRUE(plain.Capture(grey, &m_doc));
    grey.CreateMaskSized(300, 200, true);
    plain.Restore(grey, &m_doc);
    EXPECT_FALSE(grey.HasMask());
}

// A layer of many tiles, painted, present but uniform, absent with a value
// and absent, is changed (mirrored, painted over, partly cleared) and then
// restored: the bitmap it keeps gives what the cleared bitmap gives, pixel,
// tile and edit count alike, at 32 and at 64 bits.
TEST(UndoLayerRestoreTest, RestoringOverTheChangedBitmapGivesWhatTheClearedBitmapGives)
{
    // 1501 by 1099 gives 12 by 9 tiles, with the last column 93 pixels wide and the last row 75
    // high. Mirroring takes x to 1500 - x, so column 0 (x 0 to 127) lands on x 1373 to 1500, split
    // between columns 10 and 11, and whole tiles cannot simply be swapped.
    const int32_t width = 1501;
    const int32_t height = 1099;
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, width, height, {{1, -1, 4}, {2, -1, 4}, {3, -1, 5}, {4, -1, 5}});
    for (int i = 0; i < 4; ++i) {
        CMangaLayer& layer = *doc.GetLayer(i);
        // Paints tiles whose column and row add up to a multiple of 4. Tiles (1, 0) and (3, 0)
        // have sums 1 and 3, so the two uniform fills below do not overwrite that pattern.
        const auto paint = [&](auto& image, auto pixel) {
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    if (((x >> 7) + (y >> 7)) % 4 == 0)
                        image.SetPixel(x, y, pixel(static_cast<uint32_t>(x * 31 + y * 17)));
            image.FillRect(128, 0, 128, 128, pixel(0x40));
            image.FillTile(3, 0, pixel(0x77));
            // Done after the painting so that its own effect on the counts is replaced. Each tile
            // gets a different number, 50 to 157, which exposes a count restored to the wrong
            // tile.
            for (int32_t n = 0; n < image.m_tileCount; ++n)
                image.m_revisions[n].m_edit = 50 + static_cast<uint32_t>(n);
        };
        if (layer.IsKind64())
            paint(layer.m_image64, [](uint32_t v) { return TPixel64{uint16_t(v), uint16_t(v * 3), 7, 0xFFFF}; });
        else
            paint(layer.m_image32, [](uint32_t v) { return TPixel32{0xFF000000u | (v * 2654435761u >> 8)}; });
    }
    const auto change = [](auto& image, bool clear) {
        if (clear) {
            image.Clear();
            return;
        }
        FlipTiledHorizontal(image, nullptr);
        // Covers tiles (0, 0) and (1, 0) completely but the others it touches only in part, so the
        // restore meets both wholly and partly overwritten tiles. The pixel type is deduced so
        // that one lambda serves both depths.
        image.FillRect(0, 0, 300, 200, decltype(image.GetPixel(0, 0)){});
        image.ClearTile(5, 5);
    };
    // A failed ASSERT here leaves just this lambda, and the test carries on with the next pair.
    // The loop indexes both images by the first one's tile count, so they must be equal in size.
    const auto same = [](const auto& a, const auto& b) {
        ASSERT_TRUE(SameTilePixels(a, b));
        for (int32_t n = 0; n < a.m_tileCount; ++n) {
            EXPECT_EQ(a.m_tiles[n] == nullptr, b.m_tiles[n] == nullptr) << n;
            EXPECT_EQ(a.m_revisions[n].m_edit, b.m_revisions[n].m_edit) << n;
        }
    };
    // Layers 0 and 1 are the 32-bit pair, 2 and 3 the 64-bit pair. Within a pair the content is
    // equal before the changes, so any difference after the restores comes from the route taken.
    for (int i = 0; i < 4; i += 2) {
        CMangaLayer& changed = *doc.GetLayer(i);
        CMangaLayer& cleared = *doc.GetLayer(i + 1);
        TUndoLayer changedSnap, clearedSnap;
        ASSERT_TRUE(changedSnap.Capture(changed, &doc));
        ASSERT_TRUE(clearedSnap.Capture(cleared, &doc));
        if (changed.IsKind64()) {
            change(changed.m_image64, false);
            change(cleared.m_image64, true);
        } else {
            change(changed.m_image32, false);
            change(cleared.m_image32, true);
        }
        changedSnap.Restore(changed, &doc);
        clearedSnap.Restore(cleared, &doc);
        if (changed.IsKind64())
            same(cleared.m_image64, changed.m_image64);
        else
            same(cleared.m_image32, changed.m_image32);
    }
}

void* FailTileBlocks(size_t bytes)
{
    // A 32-bit tile takes 128 * 128 * 4 = 65536 bytes, so requests of that size or more fail while
    // smaller ones still succeed.
    return bytes >= 65536 ? nullptr : std::malloc(bytes);
}

// A mirrored layer's undo that cannot make the tiles it needs leaves a
// layer that the redo, captured before the undo, brings back as an undo
// and redo with memory enough do: pixels, presence and edit counts.
TEST(UndoLayerRestoreTest, RedoAfterAnUndoShortOfMemoryGivesTheMirroredLayerBack)
{
    const int32_t width = 1501;
    const int32_t height = 1099;
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, width, height, {{1, -1, 4}, {2, -1, 4}});
    for (int i = 0; i < 2; ++i) {
        CImageTile32& image = doc.GetLayer(i)->m_image32;
        // Paints a chequerboard of tiles, each block staying inside its own tile. Mirrored, the
        // block at x 3 to 62 in column 0 moves to x 1438 to 1497 in column 11, which row 0 left
        // empty. Column c goes to 11 - c, always of the other parity, so undoing needs pixels
        // where the mirrored layer has none.
        for (int32_t row = 0; row < image.m_tilesY; ++row)
            for (int32_t col = row % 2; col < image.m_tilesX; col += 2)
                image.FillRect(col * 128 + 3, row * 128 + 5, 60, 70, TPixel32{0xFF000000u | uint32_t(col * 97 + row)});
    }
    for (int i = 0; i < 2; ++i) {
        CMangaLayer& layer = *doc.GetLayer(i);
        // An independent copy taken before the mirroring, used to judge whether the undo really
        // succeeded.
        const CImageTile32 painted(layer.m_image32);
        TUndoLayer undo;
        ASSERT_TRUE(undo.Capture(layer, &doc));
        FlipTiledHorizontal(layer.m_image32, nullptr);
        TUndoLayer redo;
        ASSERT_TRUE(redo.Capture(layer, &doc));
        if (i == 0)
            SetImageAllocator(FailTileBlocks);
        undo.Restore(layer, &doc);
        // Must precede the redo, which needs full-size tiles again. No ASSERT stands between
        // installing the failing allocator and this line, so an early return cannot leave it in
        // place for later tests.
        SetImageAllocator(nullptr);
        // The first pass is required to differ from the painted copy, proving that the allocation
        // failure actually took effect; the second must match.
        EXPECT_EQ(i == 1, SameTilePixels(painted, layer.m_image32)) << i;
        redo.Restore(layer, &doc);
    }
    const CImageTile32& shortOfMemory = doc.GetLayer(0)->m_image32;
    const CImageTile32& enough = doc.GetLayer(1)->m_image32;
    ASSERT_TRUE(SameTilePixels(enough, shortOfMemory));
    for (int32_t n = 0; n < enough.m_tileCount; ++n) {
        EXPECT_EQ(enough.m_tiles[n] == nullptr, shortOfMemory.m_tiles[n] == nullptr) << n;
        EXPECT_EQ(enough.m_revisions[n].m_edit, shortOfMemory.m_revisions[n].m_edit) << n;
    }
}

TEST_F(UndoDocumentTest, RectangleSnapshotsKeepOnlyTheirTiles)
{
    TUndoDocument snap;
    // Spans x 130 to 149 and y 30 to 49, inside tile (1, 0). The whole tile is kept, not just the
    // rectangle.
    const TRect rect(130, 30, 20, 20);
    ASSERT_TRUE(snap.CaptureLayersRect(m_doc, {3, 1}, rect, false));
    ASSERT_EQ(2u, snap.m_layers.size());
    EXPECT_EQ(nullptr, snap.m_selTiles);
    // The document copy is counted: the history budget sees what it holds.
    EXPECT_GT(snap.GetMemoryUsage(), 0);

    FillLayerRect32(*m_doc.GetLayer(3), 0, 0, 300, 200, 0xFF000001u);
    snap.RestoreLayersRect(m_doc, {3, 1}, false);
    EXPECT_EQ(0xFF102030u, m_doc.GetLayer(3)->m_image32.GetPixel(145, 45).m_v); // tile (1, 0)
    EXPECT_EQ(0xFF000001u, m_doc.GetLayer(3)->m_image32.GetPixel(10, 150).m_v); // outside
}

TEST(UndoDocumentCopyTest, HoldsNoViewImage)
{
    CMangaDoc big(nullptr, nullptr, nullptr, nullptr);
    big.Reset(4000, 6000, 4);
    TUndoDocument snap;
    ASSERT_TRUE(snap.CaptureLayersRect(big, {}, TRect(0, 0, 10, 10), false));
    // The document has 24 million pixels, so even one byte per pixel would exceed this limit many
    // times over.
    EXPECT_LT(snap.GetMemoryUsage(), 1000000);
}

TEST_F(UndoDocumentTest, EmptySelectionStoresNoTile)
{
    // Clears the content but leaves the 300 by 200 size, which the restore must bring back
    // although there are no pixels to store.
    m_doc.GetCurrentSelectMask()->GetMask().Clear();
    TUndoDocument snap;
    ASSERT_TRUE(snap.CaptureSelection(m_doc));
    // An empty selection still yields a buffer, unlike the rectangle capture above, where null
    // means that no selection was taken.
    ASSERT_NE(nullptr, snap.m_selTiles);
    EXPECT_EQ(4, snap.m_selTiles->GetLength());
    m_doc.GetCurrentSelectMask()->GetMask().Resize(20, 20);
    m_doc.GetCurrentSelectMask()->GetMask().SetPixel(1, 1, TPixel8{9});
    snap.RestoreSelection(m_doc);
    EXPECT_EQ(300, m_doc.GetCurrentSelectMask()->GetMask().m_width);
    EXPECT_FALSE(m_doc.GetCurrentSelectMask()->GetMask().HasContent());
}

} // namespace
} // namespace vask
