/*
 * Builds small layered documents in memory, renders them through the compositor's entry points and
 * compares single pixels with known colours. The braces of a stack give a layer's id, its parent
 * folder's id (-1 for none) and its kind, while GetLayer takes the position counted from the
 * bottom. Expected values turn on the 128-row bands and 128-pixel tiles the rendering works in, so
 * many test pixels sit beside those edges. Some drivers resize their target or must leave layer
 * settings as they found them, which the tests check after the call.
 */
#include "_manga/document/compositor_drivers.h"

#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const uint32_t kInkRed = 0xFFFF0000u;
const uint32_t kInkGreen = 0xFF00FF00u;

TEST(CompositorDrivers, TiledBandsCoverTheWholeTarget)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 140, 300, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 140, 300, kInkRed);
    CImageTile32 target(140, 300);
    TRenderParam param;
    doc.GetCompositor()->RenderTile32(target, &param);
    // The rows straddle the band edges at 128 and 256, and 299 ends the last band, which has only
    // 300 - 256 = 44 rows. Column 139 lies in the second tile column, of which the target uses 12
    // pixels.
    for (int32_t y : {0, 127, 128, 255, 256, 299})
        EXPECT_EQ(target.GetPixel(139, y).m_v, kInkRed) << y;
}

TEST(CompositorDrivers, RangeRendersOnlyTheBandsItMeets)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 400, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 128, 400, kInkRed);
    CImageTile32 target(128, 400);
    TRenderParam param;
    // Rows 130 to 139 lie in band 1 alone, and a band is rendered whole: rows 128 to 255 are
    // filled although ten were asked for, while 127 and 256 keep the 0 of a fresh target.
    EXPECT_EQ(doc.GetCompositor()->RenderTile32Range(target, &param, 130, 10, nullptr), 1);
    EXPECT_EQ(target.GetPixel(5, 127).m_v, 0u);
    EXPECT_EQ(target.GetPixel(5, 128).m_v, kInkRed);
    EXPECT_EQ(target.GetPixel(5, 255).m_v, kInkRed);
    EXPECT_EQ(target.GetPixel(5, 256).m_v, 0u);
}

TEST(CompositorDrivers, Tile128RendersOnlyA128By128Image)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 256, 256, {{1, -1, 4}});
    // Document pixel (128, 128) is the first pixel of tile (1, 1), so it must come out at (0, 0)
    // of the tile image.
    FillLayerRect32(*doc.GetLayer(0), 128, 128, 1, 1, kInkRed);
    TRenderParam param;
    // One row short of a tile: the call must leave the image alone, which the unusual fill colour
    // makes visible.
    CImage32 wrong(128, 127);
    wrong.Fill(TPixel32{0x01020304u});
    doc.GetCompositor()->RenderTile128(wrong, &param, 1, 1);
    EXPECT_TRUE(wrong.IsFilledWith(TPixel32{0x01020304u}));
    CImage32 tile(128, 128);
    doc.GetCompositor()->RenderTile128(tile, &param, 1, 1);
    EXPECT_EQ(tile.GetPixel(0, 0).m_v, kInkRed);
    EXPECT_EQ(tile.GetPixel(1, 0).m_v, 0xFFFFFFFFu);
}

TEST(CompositorDrivers, GreyLayerAloneIsBlackWithItsCoverage)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, -1, 2}});
    CMangaLayer& grey = *doc.GetLayer(0);
    grey.SetColor(0xFF2040FFu);
    grey.SetOfs(10, 20);
    // The offset moves layer pixel (1, 2) to (11, 22). Its value 200 = 0xC8 becomes the alpha, and
    // the colour is black although the layer's own is 0xFF2040FF.
    grey.m_image8.SetPixel(1, 2, TPixel8{200});
    CImageTile32 target(1, 1);
    doc.GetCompositor()->RenderLayer32(target, &grey);
    EXPECT_EQ(target.m_width, 128);
    EXPECT_EQ(target.GetPixel(11, 22).m_v, 0xC8000000u);
    EXPECT_EQ(target.GetPixel(1, 2).m_v, 0u);
}

