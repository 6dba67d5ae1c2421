#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/rect_print.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const TPixel32 kUpdateRed{0xFFFF0000u};

bool ThumbIsBlank(const CImage32& thumb)
{
    for (int32_t y = 0; y < thumb.m_height; ++y)
        for (int32_t x = 0; x < thumb.m_width; ++x)
            if (thumb.GetPixel(x, y).m_v != 0)
                return false;
    return true;
}

struct TUpdateDoc {
    TUpdateDoc() : m_doc(nullptr, nullptr, nullptr, &m_settings) { m_doc.SetSizeValues(512, 512); }
    CMangaSettings m_settings;
    CMangaDoc m_doc;
};

TEST(LayerUpdate, RectangleUpdatesRebuildOnlyTheLevelsUnderIt)
{
    TUpdateDoc env;
    CMangaLayer layer;
    layer.Init(4, 512, 512, &env.m_doc);
    layer.m_image32.FillRect(0, 0, 512, 512, kUpdateRed);
    CImageTile32* level1 = layer.GetLevels32().GetLevel<CImageTile32>(1);
    CImageTile32* level3 = layer.GetLevels32().GetLevel<CImageTile32>(3);

    layer.UpdateLevelsRect(0, 0, 64, 64);
    EXPECT_EQ(level1->GetPixel(10, 10).m_v, kUpdateRed.m_v);
    EXPECT_EQ(level1->GetPixel(100, 100).m_v, 0u);
    EXPECT_EQ(level3->GetPixel(2, 2).m_v, kUpdateRed.m_v);
    EXPECT_TRUE(ThumbIsBlank(layer.m_thumb32));

    // Outside the bitmap: no level, but the bounds and the thumbnails.
    layer.UpdateCacheRect(600, 600, 50, 50, true);
    EXPECT_EQ(level1->GetPixel(100, 100).m_v, 0u);
    EXPECT_EQ(layer.m_tileBounds, TRect(0, 0, 512, 512));
    EXPECT_FALSE(ThumbIsBlank(layer.m_thumb32));

    layer.UpdateCacheRect(TRect(0, 0, 512, 512), false);
    EXPECT_EQ(level1->GetPixel(200, 200).m_v, kUpdateRed.m_v);
    // Uniform level tiles are released.
    EXPECT_EQ(level1->m_tiles[0], nullptr);
    EXPECT_EQ(level1->m_uniform[0].m_v, kUpdateRed.m_v);
}

TEST(LayerUpdate, GreyAndOneBitLevelsFollowTheirRectangle)
{
    CMangaLayer grey;
    grey.Init(3, 256, 256, nullptr);
    grey.m_image16.FillRect(0, 0, 4, 4, TPixel16{4000});
    grey.UpdateCacheRect(0, 0, 4, 4, false);
    EXPECT_EQ(grey.GetLevels16().GetLevel<CImageTile16>(1)->GetPixel(1, 1).m_v, 4000);
    EXPECT_EQ(grey.GetLevels16().GetLevel<CImageTile16>(2)->GetPixel(0, 0).m_v, 4000);

    CMangaLayer bits;
    bits.Init(1, 256, 256, nullptr);
    bits.m_image1.SetPixel(0, 0, TPixel1{1});
    bits.m_image1.SetPixel(1, 0, TPixel1{1});
    bits.UpdateLevelsRect(TRect(0, 0, 2, 2));
    EXPECT_EQ(bits.GetLevels1().GetLevel<CImageTile8>(1)->GetPixel(0, 0).m_v, 128);
}

