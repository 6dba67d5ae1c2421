/*
 * Checks how a kind 8 layer turns its text object into pixels. RenderText sizes the layer's 32-bit
 * bitmap to the rendered text, then brings the reduced levels, the thumbnail and any edge effect
 * in line with it and marks the layer modified. The tests change the text object directly and call
 * RenderText afterwards, since the bitmap follows the text only through that call.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/rect_print.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(LayerText, OffsetsAndTextRectangle)
{
    CLayerText text;
    EXPECT_EQ(0, text.GetOfsX());
    EXPECT_EQ(0, text.GetOfsY());
    // Moves add up, so two steps of (5, -3) end at (10, -6).
    text.MoveOfs(5, -3);
    text.MoveOfs(5, -3);
    EXPECT_EQ(10, text.GetOfsX());
    EXPECT_EQ(-6, text.GetOfsY());
    const CImageTile32 image(40, 20);
    EXPECT_EQ(TRect(10, -6, 40, 20), text.GetTextRect(image));

    text.AddLine(u"line");
    text.m_color = 0xFF102030u;
    CLayerText copy;
    // Assigning to an existing object exercises operator=, which has to carry the offset, the
    // lines and the colour.
    copy = text;
    EXPECT_EQ(10, copy.GetOfsX());
    EXPECT_EQ(1, copy.GetTextObject().GetLineCount());
    EXPECT_EQ(0xFF102030u, copy.GetTextObject().m_color);
}

TEST(LayerText, RenderTextSizesTheBitmapToTheRenderedText)
{
    CMangaSettings settings;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    doc.SetSizeValues(500, 400);
    doc.SetDpi(0);
    CMangaLayer layer;
    layer.Init(8, 500, 400, &doc);
    // Set explicitly so that the later IsNew check shows the flag being cleared by RenderText.
    layer.SetNew(true);
    layer.RenderText();
    // A text without lines renders 1 x 3 transparent pixels.
    EXPECT_EQ(1, layer.m_image32.m_width);
    EXPECT_EQ(3, layer.m_image32.m_height);
    EXPECT_TRUE(layer.IsModified());
    EXPECT_FALSE(layer.IsNew());
    EXPECT_EQ(1, layer.GetLevels32().GetLevel<CImageTile32>(1)->m_width);
    // First pixel and thumbnail are kept as copies because the second RenderText draws over both.
    // Rendering an unchanged text again must give the same result.
    const uint32_t first = layer.m_image32.GetPixel(0, 0).m_v;
    CImage32 thumb(0, 0);
    thumb.Copy(layer.m_thumb32);
    layer.RenderText();
    EXPECT_EQ(first, layer.m_image32.GetPixel(0, 0).m_v);
    EXPECT_TRUE(thumb.Equals(layer.m_thumb32));
    EXPECT_EQ(first, layer.GetLevels32().GetLevel<CImageTile32>(1)->GetPixel(0, 0).m_v);
}

// A layer with an edge effect is drawn from the effect's render: a text
// drawn anew (edited, or a part brought onto the page) gets its edges anew.
TEST(LayerText, RenderTextRendersTheEdgeEffectOfTheNewText)
{
    ASSERT_TRUE(LoadPinnedFonts());
    CMangaSettings settings;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    doc.SetSizeValues(1000, 800);
    CMangaLayer layer;
    layer.Init(8, 1000, 800, &doc);
    layer.GetEffect().SetEffect(1);
    AddLongLines(layer.GetText().GetTextObject(), 5);
    ASSERT_TRUE(layer.RenderText());
    // A copy, since the next RenderText replaces the effect's image.
    const CImageTile32 first(layer.GetEffect().m_render32);
    layer.GetText().GetTextObject().m_charSize = 96.0;
    ASSERT_TRUE(layer.RenderText());
    const CImageTile32 drawn(layer.GetEffect().m_render32);
    EXPECT_FALSE(SameTilePixels(first, drawn));
    // Rendering the effect by hand changes nothing, which shows that RenderText had already left
    // it up to date.
    layer.RenderEffect(nullptr);
    EXPECT_TRUE(SameTilePixels(layer.GetEffect().m_render32, drawn));
}

} // namespace
} // namespace vask