TEST(CompositorDrivers, MatchMapWithToleranceOneIsExact)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 200, 130, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 200, 130, kInkRed);
    // One step of red away from the probe colour, enough to count as different here. The pixel
    // sits in the second tile column and in the last band, which has just two rows.
    doc.GetLayer(0)->m_image32.SetPixel(150, 129, TPixel32{0xFFFE0000u});
    TRenderParam param;
    CImageTile8 serial(200, 130);
    doc.GetCompositor()->RenderMatchMap(serial, nullptr, &param, kInkRed);
    EXPECT_EQ(serial.GetPixel(0, 0).m_v, 0);
    EXPECT_EQ(serial.GetPixel(150, 129).m_v, 255);
    CImageTile8 parallel(200, 130);
    RenderMatchMapParallel(&parallel, doc, param, kInkRed, nullptr, nullptr);
    for (int32_t y = 0; y < 130; ++y)
        for (int32_t x = 0; x < 200; ++x)
            ASSERT_EQ(parallel.GetPixel(x, y).m_v, serial.GetPixel(x, y).m_v) << x << "," << y;
}

TEST(CompositorDrivers, FolderForTransformIsFullyOpaqueAndRestoresItsOpacity)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, 9, 4}, {9, -1, 6}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 4, 4, kInkRed);
    // The folder has id 9 but position 1. Opacity 50, and clipping with no base below, would each
    // keep the red from coming out in full, so an exact red shows that both were set aside for the
    // render.
    doc.GetLayer(1)->SetMode(1);
    doc.GetLayer(1)->SetAlpha(50);
    doc.GetLayer(1)->SetClipping(true);
    CImageTile32 target(1, 1);
    RenderFolderForTransform(1, target, doc, nullptr);
    EXPECT_EQ(target.GetPixel(0, 0).m_v, kInkRed);
    EXPECT_EQ(target.GetPixel(5, 5).m_v, 0u);
    EXPECT_EQ(doc.GetLayer(1)->GetAlpha(), 50);
    EXPECT_TRUE(doc.GetLayer(1)->IsClipping());
}

// Frames 1 (red at (0, 0)) and 2 (green at (1, 0)); frame 0 is layer 0.
class AnimationFrames : public ::testing::Test {
protected:
    AnimationFrames() : m_doc(nullptr, nullptr, nullptr, nullptr)
    {
        BuildSizedDoc(m_doc, 128, 128, {{1, -1, 4}, {2, -1, 4}});
        FillLayerRect32(*m_doc.GetLayer(0), 0, 0, 1, 1, kInkRed);
        FillLayerRect32(*m_doc.GetLayer(1), 1, 0, 1, 1, kInkGreen);
    }
    CMangaDoc m_doc;
    CImageTile32 m_target{1, 1};
};

TEST_F(AnimationFrames, HiddenFrameIsFullyTransparent)
{
    // With the base layer switched on, its red would show at (0, 0) if the hidden frame did not
    // empty the whole result.
    m_doc.GetAnime()->SetBaseLayer(true);
    m_doc.GetLayer(1)->SetVisible(false);
    RenderAnimationFrame(m_target, m_doc, {0, 1}, 1, 0);
    EXPECT_EQ(m_target.m_width, 128);
    EXPECT_FALSE(m_target.HasContent());
}

TEST_F(AnimationFrames, BaseLayerOnlyWithTheSetting)
{
    m_doc.GetAnime()->SetBaseLayer(false);
    RenderAnimationFrame(m_target, m_doc, {0, 1}, 1, 0);
    EXPECT_EQ(m_target.GetPixel(0, 0).m_v, 0u);
    EXPECT_EQ(m_target.GetPixel(1, 0).m_v, kInkGreen);

    // The same target is used again, so the red at (0, 0) comes from the changed setting alone.
    m_doc.GetAnime()->SetBaseLayer(true);
    RenderAnimationFrame(m_target, m_doc, {0, 1}, 1, 0);
    EXPECT_EQ(m_target.GetPixel(0, 0).m_v, kInkRed);
    EXPECT_EQ(m_target.GetPixel(1, 0).m_v, kInkGreen);
}

TEST(CompositorDrivers, SubsetRestoresVisibility)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, -1, 4}, {2, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 1, 1, kInkRed);
    FillLayerRect32(*doc.GetLayer(1), 1, 0, 1, 1, kInkGreen);
    doc.GetLayer(1)->SetVisible(false);
    CImageTile32 target(128, 128);
    TRenderParam param;
    // The subset reverses both flags: visible layer 0 is left out, giving the white background at
    // (0, 0), and hidden layer 1 is drawn. Afterwards each flag must be back at its old value.
    doc.GetCompositor()->RenderLayerSubset(target, {1}, &param);
    EXPECT_EQ(target.GetPixel(0, 0).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(target.GetPixel(1, 0).m_v, kInkGreen);
    EXPECT_TRUE(doc.GetLayer(0)->IsVisible());
    EXPECT_FALSE(doc.GetLayer(1)->IsVisible());
}

} // namespace
} // namespace vask