TEST(LayerUpdate, ClearLevelsEmptiesTheEditedTargetOnly)
{
    TUpdateDoc env;
    CMangaLayer layer;
    layer.Init(4, 512, 512, &env.m_doc);
    layer.m_image32.FillRect(0, 0, 512, 512, kUpdateRed);
    layer.UpdateAll();
    CLayerMask* mask = layer.CreateMask(true);
    ASSERT_NE(mask, nullptr);
    mask->m_image.FillRect(0, 0, 512, 512, TPixel16{65535});
    mask->UpdateReductions();
    ASSERT_TRUE(layer.IsEditingMask());

    layer.ClearLevels();
    EXPECT_EQ(layer.GetLevels32().GetLevel<CImageTile32>(1)->GetPixel(5, 5).m_v, kUpdateRed.m_v);
    EXPECT_FALSE(ThumbIsBlank(layer.m_thumb32));
    EXPECT_EQ(mask->m_levels.GetLevel<CImageTile16>(1)->GetPixel(5, 5).m_v, 0);
    EXPECT_EQ(mask->m_thumb.GetPixel(0, 0).m_v, 0);

    layer.SetEditTarget(0);
    layer.ClearLevels();
    EXPECT_EQ(layer.GetLevels32().GetLevel<CImageTile32>(1)->GetPixel(5, 5).m_v, 0u);
    EXPECT_TRUE(ThumbIsBlank(layer.m_thumb32));
}

// Levels 1..last of two pyramids of one format hold the same pixels.
template <class TLevel>
bool SameLevels(const TTilePyramid& a, const TTilePyramid& b, int32_t last = TTilePyramid::kLevelCount - 1)
{
    for (int32_t k = 1; k <= last; ++k) {
        const TLevel* left = a.GetLevel<TLevel>(k);
        const TLevel* right = b.GetLevel<TLevel>(k);
        if (left == nullptr || right == nullptr || !SameTilePixels(*left, *right))
            return false;
    }
    return true;
}

// The kind's bitmap of a layer painted with a value that is not zero.
void PaintKindRect(CMangaLayer& layer, const TRect& r, uint32_t seed)
{
    switch (layer.GetKind()) {
    case 1:
        layer.m_image1.FillRect(r.x, r.y, r.w, r.h, TPixel1{1});
        break;
    case 2:
        layer.m_image8.FillRect(r.x, r.y, r.w, r.h, TPixel8{static_cast<uint8_t>(40 + seed * 37)});
        break;
    case 3:
        layer.m_image16.FillRect(r.x, r.y, r.w, r.h, TPixel16{static_cast<uint16_t>(900 + seed * 4111)});
        break;
    case 5:
        layer.m_image64.FillRect(r.x, r.y, r.w, r.h,
                                 TPixel64{static_cast<uint16_t>(seed * 3001), 0x1234, 0x5678, 0x7FFF});
        break;
    default:
        layer.m_image32.FillRect(r.x, r.y, r.w, r.h, TPixel32{0x80000000u + seed * 0x1020304u});
        break;
    }
}

bool SameKindLevels(const CMangaLayer& a, const CMangaLayer& b)
{
    switch (a.GetKind()) {
    case 1:
        return SameLevels<CImageTile8>(a.GetLevels1(), b.GetLevels1());
    case 2:
        return SameLevels<CImageTile8>(a.GetLevels8(), b.GetLevels8());
    case 3:
        return SameLevels<CImageTile16>(a.GetLevels16(), b.GetLevels16());
    case 5:
        return SameLevels<CImageTile64>(a.GetLevels64(), b.GetLevels64());
    default:
        return SameLevels<CImageTile32>(a.GetLevels32(), b.GetLevels32());
    }
}

// The same for levels 1..through, read as a reader of one level reads them.
bool SameKindLevelsThrough(CMangaLayer& a, CMangaLayer& b, int32_t through)
{
    switch (a.GetKind()) {
    case 1:
        return SameLevels<CImageTile8>(a.GetLevels1(through), b.GetLevels1(through), through);
    case 2:
        return SameLevels<CImageTile8>(a.GetLevels8(through), b.GetLevels8(through), through);
    case 3:
        return SameLevels<CImageTile16>(a.GetLevels16(through), b.GetLevels16(through), through);
    case 5:
        return SameLevels<CImageTile64>(a.GetLevels64(through), b.GetLevels64(through), through);
    default:
        return SameLevels<CImageTile32>(a.GetLevels32(through), b.GetLevels32(through), through);
    }
}

