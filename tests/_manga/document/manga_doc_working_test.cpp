/*
 * Drives CMangaDoc on small layer stacks and checks the working copies, moves, liquify and
 * reduction levels it keeps for its layers. The snapshot tests build a sized stack, paint known
 * pixels straight into the bitmaps, make a layer current, call the document and read the copy
 * back. Order matters there, because a snapshot takes whichever layer is current at the call.
 * Copies exist for five pixel depths; a snapshot fills the one that fits the layer, and the others
 * must end up without tiles.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_count.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// The first index becomes the current layer and the rest are merely marked: {3, 0, 1, 2} makes
// layer 3 current with four marks. The list must not be empty, since front() would have no element
// to return.
void MakeCurrent(CMangaDoc& doc, const std::vector<int32_t>& marked)
{
    TLayerList& list = doc.GetLayerList();
    list.ClearMarks();
    for (int32_t i : marked)
        list.SetMarked(i, true);
    list.m_current = list.m_currentMark = marked.front();
}

// A document of size x size with one sized layer per spec.
void BuildSizedStack(CMangaDoc& doc, int32_t size, const std::vector<TLayerSpec>& specs)
{
    doc.Clear(size, size);
    BuildStack(doc, specs);
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        doc.GetLayer(i)->Init(specs[i].kind, size, size, &doc);
}

// Sums the tiles of all five depths, so a total equal to one copy's own count proves that the
// other four are empty.
int32_t CountWorkingTiles(CMangaDoc& doc)
{
    return CountPresentTiles(*doc.GetWorkingCopy64()) + CountPresentTiles(*doc.GetWorkingCopy32()) +
           CountPresentTiles(*doc.GetWorkingCopy16()) + CountPresentTiles(*doc.GetWorkingCopy8()) +
           CountPresentTiles(*doc.GetWorkingCopy1());
}

// x and y are document coordinates, so the layer offset comes off first. With an offset of (-10,
// 4), document pixel (10, 24) is bitmap pixel (20, 20).
bool HasInk32(const CMangaLayer& layer, int32_t x, int32_t y)
{
    return layer.m_image32.GetPixel(x - layer.GetOfsX(), y - layer.GetOfsY()).m_v == kInk.m_v;
}

TEST(MangaDocWorking, SnapshotsCopyTheCurrentLayer)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedStack(doc, 300, {{7, -1, 9}, {8, -1, 6}, {9, -1, 2}});
    doc.GetLayer(0)->m_image32.SetPixel(200, 5, kInk);
    MakeCurrent(doc, {0});
    doc.SnapshotCurrentLayer();
    EXPECT_EQ(doc.GetWorkingCopyLayerId(), 7);
    EXPECT_EQ(doc.GetWorkingCopy32()->GetPixel(200, 5).m_v, kInk.m_v);
    EXPECT_EQ(CountWorkingTiles(doc), 1);
    EXPECT_EQ(doc.GetStrokeBuffer().m_blur32.m_width, 300);

    MakeCurrent(doc, {1});
    doc.SnapshotCurrentLayer();
    EXPECT_EQ(doc.GetWorkingCopyLayerId(), 8);
    EXPECT_EQ(CountWorkingTiles(doc), 0);

    doc.GetLayer(2)->m_image8.SetPixel(0, 0, TPixel8{5});
    MakeCurrent(doc, {2});
    doc.SnapshotCurrentLayer();
    EXPECT_EQ(doc.GetWorkingCopy8()->GetPixel(0, 0).m_v, 5);
    EXPECT_EQ(CountWorkingTiles(doc), 1);
}

// Three painted tiles and a flat one; each step keeps two of the painted
// tiles, drops one and paints another.
template <class TTile>
void PaintStep(TTile& image, int32_t step, typename TTile::TPixel ink, typename TTile::TPixel flat)
{
    image.Clear();
    for (int32_t k = 0; k < 3; ++k) {
        // n counts tiles row by row, 128 pixels to a side. A 300 x 300 bitmap has 3 x 3 tiles, so
        // step 1 gives n = 1, 2, 3 and paints tiles (1, 0), (2, 0) and (0, 1). The pixel also
        // shifts with the step, so a kept tile still has new content to copy.
        const int32_t n = step + k;
        image.SetPixel(n % image.m_tilesX * 128 + 3 + step, n / image.m_tilesX * 128 + 5, ink);
    }
    image.FillTile(0, image.m_tilesY - 1, flat);
}

// Snapshots of the current layer's bitmap after it changed, the last after
// it changed size: each equals the bitmap tile for tile, and the copies of
// the other depths hold no tile.
template <class TTile>
testing::AssertionResult SnapshotsMatch(CMangaDoc& doc, TTile& bitmap, const TTile& copy,
                                        typename TTile::TPixel ink, typename TTile::TPixel flat)
{
    for (int32_t step = 0; step < 3; ++step) {
        // By the last step the copy already holds tiles laid out for the old size. 300 x 300
        // becomes 430 x 260, which turns 3 tile columns into 4, so the same tile number now means
        // another place.
        if (step == 2)
            bitmap.Resize(bitmap.m_width + 130, bitmap.m_height - 40);
        PaintStep(bitmap, step, ink, flat);
        // The copy is a reference fetched before this call, so the snapshot has to refill that
        // same object, not replace it.
        doc.SnapshotCurrentLayer();
        if (!SameTiles(bitmap, copy))
            return testing::AssertionFailure() << "step " << step;
        if (CountWorkingTiles(doc) != CountPresentTiles(copy))
            return testing::AssertionFailure() << "step " << step << ": other copies hold tiles";
    }
    return testing::AssertionSuccess();
}

TEST(MangaDocWorking, SnapshotsOverEarlierOnesEqualTheLayer)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // The kinds make successive snapshots switch depth: 32, 8, 1, 64, 16 and 32 bits. A switch
    // must empty the copy of the depth before it, which shows in the tile total.
    BuildSizedStack(doc, 300, {{1, -1, 4}, {2, -1, 2}, {3, -1, 1}, {4, -1, 5}, {5, -1, 3}, {6, -1, 9}});
    MakeCurrent(doc, {0});
    EXPECT_TRUE(SnapshotsMatch(doc, doc.GetLayer(0)->m_image32, *doc.GetWorkingCopy32(), kInk, TPixel32{0x80402010u}));
    MakeCurrent(doc, {1});
    EXPECT_TRUE(SnapshotsMatch(doc, doc.GetLayer(1)->m_image8, *doc.GetWorkingCopy8(), TPixel8{200}, TPixel8{7}));
    MakeCurrent(doc, {2});
    EXPECT_TRUE(SnapshotsMatch(doc, doc.GetLayer(2)->m_image1, *doc.GetWorkingCopy1(), TPixel1{1}, TPixel1{1}));
    MakeCurrent(doc, {3});
    EXPECT_TRUE(SnapshotsMatch(doc, doc.GetLayer(3)->m_image64, *doc.GetWorkingCopy64(), TPixel64{1, 2, 3, 65535},
                               TPixel64{9, 9, 9, 32768}));
    MakeCurrent(doc, {4});
    EXPECT_TRUE(SnapshotsMatch(doc, doc.GetLayer(4)->m_image16, *doc.GetWorkingCopy16(), TPixel16{4000},
                               TPixel16{12}));
    MakeCurrent(doc, {5});
    EXPECT_TRUE(SnapshotsMatch(doc, doc.GetLayer(5)->m_image32, *doc.GetWorkingCopy32(), kInk, TPixel32{0xFF00FF00u}));
    // Back to the first layer, whose bitmap changed size since its last snapshot.
    MakeCurrent(doc, {0});
    EXPECT_TRUE(SnapshotsMatch(doc, doc.GetLayer(0)->m_image32, *doc.GetWorkingCopy32(), kInk, TPixel32{0x80402010u}));
}

TEST(MangaDocWorking, SelectionAndMaskCopies)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedStack(doc, 200, {{1, -1, 4}, {2, -1, 4}});
    doc.GetCurrentSelectMask()->GetMask().SetPixel(150, 150, TPixel8{200});
    doc.SnapshotSelection();
    EXPECT_EQ(doc.GetSelectionCopy()->GetPixel(150, 150).m_v, 200);

    CLayerMask* mask = doc.GetLayer(0)->CreateMaskSized(200, 200, true);
    mask->m_image.SetPixel(3, 4, TPixel16{4000});
    MakeCurrent(doc, {0});
    doc.SnapshotLayerMask();
    EXPECT_EQ(doc.GetLayerMaskCopy()->GetPixel(3, 4).m_v, 4000);
    // This layer was given no mask, so the copy must lose the first layer's 4000 instead of
    // keeping it.
    MakeCurrent(doc, {1});
    doc.SnapshotLayerMask();
    EXPECT_EQ(CountPresentTiles(*doc.GetLayerMaskCopy()), 0);
}

TEST(MangaDocWorking, MovesAreReversedAndSkipFolders)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedStack(doc, 64, {{1, -1, 4}, {2, -1, 4}, {3, -1, 6}, {4, -1, 4}});
    doc.GetLayer(3)->m_image32.SetPixel(20, 20, kInk);
    MakeCurrent(doc, {3});
    // With true the offsets are subtracted: ink at (20, 20) with (10, -4) lands on (10, 24). The
    // first number is the position in the stack, not the id, so {2, 5, 5} names the folder, whose
    // offset stays 0.
    doc.MoveLayersAndSnapshot({{3, 10, -4}, {2, 5, 5}}, true);
    EXPECT_TRUE(HasInk32(*doc.GetLayer(3), 10, 24));
    EXPECT_EQ(doc.GetLayer(2)->GetOfsX(), 0);
    EXPECT_EQ(doc.GetLayer(2)->GetOfsY(), 0);
    EXPECT_EQ(doc.GetWorkingCopy32()->GetPixel(10 - doc.GetLayer(3)->GetOfsX(), 24 - doc.GetLayer(3)->GetOfsY()).m_v,
              kInk.m_v);
    // With false the same numbers are added, which takes the ink from (10, 24) back to (20, 20).
    doc.MoveLayersAndSnapshot({{3, 10, -4}}, false);
    EXPECT_TRUE(HasInk32(*doc.GetLayer(3), 20, 20));
}

// A displacement pair: x and y in 16.16 fixed point.
TPixel64 MakePair(int32_t dx, int32_t dy)
{
    // Each 32-bit value is split over two 16-bit channels, low half first. 0x28000, or 2.5 pixels,
    // becomes 0x8000 and 2; -0x50000 becomes 0 and 0xFFFB, so the sign survives in the high half.
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(dx & 0xFFFF);
    p.m_g = static_cast<uint16_t>(static_cast<uint32_t>(dx) >> 16);
    p.m_r = static_cast<uint16_t>(dy & 0xFFFF);
    p.m_a = static_cast<uint16_t>(static_cast<uint32_t>(dy) >> 16);
    return p;
}

TEST(MangaDocWorking, DisplacementExtent)
{
    CImageTile64 field(512, 512);
    int32_t dx = 0;
    int32_t dy = 0;
    // The expected extents are the whole pixels of the largest absolute shift plus one: 0 gives 1,
    // 2.5 gives 3, -5 gives 6 and 7 gives 8.
    GetDisplacementExtent(field, TRect(0, 0, 512, 512), dx, dy);
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 1);
    field.SetPixel(10, 10, MakePair(0x28000, 0));
    field.SetPixel(400, 400, MakePair(-0x50000, 0x70000));
    GetDisplacementExtent(field, TRect(0, 0, 100, 100), dx, dy);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, 1);
    GetDisplacementExtent(field, TRect(0, 0, 512, 512), dx, dy);
    EXPECT_EQ(dx, 6);
    EXPECT_EQ(dy, 8);
    // An area without height must overwrite the earlier 6 and 8 with the minimum of 1.
    GetDisplacementExtent(field, TRect(0, 0, 512, 0), dx, dy);
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 1);
}

TEST(MangaDocWorking, LiquifyReachesShownUnlockedMarkedLayersInBounds)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // hidden, locked, ink out of reach, the target, unmarked.
    BuildSizedStack(doc, 256, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 4}, {5, -1, 4}});
    for (int32_t i = 0; i < 5; ++i) {
        // Layer 2 has its ink at (200, 200), beyond the 50 x 50 area used below. The bounds are
        // updated after painting so that they include the ink, and the modified flag is cleared so
        // that a later true comes from the liquify.
        doc.GetLayer(i)->m_image32.SetPixel(i == 2 ? 200 : 10, i == 2 ? 200 : 10, kInk);
        doc.GetLayer(i)->UpdateBounds();
        doc.GetLayer(i)->SetModifiedFlag(false);
    }
    doc.GetLayer(0)->SetVisible(false);
    doc.GetLayer(1)->SetLocked(true);
    MakeCurrent(doc, {3, 0, 1, 2});
    // A shift of +1 in x makes a pixel read its right neighbour, so content moves left: pixel 9
    // takes the ink from 10, and 10 takes the empty 11.
    doc.GetStrokeBuffer().m_liquify64.FillRect(0, 0, 64, 64, MakePair(0x10000, 0));
    EXPECT_FALSE(doc.HasPendingLiquify());
    doc.ApplyLiquify(nullptr, TRect(0, 0, 50, 50), true, true);
    EXPECT_TRUE(doc.HasPendingLiquify());
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(doc.GetLayer(i)->m_origDirty.IsEmpty(), i != 3) << i;
        EXPECT_EQ(doc.GetLayer(i)->IsModified(), i == 3) << i;
    }
    EXPECT_TRUE(HasInk32(*doc.GetLayer(3), 9, 10));
    EXPECT_FALSE(HasInk32(*doc.GetLayer(3), 10, 10));
    EXPECT_TRUE(HasInk32(*doc.GetLayer(4), 10, 10));

    // Restoring comes before the reset, because the reset drops the saved original tiles along
    // with the displacement field.
    doc.RestoreLiquifyTiles();
    EXPECT_TRUE(HasInk32(*doc.GetLayer(3), 10, 10));
    doc.ResetLiquify();
    EXPECT_FALSE(doc.HasPendingLiquify());
    EXPECT_EQ(CountPresentTiles(doc.GetStrokeBuffer().m_liquify64), 0);
    EXPECT_EQ(CountPresentTiles(doc.GetLayer(3)->m_orig32), 0);
}

TEST(MangaDocWorking, ReductionLevelSizes)
{
    // Level 0 points at this local image, which the pyramid does not own; levels 1 to 10 are
    // allocated and have to be freed by hand.
    CImageTile64 base64(6, 1);
    TTilePyramid pyramid64;
    pyramid64.m_levels[0] = &base64;
    ASSERT_TRUE(AllocatePyramidLevels<CImageTile64>(pyramid64));
    EXPECT_TRUE(ResizeMipmapLevels<CImageTile64>(pyramid64));
    // The sizes are not plain halves: 6 goes to 4, not 3, then to 2 and 1, where it stays.
    const int32_t widths[] = {4, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int32_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(pyramid64.GetLevel<CImageTile64>(k)->m_width, widths[k - 1]) << k;
        EXPECT_EQ(pyramid64.GetLevel<CImageTile64>(k)->m_height, 1) << k;
    }
    FreePyramidLevels<CImageTile64>(pyramid64);
    TTilePyramid missing;
    EXPECT_FALSE(ResizeMipmapLevels<CImageTile8>(missing));

    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedStack(doc, 40, {{1, -1, 2}, {2, -1, 5}});
    CMangaLayer* grey = doc.GetLayer(0);
    grey->m_image8.Resize(1001, 3);
    doc.ResizeLayerReductions(grey);
    EXPECT_EQ(grey->GetLevels8().GetLevel<CImageTile8>(1)->m_width, 500);
    EXPECT_EQ(grey->GetLevels8().GetLevel<CImageTile8>(1)->m_height, 2);
    EXPECT_EQ(grey->GetLevels8().GetLevel<CImageTile8>(2)->m_width, 250);
    EXPECT_EQ(grey->GetLevels8().GetLevel<CImageTile8>(2)->m_height, 1);
    CMangaLayer* deep = doc.GetLayer(1);
    deep->m_image64.Resize(6, 1);
    doc.ResizeLayerReductions(deep);
    EXPECT_EQ(deep->GetLevels64().GetLevel<CImageTile64>(1)->m_width, 4);
    EXPECT_EQ(deep->GetLevels64().GetLevel<CImageTile64>(2)->m_width, 2);
}

} // namespace
} // namespace vask
