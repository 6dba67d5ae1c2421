// The bucket fill: the similarity of the wall builders, the press on a small
// document (refusals, erase, mask target, expansion, drags) and gap closing
// over the canvas.
#include "_manga/edit/bucket_fill.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Colours here are written as alpha, red, green, blue from the top byte down, so both constants
// are fully opaque.
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kRed = 0xFFFF0000u;

// Whether the second pixel of a two-pixel image is a wall at the tolerance.
template <class TTile, class TPixel>
bool IsWall(TPixel seed, TPixel other, int32_t tolerance)
{
    // The first pixel is the seed and the second the one under test, so the answer depends on one
    // comparison only.
    TTile ref(2, 1);
    ref.SetPixel(0, 0, seed);
    ref.SetPixel(1, 0, other);
    CImageTile8 wall(2, 1);
    // The choice is made at compile time because each builder takes its own tile type; an ordinary
    // if would also have to compile the call that does not fit.
    if constexpr (std::is_same<TTile, CImageTile32>::value)
        BuildFillWalls32(ref, wall, 0, 0, tolerance);
    else
        BuildFillWalls8(ref, wall, 0, 0, tolerance);
    // The seed matches itself at any tolerance tried here, so its own pixel must stay open.
    EXPECT_EQ(0, wall.GetPixel(0, 0).m_v);
    return wall.GetPixel(1, 0).m_v == 255;
}

TEST(BucketFill, SimilarityOfTheWallBuilders)
{
    // For 8-bit values a difference equal to the tolerance still passes: 100 against 101 is open
    // at 1, and 102 is a wall.
    EXPECT_FALSE((IsWall<CImageTile8>(TPixel8{100}, TPixel8{101}, 1)));
    EXPECT_TRUE((IsWall<CImageTile8>(TPixel8{100}, TPixel8{102}, 1)));
    // The 32-bit comparison is stricter: a difference of 1 in blue is already a wall at tolerance
    // 1.
    EXPECT_TRUE((IsWall<CImageTile32>(TPixel32{0xFF808080u}, TPixel32{0xFF808081u}, 1)));
    // Both pixels have alpha 0, so their colour difference of 255 does not count in full:
    // tolerance 1 separates them, but 2 already joins them.
    EXPECT_TRUE((IsWall<CImageTile32>(TPixel32{0x00000000u}, TPixel32{0x00FF00FFu}, 1)));
    EXPECT_FALSE((IsWall<CImageTile32>(TPixel32{0x00000000u}, TPixel32{0x00FF00FFu}, 2)));
    // Opaque white and empty lie as far apart as two pixels can, and only the top tolerance of 255
    // joins them.
    EXPECT_TRUE((IsWall<CImageTile32>(TPixel32{kWhite}, TPixel32{0u}, 254)));
    EXPECT_FALSE((IsWall<CImageTile32>(TPixel32{kWhite}, TPixel32{0u}, 255)));

    // Absent tiles are decided once and give uniform wall tiles.
    CImageTile8 ref(300, 200);
    // Only this tile holds 9 while the seed at (5, 5) reads 0. The difference exceeds the
    // tolerance of 3, so the whole tile becomes wall; (200, 50) lies inside it and (50, 50)
    // outside.
    ref.FillTile(1, 0, TPixel8{9});
    CImageTile8 wall(300, 200);
    BuildFillWalls8(ref, wall, 5, 5, 3);
    EXPECT_EQ(0, CountPresentTiles(wall));
    EXPECT_EQ(255, wall.GetPixel(200, 50).m_v);
    EXPECT_EQ(0, wall.GetPixel(50, 50).m_v);
}

// 300 x 200, one white 32-bit layer with a red square at (40, 40, 40, 40).
struct TBucketFixture {
    explicit TBucketFixture(int32_t kind = 4)
    {
        BuildSizedDoc(m_doc, 300, 200, {{1, -1, kind}});
        if (kind == 4) {
            FillLayerRect32(Layer(), 0, 0, 300, 200, kWhite);
            FillLayerRect32(Layer(), 40, 40, 40, 40, kRed);
        }
        // The guard is switched off so that the ordinary tests do not depend on its default; the
        // test of refusals switches it on for one fixture.
        Env().m_bucketBlackGuard = false;
    }
    CMangaLayer& Layer() { return *m_doc.GetLayer(0); }
    CBrushEnv& Env() { return m_env.m_brushEnv; }
    int32_t Records() const { return m_undo.m_index; }
    // The index stands one past the newest record, so this needs at least one record to exist.
    std::string LastCaption() { return m_undo.GetRecord(m_undo.m_index - 1)->caption; }
    // Each click passes the same drag mask, so several clicks on one fixture count as one drag
    // until the mask is cleared.
    void Click(int32_t x, int32_t y, uint32_t colour = 0xFF0000FFu) { BucketFill(&m_edit, x, y, colour, m_drag); }

    // The order of the members matters: each one is built from the addresses of those above it,
    // and destruction runs the other way.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
    CImageTile8 m_drag{300, 200};
};

