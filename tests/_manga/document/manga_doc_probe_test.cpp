/*
 * Reads single pixels back from documents built in memory and compares them with hand-worked
 * colours, covering background, layer alpha, pixel depth and blend mode. Layer stacks come from
 * specs of id, parent id (-1 for the top level) and kind, and the tests then write straight into
 * the image member that fits that kind. The last test calls the blend and threshold helpers on
 * bare values, without a document.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/document/probe_pixel.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(MangaDocProbe, BackgroundAlone)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    doc.Clear(40, 30);
    EXPECT_EQ(doc.GetVisibleColorAt(3, 3), 0xFFFFFFFFu);
    doc.SetCheckerBG(false);
    doc.SetBackgroundColor(0xFF00E0E0u);
    EXPECT_EQ(doc.GetVisibleColorAt(3, 3), 0xFF00E0E0u);
}

TEST(MangaDocProbe, LayersByKind)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 40, 30, {{1, -1, 1}});
    CMangaLayer& bits = *doc.GetLayer(0);
    bits.SetAlpha(128);
    bits.SetColor(0xFF000000u);
    bits.m_image1.SetPixel(5, 5, TPixel1{1});
    const uint32_t grey = doc.GetVisibleColorAt(5, 5);
    EXPECT_EQ(grey >> 24, 0xFFu);
    // Black at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127; the tolerance of 1
    // allows for rounding either way.
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 127, 1);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
    EXPECT_EQ(doc.GetVisibleColorAt(6, 5), 0xFFFFFFFFu);
    // x = width reads no layer: the starting colour (transparent).
    bits.m_image1.Resize(50, 30);
    bits.m_image1.SetPixel(40, 5, TPixel1{1});
    EXPECT_EQ(doc.GetVisibleColorAt(40, 5), 0u);

    bits.SetVisible(false);
    EXPECT_EQ(doc.GetVisibleColorAt(5, 5), 0xFFFFFFFFu);
}

TEST(MangaDocProbe, SixteenBitGreyReadsAsItsHighBytes)
{
    CMangaDoc deep(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(deep, 20, 20, {{1, -1, 3}});
    deep.GetLayer(0)->SetColor(0xFF000000u);
    // The low byte 0xFF is what sets this value apart from the 8-bit 0x80 below, so equal results
    // show that it has no influence.
    deep.GetLayer(0)->m_image16.SetPixel(2, 2, TPixel16{0x80FF});
    CMangaDoc grey(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(grey, 20, 20, {{1, -1, 2}});
    grey.GetLayer(0)->SetColor(0xFF000000u);
    grey.GetLayer(0)->m_image8.SetPixel(2, 2, TPixel8{0x80});
    // Guards the equality that follows, which two unpainted white pixels would also meet.
    EXPECT_NE(deep.GetVisibleColorAt(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(deep.GetVisibleColorAt(2, 2), grey.GetVisibleColorAt(2, 2));
}

TEST(MangaDocProbe, SubtractOverWhite)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 20, 20, {{1, -1, 4}});
    doc.SetCheckerBG(false);
    doc.GetLayer(0)->SetMode(5);
    doc.GetLayer(0)->m_image32.SetPixel(1, 1, TPixel32{0xFF204060u});
    // White minus the layer, channel by channel: FF-20=DF, FF-40=BF, FF-60=9F.
    EXPECT_EQ(doc.GetVisibleColorAt(1, 1), 0xFFDFBF9Fu);
}

TEST(MangaDocProbe, PreviewSamplesTheSourceRectangle)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 40, 40, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 20, 0, 20, 40, 0xFF000000u);
    CImage32 image(3, 3);
    doc.SampleRect(TRect(0, 0, 40, 40), 0, 5, image);
    EXPECT_EQ(image.GetWidth(), 3); // nothing for a destination without area
    doc.SampleRect(TRect(0, 0, 40, 40), 4, 2, image);
    ASSERT_EQ(image.GetWidth(), 4);
    ASSERT_EQ(image.GetHeight(), 2);
    // Ten source columns go to one destination column, so column 1 samples x 10, left of the black
    // half that starts at x 20.
    EXPECT_EQ(image.GetPixel(1, 1).m_v, 0xFFFFFFFFu); // x 10
    EXPECT_EQ(image.GetPixel(2, 0).m_v, 0xFF000000u); // x 20
}

TEST(ProbePixel, BlendAndBlackOrWhite)
{
    uint32_t dst = 0xFFFFFFFFu;
    BlendPixel32(0, dst, 0xFF000000u, 255);
    // Modes 0 and 25 leave the destination as it was, even at full opacity.
    BlendPixel32(25, dst, 0xFF000000u, 255);
    EXPECT_EQ(dst, 0xFFFFFFFFu);
    BlendPixel32(2, dst, 0xFF808080u, 255); // multiply
    EXPECT_EQ(dst, 0xFF808080u);
    EXPECT_EQ(ToBlackOrWhite32(0xFF7F7F7Fu), 0xFF000000u);
    // The threshold lies between 0x7F and 0x80, and the result is opaque even where the input
    // alpha is 0.
    EXPECT_EQ(ToBlackOrWhite32(0x00808080u), 0xFFFFFFFFu);
    const TPixel64 dark = ToBlackOrWhite64(TPixel64{0x7FFF, 0x7FFF, 0x7FFF, 0});
    EXPECT_EQ(dark.m_r, 0);
    EXPECT_EQ(dark.m_a, 0xFFFF);
    const TPixel64 light = ToBlackOrWhite64(TPixel64{0x8000, 0x8000, 0x8000, 0});
    EXPECT_EQ(light.m_b, 0xFFFF);
    EXPECT_EQ(light.m_a, 0xFFFF);
}

} // namespace
} // namespace vask
