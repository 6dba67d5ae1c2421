/*
 * Converts layers between kinds and checks the pixels that come out, one layer at a time or for
 * the whole document. A layer holds a separate image for each pixel format, so a test paints known
 * pixels into the source image, converts, then reads the image of the new kind. The layer object
 * stays in place through a conversion, so references taken before it are still used afterwards.
 * Text, pen and vector layers have no plain bitmap kind of their own and convert through their
 * rendering.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_object.h"
#include "tests/support/layer_stack.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kConvRed = 0xFFFF0000u;
const uint32_t kConvBlue = 0xFF0000FFu;

TEST(MangaDocConvert, OneBitToGreyWithAndWithoutDarkness)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, -1, 1}, {2, -1, 1}});
    for (int32_t i = 0; i < 2; ++i) {
        doc.GetLayer(i)->SetColor(kConvRed);
        doc.GetLayer(i)->m_image1.SetPixel(3, 4, TPixel1{1});
    }
    // The two layers start alike and differ only in the second argument. With true, the darkness
    // of the colour goes into the pixel and the layer turns black: red has a grey value of about
    // 0.299 x 255 = 76, and 255 - 76 = 179. With false, the pixel is a full 255 and the layer
    // stays red.
    doc.ConvertLayerTo8Bit(doc.GetLayer(0), true, nullptr);
    EXPECT_EQ(doc.GetLayer(0)->GetKind(), 2);
    EXPECT_EQ(doc.GetLayer(0)->m_image8.GetPixel(3, 4).m_v, 179);
    EXPECT_EQ(doc.GetLayer(0)->m_image8.GetPixel(4, 4).m_v, 0);
    EXPECT_EQ(doc.GetLayer(0)->GetColor(), 0xFF000000u);
    // The 1-bit source is given up once the grey image has taken over.
    EXPECT_FALSE(doc.GetLayer(0)->m_image1.HasContent());
    doc.ConvertLayerTo8Bit(doc.GetLayer(1), false, nullptr);
    EXPECT_EQ(doc.GetLayer(1)->m_image8.GetPixel(3, 4).m_v, 255);
    EXPECT_EQ(doc.GetLayer(1)->GetColor(), kConvRed);
}

// The grey conversions drop the panel tiles; the composite still shows the
// frame border (in its own colour) and the greyed picture.
TEST(MangaDocConvert, GreyConversionKeepsThePanelBordersInTheComposite)
{
    // Both targets go through the same checks; the trace names the run that failed.
    for (const bool oneBit : {false, true}) {
        SCOPED_TRACE(oneBit ? "one-bit" : "grey");
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 64, 64, {{1, -1, 4}});
        CMangaLayer& layer = *doc.GetLayer(0);
        CMaterialList& list = layer.GetMaterials();
        TMaterialParam frame;
        frame.SetFrameRect(10, 10, 50, 50, 3);
        frame.m_frameColor = TPixel32{kConvRed};
        list.Add(frame, true, false);
        CImage32 picture(8, 8);
        picture.Fill(TPixel32{kConvBlue});
        TMaterialParam placement;
        placement.SetPlacement(30, 30, 1.0, 1.0, 0.0);
        list.AddImage(picture, placement, true);
        if (oneBit)
            doc.ConvertLayerTo1Bit(&layer, nullptr);
        else
            doc.ConvertLayerTo8Bit(&layer, false, nullptr);

        CLayerCompositor compositor(&doc);
        TRenderParam param;
        // On a white background, a lost picture would show up as plain white at (30, 30).
        param.m_background = 0xFFFFFFFFu;
        CImageTile32 composite(64, 64);
        compositor.RenderTile32(composite, &param);
        // x = 11 lies just inside the frame's left edge at 10, so this samples the border, which
        // keeps its red through the conversion.
        EXPECT_EQ(kConvRed, composite.GetPixel(11, 30).m_v);
        const uint32_t grey = composite.GetPixel(30, 30).m_v;
        EXPECT_NE(0xFFFFFFFFu, grey);
        // The two runs need not give the same grey, so no exact value is asked for: equal blue,
        // green and red are enough to show that the blue of the picture is gone.
        EXPECT_EQ(grey & 0xFFu, (grey >> 8) & 0xFFu);
        EXPECT_EQ(grey & 0xFFu, (grey >> 16) & 0xFFu);
    }
}

TEST(MangaDocConvert, ColourToGreyByDarknessAndAlpha)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, -1, 4}, {2, -1, 5}});
    CImageTile32& image = doc.GetLayer(0)->m_image32;
    // Grey here means darkness weighted by alpha. Black at alpha 0x80 gives 128, white gives 0 at
    // either alpha, and a fully transparent pixel gives 0 although its colour bits are black.
    image.SetPixel(1, 1, TPixel32{0x80000000u});
    image.SetPixel(2, 1, TPixel32{0x40FFFFFFu});
    image.SetPixel(3, 1, TPixel32{0xFFFFFFFFu});
    image.SetPixel(4, 1, TPixel32{0x00000000u});
    // Half-covered black again, in 16 bits per channel: 0x8000 comes down to 128, the same as the
    // 32-bit layer.
    doc.GetLayer(1)->m_image64.SetPixel(1, 1, TPixel64{0, 0, 0, 0x8000});
    doc.ConvertLayerTo8Bit(doc.GetLayer(0), false, nullptr);
    doc.ConvertLayerTo8Bit(doc.GetLayer(1), false, nullptr);
    const CImageTile8& grey = doc.GetLayer(0)->m_image8;
    EXPECT_EQ(grey.GetPixel(1, 1).m_v, 128);
    EXPECT_EQ(grey.GetPixel(2, 1).m_v, 0);
    EXPECT_EQ(grey.GetPixel(3, 1).m_v, 0);
    EXPECT_EQ(grey.GetPixel(4, 1).m_v, 0);
    EXPECT_EQ(doc.GetLayer(1)->m_image8.GetPixel(1, 1).m_v, 128);
    EXPECT_FALSE(doc.GetLayer(1)->m_image64.HasContent());
}

TEST(MangaDocConvert, HalftoneGreyConvertsAsItsDots)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128, 128, {{1, -1, 2}});
    CMangaLayer& layer = *doc.GetLayer(0);
    layer.SetColor(kConvBlue);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            layer.m_image8.SetPixel(x, y, TPixel8{128});
    layer.SetHalftone(1, 20, true);
    // The dots must be rendered into m_image1 before they can be copied for the comparison below.
    layer.UpdateHalftone();
    // A separate copy, so the expected dots do not depend on what the conversion does to the
    // layer's own image.
    const CImageTile1 dots(layer.m_image1);
    doc.ConvertLayerTo32Bit(&layer, nullptr);
    EXPECT_EQ(layer.GetKind(), 4);
    int32_t inked = 0;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            // Each dot takes the full layer colour and each gap is transparent; the even grey of
            // 128 must not come through as half alpha.
            const uint32_t expected = dots.GetPixel(x, y).m_v != 0 ? kConvBlue : 0u;
            ASSERT_EQ(layer.m_image32.GetPixel(x, y).m_v, expected) << x << ", " << y;
            inked += expected != 0 ? 1 : 0;
        }
    }
    // The loop above would also pass on an empty or a solid image. These two bounds make sure that
    // there is a real pattern of dots and gaps.
    EXPECT_GT(inked, 0);
    EXPECT_LT(inked, 64 * 64);
}

TEST(MangaDocConvert, PlainGreyAndBitsToColour)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 64, 64, {{1, -1, 2}, {2, -1, 1}});
    doc.GetLayer(0)->SetColor(kConvRed);
    doc.GetLayer(0)->m_image8.SetPixel(5, 5, TPixel8{255});
    doc.GetLayer(0)->m_image8.SetPixel(6, 5, TPixel8{0x80});
    doc.GetLayer(1)->SetColor(kConvBlue);
    doc.GetLayer(1)->m_image1.SetPixel(7, 7, TPixel1{1});
    doc.ConvertLayerTo64Bit(doc.GetLayer(0), nullptr);
    const TPixel64 full = doc.GetLayer(0)->m_image64.GetPixel(5, 5);
    EXPECT_EQ(full.m_r, 0xFFFF);
    EXPECT_EQ(full.m_a, 0xFF00); // 255 x 256
    // The grey value becomes alpha times 256, so 0x80 gives 0x8000. Colour layers widen by 257
    // instead, as the depth mode test shows with 0x80 becoming 0x8080.
    EXPECT_EQ(doc.GetLayer(0)->m_image64.GetPixel(6, 5).m_a, 0x8000);
    doc.ConvertLayerTo32Bit(doc.GetLayer(1), nullptr);
    EXPECT_EQ(doc.GetLayer(1)->m_image32.GetPixel(7, 7).m_v, kConvBlue);
    EXPECT_EQ(doc.GetLayer(1)->m_image32.GetPixel(8, 7).m_v, 0u);
}

TEST(MangaDocConvert, TextLandsAtItsOffset)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 100, 80, {{1, -1, 8}});
    CMangaLayer& text = *doc.GetLayer(0);
    // The text image is only 10 x 10 and sits at (40, 25) on the page, so its pixel (2, 3) belongs
    // at (42, 28). The converted image has the size of the page, and (2, 3) must be empty there,
    // which rules out a copy without the offset.
    text.m_image32.Resize(10, 10);
    text.m_image32.SetPixel(2, 3, TPixel32{kConvBlue});
    text.GetText().SetOfs(40, 25);
    doc.ConvertLayerTo32Bit(&text, nullptr);
    EXPECT_EQ(text.GetKind(), 4);
    EXPECT_EQ(text.m_image32.m_width, 100);
    EXPECT_EQ(text.m_image32.m_height, 80);
    EXPECT_EQ(text.m_image32.GetPixel(42, 28).m_v, kConvBlue);
    EXPECT_EQ(text.m_image32.GetPixel(2, 3).m_v, 0u);
}

// A text far larger than the page holds only its part on the page; moved so
// that a far part shows, then rasterised or merged down, the page holds
// that part as an ordinary render draws it.
TEST(MangaDocConvert, AHugeTextRasterisesThePartThePageShows)
{
    ASSERT_TRUE(LoadPinnedFonts());
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merged down" : "rasterised");
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        BuildSizedDoc(doc, 200, 200, {{1, -1, 4}, {2, -1, 8}});
        CMangaLayer& text = *doc.GetLayer(1);
        AddLongLines(text.GetText().GetTextObject(), kLongLineRepeats);
        ASSERT_TRUE(text.RenderText());
        // Without a partial rendering the test would not reach the case it is for, so it stops
        // here.
        ASSERT_TRUE(text.GetText().m_partial);
        CImage32 flat;
        // Renders the whole text apart from the layer, as the reference for every pixel compared
        // below.
        text.GetText().GetTextObject().Render32(flat, doc.GetDpi());
        // Moving the text 1400 to the left puts column 1400 of the full render at page column 0,
        // hence x + 1400 in the lookup.
        text.Move(-1400, 0);
        if (merge)
            doc.MergeDown(1);
        else
            doc.ConvertLayerTo32Bit(&text, nullptr);
        // Merging leaves the result in the lower layer, index 0; converting keeps it in layer 1.
        const CMangaLayer& result = *doc.GetLayer(merge ? 0 : 1);
        int32_t drawn = 0;
        int32_t differ = 0;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 200; ++x) {
                const uint32_t expected = flat.GetPixel(x + 1400, y).m_v;
                drawn += expected != 0;
                // The result image may sit at an offset, so page coordinates are turned into image
                // coordinates first.
                differ += result.m_image32.GetPixel(x - result.GetOfsX(), y - result.GetOfsY()).m_v != expected;
            }
        // Two blank pictures would agree as well, so a fair amount of text has to be visible on
        // the page.
        EXPECT_GT(drawn, 1000);
        EXPECT_EQ(0, differ);
    }
}

TEST(MangaDocConvert, TargetKindAlreadyChangesNothing)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 32, 32, {{1, -1, 4}, {2, -1, 2}});
    // Building the stack may leave the layers flagged as modified. Clearing that first means a
    // flag seen later can only come from the conversion calls.
    for (int32_t i = 0; i < 2; ++i)
        doc.GetLayer(i)->SetModifiedFlag(false);
    doc.GetLayer(0)->m_image32.SetPixel(1, 1, TPixel32{kConvBlue});
    // False reports that nothing was converted; the vector test below gets true from real
    // conversions.
    EXPECT_FALSE(doc.ConvertLayerTo32Bit(doc.GetLayer(0), nullptr));
    doc.ConvertLayerTo8Bit(doc.GetLayer(1), true, nullptr);
    EXPECT_FALSE(doc.GetLayer(0)->IsModified());
    EXPECT_FALSE(doc.GetLayer(1)->IsModified());
    EXPECT_EQ(doc.GetLayer(0)->m_image32.GetPixel(1, 1).m_v, kConvBlue);
}

TEST(MangaDocConvert, DepthModeConvertsOnlyColourLayers)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 32, 32, {{1, -1, 4}, {2, -1, 2}, {3, -1, 5}});
    doc.GetLayer(0)->m_image32.SetPixel(1, 1, TPixel32{0x80FF0000u});
    doc.GetLayer(1)->m_image8.SetPixel(1, 1, TPixel8{9});
    doc.GetLayer(2)->m_image64.SetPixel(1, 1, TPixel64{0, 0xFFFF, 0, 0xFFFF});
    // Mode 1 brings colour layers to 64 bits and mode 0 brings them to 32, while the grey layer
    // keeps its kind and pixels both times. Alpha 0x80 widens to 0x80 x 257 = 0x8080 and returns
    // to exactly 0x80, so the round trip loses nothing.
    doc.ConvertDepthMode(1);
    EXPECT_EQ(doc.GetDepthMode(), 1);
    EXPECT_EQ(doc.GetLayer(0)->GetKind(), 5);
    EXPECT_EQ(doc.GetLayer(1)->GetKind(), 2);
    EXPECT_EQ(doc.GetLayer(2)->GetKind(), 5);
    EXPECT_EQ(doc.GetLayer(0)->m_image64.GetPixel(1, 1).m_a, 0x8080);
    doc.ConvertDepthMode(0);
    EXPECT_EQ(doc.GetLayer(0)->GetKind(), 4);
    EXPECT_EQ(doc.GetLayer(2)->GetKind(), 4);
    EXPECT_EQ(doc.GetLayer(0)->m_image32.GetPixel(1, 1).m_v, 0x80FF0000u);
    EXPECT_EQ(doc.GetLayer(2)->m_image32.GetPixel(1, 1).m_v, 0xFF00FF00u);
    EXPECT_EQ(doc.GetLayer(1)->m_image8.GetPixel(1, 1).m_v, 9);
}

TEST(MangaDocConvert, NoConversionLeavesAnEmptyBitmap)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // Three equal 16-bit grey layers, one for each target, followed by a pen layer, an adjustment
    // layer and a folder.
    BuildSizedDoc(doc, 32, 32, {{1, -1, 3}, {2, -1, 3}, {3, -1, 3}, {4, -1, 9}, {5, -1, 10}, {6, -1, 6}});
    for (int32_t i = 0; i < 3; ++i) {
        doc.GetLayer(i)->SetColor(0xFF000000u);
        // The value has different high and low bytes to show how much survives: 8 bits keep 0x80,
        // 32 bits keep it as alpha over the black layer colour, and 64 bits keep the full 0x8040.
        doc.GetLayer(i)->m_image16.SetPixel(2, 2, TPixel16{0x8040});
    }
    doc.GetLayer(3)->m_image32.SetPixel(2, 2, TPixel32{kConvBlue});
    doc.ConvertLayerTo8Bit(doc.GetLayer(0), false, nullptr);
    EXPECT_EQ(doc.GetLayer(0)->m_image8.GetPixel(2, 2).m_v, 0x80);
    doc.ConvertLayerTo32Bit(doc.GetLayer(1), nullptr);
    EXPECT_EQ(doc.GetLayer(1)->m_image32.GetPixel(2, 2).m_v, 0x80000000u);
    doc.ConvertLayerTo64Bit(doc.GetLayer(2), nullptr);
    EXPECT_EQ(doc.GetLayer(2)->m_image64.GetPixel(2, 2).m_a, 0x8040);
    // Runs over the whole stack, but only the last three layers are checked after it.
    doc.ConvertAllLayersTo64Bit();
    EXPECT_EQ(doc.GetLayer(3)->GetKind(), 5); // the pen layer through its rendering
    EXPECT_EQ(doc.GetLayer(3)->m_image64.GetPixel(2, 2).m_b, 0xFFFF);
    EXPECT_EQ(doc.GetLayer(4)->GetKind(), 10); // adjustment layers stay
    EXPECT_EQ(doc.GetLayer(5)->GetKind(), 6);
}

TEST(MangaDocConvert, VectorLayersByTheirRendering)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 200, 200, {{1, -1, 7}, {2, -1, 7}});
    // The assertion stops the test on a null object, as the next lines use the objects directly.
    for (int32_t i = 0; i < 2; ++i)
        ASSERT_NE(doc.InsertVectorObject(doc.GetLayer(i), 0), nullptr);
    // Both layers get the same rectangle, so the 32-bit result can serve as the reference for the
    // 64-bit one. The point (150, 155) is its centre and (5, 5) lies well outside.
    doc.GetVectorObject(0, 0)->SetRect(140, 150, 20, 10);
    doc.GetVectorObject(1, 0)->SetRect(140, 150, 20, 10);
    EXPECT_TRUE(doc.ConvertLayerTo32Bit(doc.GetLayer(0), nullptr));
    EXPECT_EQ(doc.GetLayer(0)->GetKind(), 4);
    EXPECT_EQ(doc.GetLayer(0)->m_image32.m_width, 200);
    const uint32_t inside = doc.GetLayer(0)->m_image32.GetPixel(150, 155).m_v;
    EXPECT_NE(inside, 0u);
    EXPECT_EQ(doc.GetLayer(0)->m_image32.GetPixel(5, 5).m_v, 0u);
    EXPECT_TRUE(doc.ConvertLayerTo64Bit(doc.GetLayer(1), nullptr));
    EXPECT_EQ(doc.GetLayer(1)->GetKind(), 5);
    // Compares with the alpha of the first layer widened by 257; an alpha of 255, for example,
    // would become 65535.
    EXPECT_EQ(doc.GetLayer(1)->m_image64.GetPixel(150, 155).m_a, (inside >> 24) * 257);
}

} // namespace
} // namespace vask