// A reader of one level (a zoomed-out view) brings levels 1..that level up
// to date as the immediate updates leave them and leaves the levels above
// waiting, with moves between readers of lower and higher levels; the first
// reader of every level then finds all of them as the immediate updates
// leave them, for every kind with levels.
TEST(LayerUpdate, AReaderOfOneLevelLeavesTheLevelsAboveWaiting)
{
    const int32_t last = TTilePyramid::kLevelCount - 1;
    const struct {
        TRect move;
        int32_t level;
    } steps[] = {{TRect(10, 10, 12, 12), 1},  {TRect(120, 250, 30, 20), 3}, {TRect(127, 127, 3, 3), 1},
                 {TRect(400, 30, 200, 260), 2}, {TRect(690, 490, 40, 40), 1}, {TRect(12, 12, 40, 8), 1}};
    for (int32_t kind : {1, 2, 3, 4, 5, 9}) {
        TUpdateDoc env;
        CMangaLayer now;
        CMangaLayer later;
        now.Init(kind, 701, 499, &env.m_doc);
        later.Init(kind, 701, 499, &env.m_doc);
        uint32_t seed = 0;
        for (const auto& step : steps) {
            PaintKindRect(now, step.move, seed);
            PaintKindRect(later, step.move, seed++);
            now.UpdateCacheRect(step.move, false);
            later.UpdateCacheRectDeferred(step.move, false);
            later.FlushStaleLevelsThrough(step.level);
            EXPECT_FALSE(later.HasStaleLevels(step.level)) << kind << " " << step.level;
            EXPECT_TRUE(later.HasStaleLevels(last)) << kind << " " << step.level;
            EXPECT_TRUE(SameKindLevelsThrough(now, later, step.level)) << kind << " " << step.level;
        }
        EXPECT_TRUE(SameKindLevels(now, later)) << kind;
        EXPECT_FALSE(later.HasStaleLevels(last)) << kind;
    }
}

// A stroke's moves left the levels stale: the first reader finds them as
// the immediate updates leave them, for every kind with levels (8-bit with
// and without a halftone), with moves over one cell, across cells, over the
// same cell again, past the edge and a whole tile of one value.
TEST(LayerUpdate, DeferredLevelsEqualTheImmediateOnes)
{
    const TRect moves[] = {TRect(10, 10, 12, 12),  TRect(120, 250, 30, 20), TRect(127, 127, 3, 3),
                           TRect(12, 12, 40, 8),   TRect(690, 490, 40, 40), TRect(256, 128, 128, 128),
                           TRect(-20, 300, 50, 9), TRect(400, 30, 200, 260)};
    const struct {
        int32_t kind;
        int32_t halftone;
    } cases[] = {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 0}, {9, 0}};
    for (const auto& c : cases) {
        const int32_t kind = c.kind;
        TUpdateDoc env;
        CMangaLayer now;
        CMangaLayer later;
        for (CMangaLayer* l : {&now, &later}) {
            l->Init(kind, 701, 499, &env.m_doc);
            if (c.halftone != 0)
                l->SetHalftone(c.halftone, 20, true);
        }
        uint32_t seed = 0;
        TRect moved;
        for (const TRect& r : moves) {
            PaintKindRect(now, r, seed);
            PaintKindRect(later, r, seed++);
            now.UpdateCacheRect(r, false);
            later.UpdateCacheRectDeferred(r, false);
            EXPECT_EQ(later.GetCachedBounds(), now.GetCachedBounds()) << kind;
            EXPECT_EQ(later.GetDraftRect(), now.GetDraftRect()) << kind;
            moved.Include(GetIntersectRect(r, TRect(later.GetWidth(), later.GetHeight())));
        }
        // Every move waits, not only the last.
        EXPECT_EQ(later.GetStaleLevels().GetBounds(), moved) << kind;
        EXPECT_TRUE(SameKindLevels(now, later)) << kind;
        EXPECT_TRUE(later.GetStaleLevels().IsEmpty()) << kind;
    }
}

