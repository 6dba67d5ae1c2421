/*
 * Covers what a layer derives from its bitmap: the ten reduced levels, the bounds, the content
 * tests, the histogram and the memory figures. The layer's kind decides which bitmap and which set
 * of levels are used. Painting straight into a bitmap updates none of this, so the cases call
 * UpdateAll or UpdateCache before they read levels or the histogram. Some answers work in whole
 * 128 x 128 tiles and others in single pixels, and the expected rectangles show which. Layers of
 * kinds 6 and 7 take their size from the document instead.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/reduction_levels.h"
#include "tests/support/rect_print.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace vask {
namespace {

const TPixel32 kOpaqueRed{0xFFFF0000u};

uint64_t Total(const std::vector<int32_t>& bins)
{
    // The sum has the type of its start value, so this adds up in 64 bits.
    return std::accumulate(bins.begin(), bins.end(), uint64_t(0));
}

TEST(LayerCache, LevelSizesFollowLevelZero)
{
    struct TCase {
        int32_t side;
        std::vector<int32_t> levels;
    };
    // The sizes fit side >> n, with odd results raised by one and 0 raised to 1. For 1000, level 3
    // is 125, so 126, and level 4 is 62. Halving level 3 again would give 63 and then 64, so each
    // level must be worked out from level 0.
    const TCase cases[] = {{1000, {500, 250, 126, 62, 32, 16, 8, 4, 2, 1}},
                           {1001, {500, 250, 126, 62, 32, 16, 8, 4, 2, 1}},
                           {6, {4, 2, 1, 1, 1, 1, 1, 1, 1, 1}},
                           {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}};
    for (const TCase& c : cases) {
        CMangaLayer layer;
        layer.Init(4, c.side, c.side, nullptr);
        for (int32_t n = 1; n <= 10; ++n) {
            EXPECT_EQ(c.levels[n - 1], layer.GetRenderImage32(n)->m_width) << c.side << " " << n;
            // Levels of a 1-bit bitmap are 8-bit images, because a reduced pixel holds a coverage.
            // They get their size in Init even for a layer of another kind.
            EXPECT_EQ(c.levels[n - 1], layer.GetLevels1().GetLevel<CImageTile8>(n)->m_height) << c.side << " " << n;
        }
    }
}

TEST(LayerCache, UpdateAllRebuildsTheKindsLevelsAndFreesUniformTiles)
{
    CMangaLayer layer;
    layer.Init(4, 600, 300, nullptr);
    layer.m_image32.FillRect(0, 0, 256, 256, kOpaqueRed);
    layer.m_image32.SetPixel(300, 200, TPixel32{0xFF00FF00u});
    EXPECT_TRUE(layer.UpdateAll());
    const CImageTile32& level1 = *layer.GetRenderImage32(1);
    EXPECT_EQ(kOpaqueRed.m_v, level1.GetPixel(100, 10).m_v);
    // One opaque pixel of four gives alpha 255 / 4 = 63 = 0x3F. The green stays at full strength,
    // as transparent neighbours do not darken it.
    EXPECT_EQ(0x3F00FF00u, level1.GetPixel(150, 100).m_v);
    EXPECT_EQ(1, CountPresentTiles(level1)); // the red square became a tile value
    // The red square covers tiles 0..1 each way and the green dot lies in tile (2, 1), so the
    // bounds are 3 x 2 whole tiles, past the layer's height of 300 not at all and short of its
    // width.
    EXPECT_EQ(TRect(0, 0, 384, 256), layer.m_tileBounds);
    for (int32_t kind : {1, 2, 3, 5}) {
        CMangaLayer other;
        other.Init(kind, 256, 256, nullptr);
        other.m_image1.SetPixel(0, 0, TPixel1{1});
        other.m_image1.SetPixel(1, 1, TPixel1{1});
        other.m_image8.SetPixel(0, 0, TPixel8{200});
        other.m_image16.SetPixel(0, 0, TPixel16{4000});
        other.m_image64.FillRect(0, 0, 2, 2, TPixel64{0, 0, 0, 0xFFFF});
        other.UpdateCache(false);
        // Means of a 2 x 2 block: two set bits of four give 127.5, rounded to 128; 200 / 4 = 50;
        // 4000 / 4 = 1000; four full alphas stay 0xFFFF.
        const int32_t expected = kind == 1 ? 128 : kind == 2 ? 50 : kind == 3 ? 1000 : 0xFFFF;
        const int32_t got = kind == 1   ? other.GetLevels1().GetLevel<CImageTile8>(1)->GetPixel(0, 0).m_v
                            : kind == 2 ? other.GetLevels8().GetLevel<CImageTile8>(1)->GetPixel(0, 0).m_v
                            : kind == 3 ? other.GetLevels16().GetLevel<CImageTile16>(1)->GetPixel(0, 0).m_v
                                        : other.GetRenderImage64(1)->GetPixel(0, 0).m_a;
        EXPECT_EQ(expected, got) << kind;
    }
}

TEST(LayerCache, VectorLayersRenderAfreshOtherKindsKeepTheirImage)
{
    // The document is given a pointer to the settings, so they are declared first and destroyed
    // last.
    CMangaSettings settings;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    doc.SetSizeValues(300, 200);
    CMangaLayer vector;
    vector.Init(7, 10, 10, &doc);
    vector.m_image32.SetPixel(5, 5, kOpaqueRed);
    vector.GetRenderImage32(1)->SetPixel(2, 2, kOpaqueRed);
    vector.UpdateAll();
    // The image of kind 7 is redrawn from its objects; with none there, pixels painted by hand
    // vanish from the image and from its levels.
    EXPECT_FALSE(vector.m_image32.HasContent());
    EXPECT_FALSE(vector.GetRenderImage32(1)->HasContent());
    EXPECT_EQ(TRect(0, 0, 300, 200), vector.m_tileBounds);
    CMangaLayer folder;
    folder.Init(6, 10, 10, &doc);
    folder.m_image32.SetPixel(5, 5, kOpaqueRed);
    folder.UpdateAll();
    EXPECT_EQ(kOpaqueRed.m_v, folder.m_image32.GetPixel(5, 5).m_v);
    // Kind 6 keeps its image, but no levels are built from it.
    EXPECT_FALSE(folder.GetRenderImage32(1)->HasContent());
}

TEST(LayerCache, RenderImageIsTheEffectsWhileThereIsOne)
{
    CMangaLayer layer;
    layer.Init(4, 300, 300, nullptr);
    EXPECT_EQ(&layer.m_image32, layer.GetRenderImage32(0));
    EXPECT_EQ(layer.GetLevels32().GetLevel<CImageTile32>(10), layer.GetRenderImage32(10));
    // Valid levels are 0 to 10; a number on either side gives null, so callers with a computed
    // level have to check.
    EXPECT_EQ(nullptr, layer.GetRenderImage32(11));
    EXPECT_EQ(nullptr, layer.GetRenderImage32(-1));
    EXPECT_EQ(nullptr, layer.GetRenderImage64(11));
    layer.GetEffect().SetEffect(1);
    // Once an effect is set, level 0 and the reduced levels both come from the effect's own
    // images, in 32 and 64 bits alike.
    EXPECT_EQ(&layer.GetEffect().m_render32, layer.GetRenderImage32(0));
    EXPECT_EQ(layer.GetEffect().m_renderLevels32.GetLevel<CImageTile32>(3), layer.GetRenderImage32(3));
    EXPECT_EQ(&layer.GetEffect().m_render64, layer.GetRenderImage64(0));
}

TEST(LayerCache, BoundsOfADotInTwoGrains)
{
    CMangaLayer layer;
    layer.Init(4, 300, 300, nullptr);
    layer.m_image32.SetPixel(130, 5, kOpaqueRed);
    EXPECT_EQ(TRect(128, 0, 128, 128), layer.GetDraftRect());
    EXPECT_EQ(TRect(130, 5, 1, 1), layer.GetDetailRect());
    // Asking for the draft and detail rectangles must not have filled the cached bounds.
    EXPECT_TRUE(layer.GetCachedBounds().IsEmpty());
    EXPECT_EQ(TRect(130, 5, 1, 1), layer.GetBounds());
    layer.SetOfs(-128, 0);
    EXPECT_EQ(TRect(0, 0, 128, 128), layer.GetDraftRectInDoc());
    EXPECT_EQ(TRect(2, 5, 1, 1), layer.GetDetailRectInDoc());
    layer.m_image32.SetPixel(299, 299, kOpaqueRed);
    // Tiles (1, 0) to (2, 2) would end at 384, so the rectangle is cut to 300 - 128 = 172 wide and
    // 300 high.
    EXPECT_EQ(TRect(128, 0, 172, 300), layer.GetDraftRect()); // clipped to the layer
}

TEST(LayerCache, BoundsOfLayersWithoutABitmap)
{
    CMangaSettings settings;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    doc.SetSizeValues(400, 200);
    CMangaLayer text;
    text.Init(8, 50, 20, &doc);
    text.GetText().SetOfs(30, 40);
    text.SetOfs(-128, 0);
    // Position comes from the text's own offset and size from the layer; the layer offset of -128
    // plays no part.
    EXPECT_EQ(TRect(30, 40, 50, 20), text.GetDraftRectInDoc());
    EXPECT_EQ(TRect(30, 40, 50, 20), text.GetBounds());
    CMangaLayer folder;
    folder.Init(6, 10, 10, &doc);
    EXPECT_EQ(TRect(0, 0, 400, 200), folder.GetDetailRect());
    EXPECT_EQ(TRect(0, 0, 400, 200), folder.GetDraftRect());
    EXPECT_TRUE(folder.GetBounds().IsEmpty());
    CMangaLayer vector;
    vector.Init(7, 10, 10, &doc);
    EXPECT_TRUE(vector.GetBounds().IsEmpty());
}

TEST(LayerCache, ContentTests)
{
    CMangaLayer layer;
    layer.Init(2, 500, 300, nullptr);
    EXPECT_FALSE(layer.HasPixels());
    EXPECT_FALSE(layer.HasMovableContent());
    layer.m_image8.SetPixel(260, 10, TPixel8{1});
    EXPECT_TRUE(layer.HasPixels());
    // The answer is per tile: this rectangle touches only the last pixel of tile (2, 0), far from
    // the dot at (260, 10), and still counts.
    EXPECT_TRUE(layer.HasPixelsIn(TRect(383, 127, 5, 5)));
    EXPECT_FALSE(layer.HasPixelsIn(TRect(0, 0, 256, 300)));
    EXPECT_FALSE(layer.HasPixelsIn(TRect(260, 128, 10, 100)));
    CMangaLayer colour;
    colour.Init(4, 300, 300, nullptr);
    colour.m_image32.Fill(TPixel32{0});
    // The value 1 has zero alpha, yet a tile value that is not zero counts as content.
    colour.m_image32.FillTile(2, 0, TPixel32{1});
    EXPECT_FALSE(colour.HasPixelsIn(TRect(0, 0, 256, 300)));
    EXPECT_TRUE(colour.HasPixelsIn(TRect(350, 100, 5, 5))); // beyond the layer, inside the square
    EXPECT_TRUE(layer.HasMovableContent());
    layer.SetLocked(true);
    EXPECT_FALSE(layer.HasMovableContent());
    struct TCase {
        int32_t kind;
        bool movable;
    };
    // Kind 3 is movable even while empty, whereas the kind 2 layer above needed a pixel first.
    for (const TCase& c : {TCase{3, true}, TCase{6, true}, TCase{8, true}, TCase{7, false}, TCase{10, false}}) {
        CMangaLayer other;
        other.Init(c.kind, 10, 10, nullptr);
        EXPECT_EQ(c.movable, other.HasMovableContent()) << c.kind;
        EXPECT_FALSE(other.HasEditablePathObject());
        EXPECT_FALSE(other.HasPixelsIn(TRect(0, 0, 10, 10)));
    }
}

TEST(LayerCache, FullSizeBytesCountEveryTileOfTheKindsBitmap)
{
    struct TCase {
        int32_t kind;
        int64_t bytes;
    };
    // A 300 x 300 layer takes 3 x 3 tiles of 16384 pixels, so one bit per pixel is 2048 bytes a
    // tile and 32 bits are 65536. Nothing is painted: the figure is for a full bitmap, not for
    // memory in use.
    const TCase cases[] = {{1, 9 * 2048},  {2, 9 * 16384}, {3, 9 * 32768}, {4, 589824},
                           {5, 9 * 131072}, {6, 0},         {8, 0},         {9, 589824}};
    for (const TCase& c : cases) {
        CMangaLayer layer;
        layer.Init(c.kind, 300, 300, nullptr);
        EXPECT_EQ(c.bytes, layer.GetFullSizeBytes()) << c.kind;
    }
}

TEST(LayerCache, HistogramReadsTheLevelWhoseNextLevelFits)
{
    CMangaLayer grey;
    grey.Init(2, 100, 100, nullptr);
    grey.SetModified();
    grey.UpdateAll();
    grey.UpdateHistogram();
    EXPECT_FALSE(grey.IsHistogramStale());
    EXPECT_EQ(10000, grey.m_histogram[0][0]);
    struct TCase {
        int32_t width;
        int32_t height;
        uint64_t pixels; // of the level counted
    };
    // For 3000 x 2000, level 1 is counted because level 2, 750 x 500, is small enough; for 1000 x
    // 1000 level 1 already is, so level 0 is counted.
    for (const TCase& c : {TCase{3000, 2000, 1500 * 1000}, TCase{1000, 1000, 1000 * 1000}}) {
        CMangaLayer layer;
        layer.Init(4, c.width, c.height, nullptr);
        layer.m_image32.Fill(TPixel32{0xFF102030u});
        layer.UpdateAll();
        layer.UpdateHistogram();
        EXPECT_EQ(c.pixels, Total(layer.m_histogram[1])) << c.width;
        EXPECT_EQ(c.pixels, static_cast<uint64_t>(layer.m_histogram[1][0x10]));
        EXPECT_EQ(c.pixels, static_cast<uint64_t>(layer.m_histogram[3][0x30]));
        // Histogram 0 collects red, green and blue together, so each pixel adds three entries.
        EXPECT_EQ(3 * c.pixels, Total(layer.m_histogram[0]));
    }
    CMangaLayer clear;
    clear.Init(4, 300, 300, nullptr);
    // White with zero alpha: fully transparent pixels are left out of the counts.
    clear.m_image32.Fill(TPixel32{0x00FFFFFFu});
    clear.UpdateAll();
    clear.UpdateHistogram();
    for (const std::vector<int32_t>& bins : clear.m_histogram)
        EXPECT_EQ(0u, Total(bins));
    CMangaLayer deep;
    deep.Init(5, 10, 10, nullptr);
    deep.m_image64.SetPixel(1, 1, TPixel64{0, 0, 0xFF00, 1});
    deep.UpdateAll();
    deep.UpdateHistogram();
    // 16-bit channels are binned by their high byte, 0xFF00 giving 255, and an alpha of 1 is
    // enough to be counted.
    EXPECT_EQ(1, deep.m_histogram[1][255]);
}

TEST(LayerCache, ClearingAndReleasingBitmaps)
{
    CMangaLayer layer;
    layer.Init(4, 256, 256, nullptr);
    layer.m_image1.SetPixel(0, 0, TPixel1{1});
    layer.m_image8.SetPixel(0, 0, TPixel8{1});
    layer.m_image16.SetPixel(0, 0, TPixel16{1});
    layer.m_image32.SetPixel(0, 0, kOpaqueRed);
    layer.m_image64.SetPixel(0, 0, TPixel64{1, 1, 1, 1});
    layer.GetLevels64().GetLevel<CImageTile64>(1)->SetPixel(0, 0, TPixel64{1, 1, 1, 1});
    // The layer is of kind 4, so clearing kind 3 leaves the 16-bit pixel in place.
    layer.ClearBitmap(3);
    EXPECT_EQ(1, layer.m_image16.GetPixel(0, 0).m_v);
    layer.ReleaseOtherBitmaps();
    EXPECT_EQ(0, layer.m_image1.GetPixel(0, 0).m_v);
    EXPECT_EQ(0, layer.m_image8.GetPixel(0, 0).m_v);
    EXPECT_EQ(0, layer.m_image64.GetPixel(0, 0).m_a);
    EXPECT_EQ(0, GetLevelsMemory<CImageTile64>(layer.GetLevels64()));
    // The 16-bit bitmap survives along with the layer's own 32-bit one; the 1, 8 and 64-bit
    // bitmaps and the 64-bit levels are emptied.
    EXPECT_EQ(1, layer.m_image16.GetPixel(0, 0).m_v);
    EXPECT_EQ(kOpaqueRed.m_v, layer.m_image32.GetPixel(0, 0).m_v);
    layer.ClearBitmap(4);
    EXPECT_FALSE(layer.HasPixels());
    for (int32_t kind : {3, 6, 10}) {
        CMangaLayer other;
        other.Init(kind, 10, 10, nullptr);
        other.m_image32.SetPixel(0, 0, kOpaqueRed);
        other.ReleaseOtherBitmaps();
        EXPECT_EQ(kOpaqueRed.m_v, other.m_image32.GetPixel(0, 0).m_v) << kind;
    }
}

TEST(LayerCache, OptimizeAndRebuildFromAnotherImage)
{
    CMangaLayer layer;
    layer.Init(4, 256, 256, nullptr);
    layer.m_image32.FillRect(0, 0, 128, 128, kOpaqueRed);
    ASSERT_EQ(1, CountPresentTiles(layer.m_image32));
    layer.Optimize();
    EXPECT_EQ(0, CountPresentTiles(layer.m_image32));
    EXPECT_EQ(kOpaqueRed.m_v, layer.m_image32.GetPixel(5, 5).m_v);
    CImageTile32 other(256, 256);
    other.Fill(TPixel32{0xFF0000FFu});
    layer.RebuildLevelsFrom32(other);
    // Only the reduced levels are taken from the other image; level 0 is still the layer's own
    // bitmap.
    EXPECT_EQ(&layer.m_image32, layer.GetRenderImage32(0));
    EXPECT_EQ(0xFF0000FFu, layer.GetRenderImage32(2)->GetPixel(3, 3).m_v);
}

} // namespace
} // namespace vask
