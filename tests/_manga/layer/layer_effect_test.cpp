/*
 * Drives CLayerEffect from its parameters to finished pixels, and tests ConvertToImage32 on its
 * own. An effect gets a size and a kind, then a render call reads a layer image and fills the
 * effect's own edge map and render image. A null rectangle renders the whole area, and the partial
 * tests render one layer both ways and demand equal pixels inside the rectangle. The closing test
 * takes the route through CMangaLayer::UpdateCache, after which the layer hands out the effect's
 * image in place of its own.
 */
#include "_manga/layer/layer_effect.h"

#include "_manga/layer/effect_image_convert.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(LayerEffect, ParametersAndCopy)
{
    CLayerEffect effect;
    EXPECT_EQ(effect.GetEffect(), 0);
    EXPECT_EQ(effect.GetEdgePx(), 3);
    EXPECT_EQ(effect.GetEdgeAlpha(), 255);
    EXPECT_FALSE(effect.GetEdgeIgnore());
    // Pairs of the width set and the width read back. The setter clamps to 1..10, so 0 and -4 give
    // 1 and 11 gives 10.
    const int32_t widths[][2] = {{0, 1}, {-4, 1}, {1, 1}, {5, 5}, {10, 10}, {11, 10}};
    for (const auto& w : widths) {
        effect.SetEdgePx(w[0]);
        EXPECT_EQ(effect.GetEdgePx(), w[1]) << w[0];
    }
    // The strength is kept as read.
    effect.SetEdgeAlpha(400);
    EXPECT_EQ(effect.GetEdgeAlpha(), 400);
    effect.SetEffect(2);
    effect.SetEdgeIgnore(true);
    EXPECT_TRUE(effect.HasEdgeEffect());
    effect.SetEffect(3);
    // Kind 3 has no edge effect even though the ignore flag is still set; the answer follows the
    // kind.
    EXPECT_FALSE(effect.HasEdgeEffect());
    CLayerEffect copy;
    copy.CopyParams(effect);
    EXPECT_EQ(copy.GetEffect(), 3);
    // The loop's last width was 11, so the copy holds the clamped 10.
    EXPECT_EQ(copy.GetEdgePx(), 10);
    EXPECT_EQ(copy.GetEdgeAlpha(), 400);
    EXPECT_TRUE(copy.GetEdgeIgnore());
}

// A 300 x 260 layer with a hard-edged block and a soft ramp, over tile seams.
void Paint(CImageTile32& image)
{
    // The block spans columns 100 to 159 and rows 90 to 159, so the tile seams at 128 cross it
    // both ways.
    image.FillRect(100, 90, 60, 70, TPixel32{0xFF3060C0u});
    // Alpha falls by 3 a column, from 255 at column 180 to 255 - 79 x 3 = 18 at column 259, which
    // lies past the seam at 256.
    for (int32_t x = 0; x < 80; ++x)
        image.FillRect(180 + x, 120, 1, 40, TPixel32{static_cast<uint32_t>(255 - x * 3) << 24 | 0xC08020u});
}

TEST(LayerEffect, WholeRenderDarkensTheRimOnly)
{
    CImageTile32 layer(300, 260);
    Paint(layer);
    CLayerEffect effect;
    effect.SetSize(300, 260);
    effect.SetEffect(2);
    effect.Render32(layer, nullptr);
    // The default width of 3 spreads 255, 255, 127 inwards from the block's left side at column
    // 100, so column 103 is the first one at 0.
    EXPECT_EQ(effect.m_edgeMap.GetPixel(100, 120).m_v, 255);
    EXPECT_EQ(effect.m_edgeMap.GetPixel(102, 120).m_v, 127);
    EXPECT_EQ(effect.m_edgeMap.GetPixel(103, 120).m_v, 0);
    // This pixel is 30 columns and 30 rows inside the block, out of the rim's reach, and keeps its
    // exact colour.
    EXPECT_EQ(effect.m_render32.GetPixel(130, 120).m_v, 0xFF3060C0u);
    EXPECT_NE(effect.m_render32.GetPixel(100, 120).m_v, 0xFF3060C0u);
    // The darkening changes the colour bytes and keeps the alpha byte.
    EXPECT_EQ(effect.m_render32.GetPixel(100, 120).m_v >> 24, 0xFFu);
    // The layer itself is unchanged, the levels follow the render.
    EXPECT_EQ(layer.GetPixel(100, 120).m_v, 0xFF3060C0u);
    EXPECT_TRUE(effect.m_renderLevels32.GetLevel<CImageTile32>(1)->HasContent());
    // Kind 0 frees every cache.
    effect.SetEffect(0);
    effect.Render32(layer, nullptr);
    EXPECT_EQ(CountPresentTiles(effect.m_edgeMap), 0);
    EXPECT_EQ(CountPresentTiles(effect.m_render32), 0);
    EXPECT_FALSE(effect.m_renderLevels32.GetLevel<CImageTile32>(1)->HasContent());
    // Freeing the cache drops the tiles but keeps the image's dimensions, so a later render needs
    // no new SetSize.
    EXPECT_EQ(effect.m_render32.m_width, 300);
}