// The rectangle painted red into both layers; layer's levels over it left
// waiting, twin's updated at once.
void PaintWaitingAndNow(CMangaLayer& layer, CMangaLayer& twin, const TRect& r, bool withThumbs)
{
    for (CMangaLayer* l : {&layer, &twin})
        l->m_image32.FillRect(r.x, r.y, r.w, r.h, kUpdateRed);
    layer.UpdateCacheRectDeferred(r, withThumbs);
    twin.UpdateCacheRect(r, withThumbs);
}

// Only readers above level 0 bring the levels up to date: the bitmap itself,
// the draft rectangle and the pixels stay readable while they wait; the
// thumbnails read a level and so see the new pixels; an immediate update
// takes the waiting cells along.
TEST(LayerUpdate, DeferredLevelsWaitForAReaderOfThem)
{
    TUpdateDoc env;
    CMangaLayer layer;
    CMangaLayer twin;
    layer.Init(4, 512, 512, &env.m_doc);
    twin.Init(4, 512, 512, &env.m_doc);
    PaintWaitingAndNow(layer, twin, TRect(300, 20, 50, 40), false);
    EXPECT_EQ(layer.GetRenderImage32(0), &layer.m_image32);
    EXPECT_EQ(layer.GetDraftRect(), TRect(256, 0, 128, 128));
    EXPECT_FALSE(layer.GetStaleLevels().IsEmpty());
    ASSERT_NE(layer.GetRenderImage32(2), nullptr);
    EXPECT_TRUE(layer.GetStaleLevels().IsEmpty());
    EXPECT_EQ(layer.GetRenderImage32(2)->GetPixel(80, 10).m_v, kUpdateRed.m_v);

    PaintWaitingAndNow(layer, twin, TRect(10, 400, 30, 30), true);
    EXPECT_TRUE(layer.GetStaleLevels().IsEmpty());
    EXPECT_TRUE(layer.m_thumb32.Equals(twin.m_thumb32));

    PaintWaitingAndNow(layer, twin, TRect(200, 200, 5, 5), false);
    layer.UpdateCacheRect(TRect(0, 0, 1, 1), false);
    EXPECT_TRUE(layer.GetStaleLevels().IsEmpty());
    EXPECT_TRUE(SameKindLevels(layer, twin));
}

// Layers without levels of their kind's bitmap update at once; a bitmap
// grown while levels wait takes levels of its new size.
TEST(LayerUpdate, DeferredLevelsOfOtherKindsAndAGrownBitmap)
{
    TUpdateDoc env;
    CMangaLayer text;
    text.Init(8, 512, 512, &env.m_doc);
    text.UpdateCacheRectDeferred(TRect(0, 0, 64, 64), false);
    EXPECT_TRUE(text.GetStaleLevels().IsEmpty());

    CMangaLayer layer;
    CMangaLayer twin;
    layer.Init(4, 300, 200, &env.m_doc);
    twin.Init(4, 300, 200, &env.m_doc);
    PaintWaitingAndNow(layer, twin, TRect(250, 150, 50, 50), false);
    ASSERT_TRUE(layer.ExpandCanvas(0, 300, 0, 200));
    ASSERT_TRUE(twin.ExpandCanvas(0, 300, 0, 200));
    EXPECT_TRUE(layer.GetStaleLevels().IsEmpty());
    EXPECT_EQ(layer.GetLevels32().GetLevel<CImageTile32>(1)->m_width, 250);
    EXPECT_TRUE(SameKindLevels(layer, twin));
}

} // namespace
} // namespace vask
