/*
 * Checks Scale and Rotate over the raster kinds, masks, text and vector layers. Scaling resizes
 * the bitmap and multiplies the layer's and the mask's offsets, while text has only its own offset
 * or angle changed. Turning draws into a larger canvas held in m_effect and then re-fits the
 * result to tiles, so offsets end aligned after Rotate but not after Scale. Expected positions sit
 * right at the edges of the filled areas to catch errors of one pixel.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

const TPixel32 kScaleRed{0xFFFF0000u};

class LayerScaleRotate : public ::testing::Test {
protected:
    LayerScaleRotate() : m_doc(nullptr, nullptr, nullptr, &m_settings) { SetDocSize(1000, 800); }

    void SetDocSize(int32_t w, int32_t h)
    {
        m_doc.SetSizeValues(w, h);
        m_doc.SetDpi(0);
    }

    CMangaSettings m_settings;
    CMangaDoc m_doc;
};

TEST_F(LayerScaleRotate, ScaleRoundsSizesAndTruncatesOffsets)
{
    CMangaLayer layer;
    layer.Init(4, 1000, 800, &m_doc);
    layer.m_image32.FillRect(200, 100, 400, 300, kScaleRed);
    layer.SetOfs(-128, 0);
    // The filled area (200, 100, 400, 300) becomes (100, 50, 200, 150), so column 99 and row 49
    // are the first blank ones outside it. The offset goes from -128 to -64, which is no multiple
    // of a tile: scaling does not re-fit.
    layer.Scale(0.5, 0.5, true, nullptr);
    EXPECT_EQ(500, layer.GetWidth());
    EXPECT_EQ(400, layer.GetHeight());
    EXPECT_EQ(-64, layer.GetOfsX());
    EXPECT_EQ(kScaleRed.m_v, layer.m_image32.GetPixel(200, 120).m_v);
    EXPECT_EQ(0u, layer.m_image32.GetPixel(99, 120).m_v);
    EXPECT_EQ(0u, layer.m_image32.GetPixel(200, 49).m_v);
    EXPECT_TRUE(layer.IsModified());

    CMangaLayer small;
    small.Init(2, 5, 3, &m_doc);
    // The halves are rounded up, 2.5 to 3 and 1.5 to 2, so a small layer does not lose its last
    // row or column.
    small.Scale(0.5, 0.5, true, nullptr);
    EXPECT_EQ(3, small.GetWidth());
    EXPECT_EQ(2, small.GetHeight());
}

TEST_F(LayerScaleRotate, ScalingAnEmptyLayerAllocatesNothing)
{
    CMangaLayer layer;
    layer.Init(4, 1000, 800, &m_doc);
    layer.Scale(0.37, 0.37, true, nullptr);
    EXPECT_EQ(370, layer.GetWidth());
    EXPECT_EQ(296, layer.GetHeight());
    // The size changes to 1000 x 0.37 = 370 and 800 x 0.37 = 296, but blank areas must not gain
    // tiles.
    EXPECT_EQ(0, GetPresentTileCount(layer.m_image32));
    EXPECT_FALSE(layer.HasPixels());
}

TEST_F(LayerScaleRotate, EveryRasterDepthScalesItsOwnBitmap)
{
    // 1 bit by nearest pixel centres, 16 bits by area like the others.
    CMangaLayer mono;
    mono.Init(1, 1000, 800, &m_doc);
    // The inked half is 500 columns wide and doubles to 1000, so x 999 is its last column and x
    // 1000 the first blank one.
    mono.m_image1.FillRect(0, 0, 500, 800, TPixel1{1});
    mono.Scale(2.0, 2.0, true, nullptr);
    EXPECT_EQ(2000, mono.GetWidth());
    EXPECT_EQ(1u, mono.m_image1.GetPixel(999, 1599).m_v);
    EXPECT_EQ(0u, mono.m_image1.GetPixel(1000, 0).m_v);

    CMangaLayer grey;
    grey.Init(3, 1000, 800, &m_doc);
    // Columns alternate between 60000 and 0, so averaging by area gives 30000, while taking the
    // nearest pixel would give one of the two extremes.
    for (int32_t x = 0; x < 1000; x += 2)
        grey.m_image16.FillRect(x, 0, 1, 800, TPixel16{60000});
    grey.Scale(0.5, 0.5, true, nullptr);
    EXPECT_EQ(500, grey.GetWidth());
    EXPECT_NEAR(30000, grey.m_image16.GetPixel(100, 100).m_v, 300);

    CMangaLayer deep;
    deep.Init(5, 1000, 800, &m_doc);
    deep.m_image64.FillRect(0, 0, 1000, 800, TPixel64{100, 200, 300, 65535});
    // The two factors differ, so swapping width and height would show: 1000 x 0.5 = 500 and 800 x
    // 0.25 = 200.
    deep.Scale(0.5, 0.25, false, nullptr);
    EXPECT_EQ(500, deep.GetWidth());
    EXPECT_EQ(200, deep.GetHeight());
    EXPECT_EQ(300, deep.m_image64.GetPixel(499, 199).m_r);
}

TEST_F(LayerScaleRotate, MaskScalesWithTheLayer)
{
    CMangaLayer layer;
    layer.Init(4, 1000, 800, &m_doc);
    CLayerMask* mask = layer.CreateMask(false);
    mask->m_image.FillRect(0, 0, 1000, 400, TPixel16{65535});
    // The mask's offset differs from the layer's zero offset, so it has to be scaled on its own:
    // -256 to -128 and -128 to -64.
    mask->SetOfs(-256, -128);
    layer.Scale(0.5, 0.5, true, nullptr);
    EXPECT_EQ(500, mask->GetWidth());
    EXPECT_EQ(400, mask->GetHeight());
    EXPECT_EQ(-128, mask->GetOfsX());
    EXPECT_EQ(-64, mask->GetOfsY());
    // The 400 filled rows shrink to 200, so row 150 is still inside and row 250 is past the edge.
    EXPECT_EQ(65535, mask->m_image.GetPixel(10, 150).m_v);
    EXPECT_EQ(0, mask->m_image.GetPixel(10, 250).m_v);
}

TEST_F(LayerScaleRotate, QuarterTurnSamplesNearestEvenWithAntialiasing)
{
    CMangaLayer layer;
    layer.Init(2, 1000, 800, &m_doc);
    // Full and empty rows alternate, so blending neighbours would produce greys between 0 and 255.
    for (int32_t y = 0; y < 800; y += 2)
        layer.m_image8.FillRect(0, y, 1000, 1, TPixel8{255});
    layer.Rotate(1.5707963267948966, true, nullptr);
    // Steps of 7 and 3 are odd, so the samples fall on even and odd rows and columns alike.
    for (int32_t y = 0; y < layer.GetHeight(); y += 7)
        for (int32_t x = 0; x < layer.GetWidth(); x += 3) {
            const uint8_t v = layer.m_image8.GetPixel(x, y).m_v;
            ASSERT_TRUE(v == 0 || v == 255) << x << " " << y << " " << int(v);
        }
}

TEST_F(LayerScaleRotate, TurnGrowsToTheBoundsAndKeepsTheCentre)
{
    SetDocSize(100, 50);
    CMangaLayer layer;
    layer.Init(4, 100, 50, &m_doc);
    layer.m_image32.FillRect(0, 0, 100, 50, TPixel32{0xFF00FF00u});
    layer.m_image32.SetPixel(50, 25, kScaleRed);
    layer.Rotate(0.5, false, nullptr);
    // 111.73 x 91.82 grown by 4: the canvas records take 115 x 95; the
    // offsets went down by 7 and 22 and the re-fit aligned them to tiles.
    EXPECT_EQ(115, layer.m_effect.m_render32.m_width);
    EXPECT_EQ(95, layer.m_effect.m_render32.m_height);
    EXPECT_EQ(-128, layer.GetOfsX());
    EXPECT_EQ(-128, layer.GetOfsY());
    // The red pixel marks document point (50, 25), the middle of the page, which a turn about the
    // centre must leave in place.
    EXPECT_EQ(kScaleRed.m_v, layer.m_image32.GetPixel(50 - layer.GetOfsX(), 25 - layer.GetOfsY()).m_v);
    // Document point (-7, -22) is the corner of the turned canvas, which the tilted rectangle does
    // not reach, so it stays transparent.
    EXPECT_EQ(0u, layer.m_image32.GetPixel(-layer.GetOfsX() - 7, -layer.GetOfsY() - 22).m_v);
}

TEST_F(LayerScaleRotate, TextTurnsItsAngleAndVectorLayersStay)
{
    CMangaLayer text;
    text.Init(8, 1000, 800, &m_doc);
    text.GetText().m_rotRad = 3.0;
    text.Rotate(-1.0, true, nullptr);
    // The turn is subtracted: 3.0 - (-1.0) = 4.0, which exceeds pi and is brought back into range
    // by taking off a full circle, about -2.28.
    EXPECT_DOUBLE_EQ(4.0 - 2 * M_PI, text.GetText().m_rotRad);

    CMangaLayer vector;
    vector.Init(7, 1000, 800, &m_doc);
    // Pixels in the 32-bit bitmap of a vector layer must come through the turn unmoved, and the
    // bitmap must not grow.
    vector.m_image32.SetPixel(3, 4, kScaleRed);
    vector.Rotate(0.7, true, nullptr);
    EXPECT_EQ(1000, vector.m_image32.m_width);
    EXPECT_EQ(kScaleRed.m_v, vector.m_image32.GetPixel(3, 4).m_v);
}

TEST_F(LayerScaleRotate, TextScaleMovesItsOffset)
{
    CMangaLayer text;
    text.Init(8, 1000, 800, &m_doc);
    text.GetText().SetOfs(101, -33);
    text.Scale(0.5, 0.5, true, nullptr);
    // 50.5 becomes 50 and -16.5 becomes -16, so the fraction is dropped toward zero; rounding down
    // would give -17.
    EXPECT_EQ(50, text.GetText().GetOfsX());
    EXPECT_EQ(-16, text.GetText().GetOfsY());
}

} // namespace
} // namespace vask