TEST(LayerEffect, PartialRenderMatchesWholeInsideTheRectangle)
{
    CImageTile32 layer(300, 260);
    Paint(layer);
    for (int32_t kind : {1, 2, 3}) {
        CLayerEffect whole;
        CLayerEffect part;
        for (CLayerEffect* e : {&whole, &part}) {
            e->SetSize(300, 260);
            e->SetEffect(kind);
            e->SetEdgePx(4);
        }
        whole.Render32(layer, nullptr);
        // The top of the rectangle, row 100, cuts through the block's rows 90 to 159. A partial
        // render that took this cut for an edge of the layer would darken pixels that the whole
        // render leaves alone.
        const TRect r(95, 100, 120, 40);
        part.Render32(layer, &r);
        for (int32_t y = r.y; y < r.GetBottom(); ++y)
            for (int32_t x = r.x; x < r.GetRight(); ++x)
                ASSERT_EQ(part.m_render32.GetPixel(x, y).m_v, whole.m_render32.GetPixel(x, y).m_v)
                    << kind << " " << x << " " << y;
        EXPECT_EQ(part.m_render32.GetPixel(r.x - 1, r.y).m_v, 0u);
    }
}

TEST(LayerEffect, SixtyFourBitRender)
{
    CImageTile64 layer(200, 200);
    layer.FillRect(50, 50, 40, 40, TPixel64{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    CLayerEffect whole;
    CLayerEffect part;
    for (CLayerEffect* e : {&whole, &part}) {
        e->SetSize(200, 200);
        e->SetEffect(1);
    }
    whole.Render64(layer, nullptr);
    const TRect r(40, 40, 30, 30);
    part.Render64(layer, &r);
    // The left side of the white square is darkened by 25 x 256 = 6400 on the 16-bit scale, while
    // column 60, ten columns further in, stays at 65535.
    EXPECT_EQ(whole.m_render64.GetPixel(50, 60).m_r, 65535 - 6400);
    EXPECT_EQ(whole.m_render64.GetPixel(60, 60).m_r, 65535);
    for (int32_t y = r.y; y < r.GetBottom(); ++y)
        for (int32_t x = r.x; x < r.GetRight(); ++x)
            ASSERT_EQ(part.m_render64.GetPixel(x, y).m_r, whole.m_render64.GetPixel(x, y).m_r) << x << " " << y;
}

TEST(LayerEffect, GreyAndOneBitRenderInTheLayerColour)
{
    const TPixel32 colour{0xFF2040A0u};
    CImageTile8 grey(300, 200);
    grey.FillRect(100, 50, 100, 100, TPixel8{128});
    grey.SetPixel(10, 10, TPixel8{255});
    CLayerEffect whole;
    CLayerEffect part;
    for (CLayerEffect* e : {&whole, &part}) {
        e->SetSize(300, 200);
        e->SetEffect(1);
    }
    whole.Render8(grey, nullptr, colour);
    const TRect r(90, 40, 60, 60);
    part.Render8(grey, &r, colour);
    // The grey value becomes the alpha, 128 = 0x80, and the colour bytes come from the layer
    // colour.
    EXPECT_EQ(whole.m_render32.GetPixel(120, 60).m_v, 0x802040A0u);
    // A lone opaque pixel would be all rim, yet it comes out in the plain layer colour: kind 1
    // does not darken it in the 8-bit render.
    EXPECT_EQ(whole.m_render32.GetPixel(10, 10).m_v, 0xFF2040A0u);
    for (int32_t y = r.y; y < r.GetBottom(); ++y)
        for (int32_t x = r.x; x < r.GetRight(); ++x)
            ASSERT_EQ(part.m_render32.GetPixel(x, y).m_v, whole.m_render32.GetPixel(x, y).m_v) << x << " " << y;
    CImageTile1 mono(300, 200);
    mono.SetPixel(5, 6, TPixel1{1});
    whole.Render1(mono, nullptr, colour);
    // A set bit counts as alpha 255, and the clear bit beside it gives 0.
    EXPECT_EQ(whole.m_render32.GetPixel(5, 6).m_v, 0xFF2040A0u);
    EXPECT_EQ(whole.m_render32.GetPixel(6, 6).m_v, 0u);
}

TEST(EffectImageConvert, ConvertsTileByTile)
{
    CImageTile8 grey(300, 140);
    CImageTile32 dst(300, 140);
    // An empty source leaves the destination without tiles.
    dst.SetPixel(1, 1, TPixel32{0xFFFFFFFFu});
    EXPECT_TRUE(ConvertToImage32(dst, grey));
    EXPECT_EQ(CountPresentTiles(dst), 0);
    EXPECT_EQ(dst.GetPixel(1, 1).m_v, 0u);
    // A uniform tile of 128 gives 0x80000000 in the default colour.
    grey.Fill(TPixel8{0});
    // Tile (1, 0) covers columns 128 to 255 and rows 0 to 127. The checks take a pixel near its
    // left side, its last corner and the neighbouring column 127, which belongs to a tile of
    // zeros.
    grey.FillTile(1, 0, TPixel8{128});
    EXPECT_TRUE(ConvertToImage32(dst, grey));
    EXPECT_EQ(dst.GetPixel(130, 5).m_v, 0x80000000u);
    EXPECT_EQ(dst.GetPixel(255, 127).m_v, 0x80000000u);
    EXPECT_EQ(dst.GetPixel(127, 5).m_v, 0u);
    CImageTile1 mono(300, 140);
    mono.SetPixel(7, 3, TPixel1{1});
    EXPECT_TRUE(ConvertToImage32(dst, mono));
    EXPECT_EQ(dst.GetPixel(7, 3).m_v, 0xFF000000u);
    EXPECT_EQ(dst.GetPixel(8, 3).m_v, 0u);
    // The previous conversion left 0x80000000 here. The conversion replaces the old content, it
    // does not draw over it.
    EXPECT_EQ(dst.GetPixel(130, 5).m_v, 0u);
    // Mismatched sizes change nothing.
    CImageTile8 small(10, 10);
    EXPECT_FALSE(ConvertToImage32(dst, small));
    EXPECT_EQ(dst.GetPixel(7, 3).m_v, 0xFF000000u);
}

TEST(LayerEffect, LayerCacheUpdateRendersTheEffect)
{
    CMangaLayer layer;
    layer.Init(4, 200, 200, nullptr);
    layer.m_image32.FillRect(20, 20, 50, 50, TPixel32{0xFFFFFFFFu});
    layer.GetEffect().SetEffect(1);
    layer.UpdateCache(false);
    // Comparing addresses shows that the layer returns the effect's own image, not a copy and not
    // the layer's unrendered pixels.
    EXPECT_EQ(layer.GetRenderImage32(0), &layer.GetEffect().m_render32);
    EXPECT_EQ(layer.GetRenderImage32(0)->GetPixel(20, 40).m_v, 0xFFE6E6E6u);
    EXPECT_EQ(layer.GetRenderImage32(0)->GetPixel(40, 40).m_v, 0xFFFFFFFFu);
}

} // namespace
} // namespace vask