TEST(BucketFill, FillsTheRegionOnEachReference)
{
    for (int32_t reference : {0, 1}) {
        // A new fixture for each setting keeps the first fill and its drag mask out of the second
        // pass.
        TBucketFixture f;
        f.Env().m_bucketReference = reference;
        f.Click(50, 50);
        ASSERT_EQ(1, f.Records()) << reference;
        EXPECT_EQ("Fill (Bucket)", f.LastCaption());
        EXPECT_EQ(0xFF0000FFu, f.Layer().m_image32.GetPixel(60, 60).m_v);
        // The square covers columns 40 to 79, so column 39 is the first pixel beyond its left
        // edge.
        EXPECT_EQ(kWhite, f.Layer().m_image32.GetPixel(39, 60).m_v);
        EXPECT_EQ(40 * 40, CountNonZeroPixels(f.m_drag));
        // A drag over the filled area does not fill again.
        f.Click(70, 70, 0xFF00FF00u);
        // (70, 70) is already marked in the drag mask, so the green press changes neither the
        // history nor the pixel.
        EXPECT_EQ(1, f.Records());
        EXPECT_EQ(0xFF0000FFu, f.Layer().m_image32.GetPixel(70, 70).m_v);
    }
}

TEST(BucketFill, RefusedPressesRecordNothing)
{
    TBucketFixture hidden;
    hidden.Layer().SetVisible(false);
    hidden.Click(50, 50);
    TBucketFixture locked;
    locked.Layer().SetLocked(true);
    locked.Click(50, 50);
    TBucketFixture outside;
    // The selection covers only 0 to 9 on both axes, which leaves the press at (50, 50) outside
    // it.
    outside.m_doc.GetCurrentSelectMask()->GetMask().FillRect(0, 0, 10, 10, TPixel8{255});
    outside.Click(50, 50);
    TBucketFixture black;
    black.Env().m_bucketBlackGuard = true;
    // The square under the press is turned black, as the guard acts on what is pressed and not on
    // the fill colour.
    FillLayerRect32(black.Layer(), 40, 40, 40, 40, 0xFF000000u);
    black.Click(50, 50);
    for (TBucketFixture* f : {&hidden, &locked, &outside, &black}) {
        EXPECT_EQ(0, f->Records());
        // A refused press must leave the drag mask empty as well, or later presses of the same
        // drag would skip pixels that were never filled.
        EXPECT_EQ(0, CountNonZeroPixels(f->m_drag));
    }
}

TEST(BucketFill, EraseExpansionAndMaskTarget)
{
    TBucketFixture erase;
    erase.Env().m_bucketErase = true;
    erase.Click(50, 50);
    EXPECT_EQ("Fill (Bucket)", erase.LastCaption());
    // Only the alpha is compared, since the colour left under an erased pixel does not matter.
    EXPECT_EQ(0u, erase.Layer().m_image32.GetPixel(50, 50).m_v >> 24);
    EXPECT_EQ(kWhite, erase.Layer().m_image32.GetPixel(30, 30).m_v);

    TBucketFixture thin;
    FillLayerRect32(thin.Layer(), 100, 100, 1, 50, kRed);
    thin.Env().m_bucketReference = 1;
    // The region is one pixel wide, so drawing its edge in by 2 leaves nothing to paint: the
    // column stays red and its neighbour white.
    thin.Env().m_bucketExtend = -2;
    thin.Click(100, 120);
    EXPECT_EQ(kRed, thin.Layer().m_image32.GetPixel(100, 120).m_v);
    EXPECT_EQ(kWhite, thin.Layer().m_image32.GetPixel(101, 120).m_v);

    TBucketFixture mask;
    mask.Layer().CreateMask(true);
    mask.Env().m_bucketReference = 1;
    const CImageTile32 before(mask.Layer().m_image32);
    mask.Click(50, 50, 0xFF000000u);
    ASSERT_EQ(1, mask.Records());
    EXPECT_EQ("Fill Mask (Bucket)", mask.LastCaption());
    EXPECT_EQ(65535, mask.Layer().GetMask()->m_image.GetPixel(50, 50).m_v);
    // With a mask as the target, the fill goes to the 16-bit mask and the layer's own pixels keep
    // their colour.
    EXPECT_EQ(kRed, mask.Layer().m_image32.GetPixel(50, 50).m_v);
}

TEST(BucketFill, GapClosingKeepsTheFillInsideAnOpenRing)
{
    for (int32_t gap : {0, 4}) {
        TBucketFixture f;
        // White first covers the fixture's red square, which would otherwise overlap the ring.
        FillLayerRect32(f.Layer(), 0, 0, 300, 200, kWhite);
        FillLayerRect32(f.Layer(), 20, 20, 40, 3, kRed);
        FillLayerRect32(f.Layer(), 20, 57, 40, 3, kRed);
        FillLayerRect32(f.Layer(), 20, 20, 3, 40, kRed);
        FillLayerRect32(f.Layer(), 57, 20, 3, 40, kRed);
        // This cuts an opening three pixels wide, columns 38 to 40, through the bottom bar. It is
        // narrower than the gap setting of 4, so only that setting closes it.
        FillLayerRect32(f.Layer(), 38, 57, 3, 3, kWhite);
        for (int32_t reference : {0, 1}) {
            // Without clearing, the second press would fall on pixels marked by the first and be
            // taken for the same drag.
            f.m_drag.Clear();
            f.Env().m_bucketReference = reference;
            f.Env().m_bucketGap = gap;
            // The two passes differ by one step of blue, so the second cannot pass on pixels
            // painted by the first.
            f.Click(40, 40, 0xFF00FF00u + static_cast<uint32_t>(reference));
            const uint32_t painted = 0xFF00FF00u + static_cast<uint32_t>(reference);
            EXPECT_EQ(painted, f.Layer().m_image32.GetPixel(40, 40).m_v);
            // The point (200, 100) lies far outside the ring and takes the colour only when the
            // fill leaks through the opening.
            EXPECT_EQ(gap == 0 ? painted : kWhite, f.Layer().m_image32.GetPixel(200, 100).m_v) << gap;
        }
    }
}

} // namespace
} // namespace vask
