/*
 * Checks which pyramid level a thumbnail is drawn from, what part of the layer it frames and which
 * image it lands in. The tests paint levels in different colours by hand and then call
 * UpdateThumb, which reads the levels as they are, so the resulting colour tells which level was
 * used. UpdateAll and UpdateCache rebuild levels from the bitmap and would wipe such paint, so
 * they come before it or are not called.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"

#include <gtest/gtest.h>

#include <set>

namespace vask {
namespace {

const uint32_t kRed = 0xFFFF0000u;
const uint32_t kGreen = 0xFF00FF00u;
const uint32_t kBlue = 0xFF0000FFu;

// A document with the default thumbnail size 36 and the crop setting.
struct TThumbDoc {
    // Declared before m_doc, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse.
    CMangaSettings m_settings;
    CMangaDoc m_doc{nullptr, nullptr, nullptr, &m_settings};

    explicit TThumbDoc(bool crop)
    {
        m_settings.m_layerThumbMin = crop ? 1 : 0;
        m_doc.SetSizeValues(400, 200);
    }
};

// Every pixel of the image has the value.
template <class TImage>
bool AllPixelsAre(const TImage& image, uint32_t v)
{
    // An image without pixels passes as well, so the tests check the size separately where it
    // matters.
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            if (image.GetPixel(x, y).m_v != v)
                return false;
    return true;
}

// Each level of the 32-bit pyramid filled with its own colour, level n with colours[n].
void PaintLevels(CMangaLayer& layer, uint32_t level, uint32_t colour, uint32_t others)
{
    // Level 0 is the layer's bitmap, so the loop paints over the drawing too.
    for (int32_t n = 0; n <= 10; ++n)
        layer.GetRenderImage32(n)->Fill(TPixel32{n == static_cast<int32_t>(level) ? colour : others});
}

// The longer side is fitted to 36, so 1000 x 500 gives 36 x 18. The source is the smallest level
// still at least that large: level 4 is 1000 / 16 = 62 wide, while level 5 would be 31.
TEST(LayerThumb, WideLayerGetsAFittedThumbnailFromLevelFour)
{
    TThumbDoc d(false);
    CMangaLayer layer;
    layer.Init(4, 1000, 500, &d.m_doc);
    PaintLevels(layer, 4, kRed, kBlue);
    layer.UpdateThumb();
    EXPECT_EQ(36, layer.m_thumb32.m_width);
    EXPECT_EQ(18, layer.m_thumb32.m_height);
    EXPECT_EQ(62, layer.GetRenderImage32(4)->m_width);
    EXPECT_TRUE(AllPixelsAre(layer.m_thumb32, kRed));
}

TEST(LayerThumb, SmallLayerIsEnlargedFromLevelZero)
{
    TThumbDoc d(false);
    CMangaLayer layer;
    layer.Init(4, 20, 20, &d.m_doc);
    PaintLevels(layer, 0, kGreen, kBlue);
    layer.UpdateThumb();
    EXPECT_EQ(36, layer.m_thumb32.m_width);
    EXPECT_EQ(36, layer.m_thumb32.m_height);
    EXPECT_TRUE(AllPixelsAre(layer.m_thumb32, kGreen));
}

TEST(LayerThumb, CropFramesTheDrawnTileOnLevelOne)
{
    TThumbDoc d(true);
    CMangaLayer layer;
    layer.Init(4, 3000, 3000, &d.m_doc);
    // Exactly one tile, at column and row 10 of the 128-pixel grid. On level 1 it covers 64 x 64
    // from (640, 640), enough for 36 pixels, while on level 2 it would be 32.
    layer.m_image32.FillRect(1280, 1280, 128, 128, TPixel32{kRed});
    layer.UpdateCache(false);
    CImageTile32& level1 = *layer.GetRenderImage32(1);
    EXPECT_EQ(kRed, level1.GetPixel(640, 640).m_v);
    level1.FillRect(640, 640, 64, 64, TPixel32{kGreen}); // what the thumbnail must show
    layer.GetRenderImage32(2)->Fill(TPixel32{kBlue});
    layer.UpdateThumb();
    EXPECT_EQ(36, layer.m_thumb32.m_width);
    EXPECT_EQ(36, layer.m_thumb32.m_height);
    EXPECT_TRUE(AllPixelsAre(layer.m_thumb32, kGreen));
    // Whole ignores the setting: the 3000 x 3000 frame from level 6, almost empty.
    CImage32 whole(36, 36);
    layer.RenderThumb(nullptr, &whole, nullptr, nullptr, true);
    // The drawn tile begins near 1280 * 36 / 3000 = 15 in the whole frame, so the corner stays
    // transparent.
    EXPECT_EQ(0u, whole.GetPixel(0, 0).m_v);
    EXPECT_EQ(36, layer.m_thumb32.m_width);
}

TEST(LayerThumb, EmptyLayerWithCropFallsBackToTheWholeLayerAndZero)
{
    TThumbDoc d(true);
    CMangaLayer layer;
    layer.Init(2, 200, 100, &d.m_doc);
    // A stale value that must be gone afterwards: with nothing drawn there is no tile to frame,
    // and the thumbnail is still cleared.
    layer.m_thumb8.Fill(TPixel8{77});
    layer.UpdateThumb();
    EXPECT_EQ(36, layer.m_thumb8.m_width);
    EXPECT_EQ(18, layer.m_thumb8.m_height);
    EXPECT_TRUE(AllPixelsAre(layer.m_thumb8, 0));
}

TEST(LayerThumb, OneBitLayersGiveGreyCoverage)
{
    TThumbDoc d(false);
    // Side 20 is enlarged from the 1-bit bitmap itself, and side 500 is reduced from level 3, an
    // 8-bit image 62 wide. Both must map a set bit to 255.
    for (int32_t side : {20, 500}) {
        CMangaLayer layer;
        layer.Init(1, side, side, &d.m_doc);
        layer.m_image1.Fill(TPixel1{1});
        layer.UpdateAll();
        EXPECT_EQ(36, layer.m_thumb8.m_width);
        EXPECT_TRUE(AllPixelsAre(layer.m_thumb8, 255)) << side;
    }
}

TEST(LayerThumb, OtherDepthsRenderIntoTheirOwnThumbnail)
{
    TThumbDoc d(false);
    CMangaLayer grey16;
    grey16.Init(3, 100, 100, &d.m_doc);
    grey16.m_image16.Fill(TPixel16{1234});
    grey16.UpdateAll();
    EXPECT_TRUE(AllPixelsAre(grey16.m_thumb16, 1234));
    CMangaLayer deep;
    deep.Init(5, 100, 100, &d.m_doc);
    deep.m_image64.Fill(TPixel64{1, 2, 3, 0xFFFF});
    deep.UpdateAll();
    // The third value in the braces is red, and (35, 35) is the last pixel of the 36 x 36
    // thumbnail.
    EXPECT_EQ(3, deep.m_thumb64.GetPixel(35, 35).m_r);
}

TEST(LayerThumb, LayersWithoutPixelsAndWithoutDocument)
{
    TThumbDoc d(false);
    CMangaLayer adjust;
    adjust.Init(10, 300, 300, &d.m_doc);
    EXPECT_EQ(1, adjust.m_thumb32.m_width);
    EXPECT_EQ(1, adjust.m_thumb8.m_height);
    EXPECT_EQ(1, adjust.m_thumb64.m_height);
    CMangaLayer folder;
    folder.Init(6, 300, 300, &d.m_doc);
    // A folder has no pixels to draw from, so UpdateThumb must leave this fill alone. Its 36 x 18
    // size follows the document's 400 x 200, not the 300 x 300 given to Init.
    folder.m_thumb32.Fill(TPixel32{kRed});
    folder.UpdateThumb();
    EXPECT_EQ(36, folder.m_thumb32.m_width);
    EXPECT_EQ(18, folder.m_thumb32.m_height);
    EXPECT_TRUE(AllPixelsAre(folder.m_thumb32, kRed));
    CMangaLayer loose;
    loose.Init(4, 300, 300, nullptr);
    // An unusual size and colour show that UpdateAll neither resizes nor redraws the thumbnail of
    // a layer without a document.
    loose.m_thumb32.Resize(5, 5);
    loose.m_thumb32.Fill(TPixel32{kBlue});
    loose.m_image32.Fill(TPixel32{kRed});
    loose.UpdateAll();
    EXPECT_EQ(5, loose.m_thumb32.m_width);
    EXPECT_TRUE(AllPixelsAre(loose.m_thumb32, kBlue));
}

TEST(LayerThumb, ClearThumbsKeepsSizes)
{
    TThumbDoc d(false);
    CMangaLayer layer;
    layer.Init(4, 100, 50, &d.m_doc);
    layer.m_image32.Fill(TPixel32{kRed});
    layer.UpdateAll();
    ASSERT_TRUE(AllPixelsAre(layer.m_thumb32, kRed));
    layer.ClearThumbs();
    EXPECT_EQ(36, layer.m_thumb32.m_width);
    EXPECT_EQ(18, layer.m_thumb32.m_height);
    EXPECT_TRUE(AllPixelsAre(layer.m_thumb32, 0));
    EXPECT_EQ(0, layer.m_thumb64.GetPixel(0, 0).m_a);
}

TEST(LayerThumb, ScaleRectTruncatesEveryField)
{
    EXPECT_EQ(TRect(640, 640, 64, 64), ScaleRect(TRect(1280, 1280, 128, 128), 0.5));
    // Truncation goes towards zero, so -2.5 becomes -2 where rounding down would give -3. A width
    // of 1 shrinks to 0, which leaves an empty rectangle.
    EXPECT_EQ(TRect(-2, 1, 0, 3), ScaleRect(TRect(-5, 3, 1, 7), 0.5));
}

} // namespace
} // namespace vask
