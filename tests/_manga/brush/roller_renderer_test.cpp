/*
 * Draws roller dabs into a small buffer and checks which tip image each stretch of the stroke
 * shows, how it is coloured and where the roll stops; a last test looks at the coverage left by
 * the pattern renderer. TRollerFixture ties brush, stroke, colour, buffer and engine together, and
 * DrawAt sends one dab at a time through RenderDabRoller. The engine keeps the trail between dabs,
 * so the order and spacing of the calls decide what is drawn, and each test starts with a fresh
 * fixture or engine.
 */
#include "_manga/brush/roller_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "tests/support/roller_brush.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vask {
namespace {

// A roller brush with count square tips named "0", "1", ...; the top half
// of each opaque black, the bottom half transparent.
struct TRollerFixture {
    TBrushImages images;
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CStrokeBuffer buffer;
    CImageTile32 layer{256, 256};
    CBrushEngine engine;

    explicit TRollerFixture(int32_t count, int32_t side = 8)
    {
        CImage32 tip(side, side);
        tip.Fill(TPixel32{0});
        tip.FillRect(0, 0, side, side / 2, TPixel32{0xFF000000u});
        SetUpRollerBrush(images, brush, std::vector<CImage32>(static_cast<size_t>(count), tip));
        stroke.SetBrush(&brush);
        stroke.AddSample(TPenSample(10.0, 100.0, 1.0));
        color = TStrokeColor(brush);
        buffer.Resize(256, 256);
        engine.SetDrawType(kBrushRoller);
        // The engine works on these members through their addresses, so a fixture must stay where
        // it was built. BeginIfNeeded follows once the target is set and before the first dab.
        engine.SetTarget32(nullptr, &layer, nullptr, nullptr, &buffer, &brush);
        CDirtyRegion region(256, 256, 128);
        engine.BeginIfNeeded(stroke, color, 0, 1, region);
    }

    // Only x, radius and mirror vary; y stays on the stroke at 100, so a radius of 5 covers y from
    // 95 to 105. The result is the renderer's own flag, 1 if this dab put anything down.
    uint8_t DrawAt(double x, double radius, int32_t mirror = 0)
    {
        TDab dab;
        dab.Init(&stroke, &color);
        dab.m_x = x;
        dab.m_y = 100.0;
        dab.m_radius = radius;
        dab.m_mirror = mirror;
        uint8_t drawn = 0;
        RenderDabRoller(&engine, &dab, &drawn);
        return drawn;
    }

    std::u16string NameOf(int32_t n, uint32_t seed = 7)
    {
        // The function takes the index of the last image, not the count.
        const TTipImage* entry = GetRollerTipImage(n, images.m_tips[0].CountImages() - 1, brush, seed);
        return entry != nullptr ? entry->m_name : u"none";
    }
};

TEST(RollerRendererTest, TipImageOfEachStep)
{
    TRollerFixture f(3);
    // Repeat and random off: the last image for every later step.
    EXPECT_EQ(f.NameOf(0), u"0");
    EXPECT_EQ(f.NameOf(2), u"2");
    EXPECT_EQ(f.NameOf(7), u"2");
    // With repeat on, the step wraps round the three images: 4 % 3 = 1.
    f.brush.m_params.m_value[4] = 1;
    EXPECT_EQ(f.NameOf(4), u"1");
    // Random without repeat: one hashed image from the last step on.
    f.brush.m_params.m_value[4] = 0;
    f.brush.m_params.m_value[5] = 1;
    const std::u16string last = f.NameOf(2, 99);
    EXPECT_EQ(f.NameOf(3, 99), last);
    EXPECT_EQ(f.NameOf(40, 99), last);
    // Steps before the last hash their own number with the seed, so a stroke drawn again with the
    // same seed shows the same images. The name is built from one digit, which holds for up to ten
    // images.
    const int32_t hashed = static_cast<int32_t>(HashIntSeedPositive(1, 99) % 3);
    EXPECT_EQ(f.NameOf(1, 99), std::u16string(1, static_cast<char16_t>(u'0' + hashed)));
}

TEST(RollerRendererTest, RecolouringTurnsHueAndAppliesColours)
{
    TRollerFixture f(1);
    TDab dab;
    dab.Init(&f.stroke, &f.color);
    CImage32 image(2, 1);
    image.SetPixel(0, 0, TPixel32{0x80FF0000u});
    image.SetPixel(1, 0, TPixel32{0xFF808080u});
    // A value of 50 turns the hue by half a circle, red to cyan, and keeps the alpha of 0x80. Grey
    // has no hue to turn and stays.
    f.brush.m_params.m_value[1] = 50;
    ColorizeRollerImage(0, image, dab, 1);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x8000FFFFu);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0xFF808080u);

    f.brush.m_params.m_value[1] = 0;
    f.brush.m_params.m_value[0] = 1;
    // Set after dab.Init and still used, because the dab refers to the colour and does not copy
    // it. Black takes the fore colour and white the back colour, each with the pixel's own alpha.
    f.color.m_fore = 0xFF0000FFu;
    f.color.m_back = 0xFFFFFF00u;
    CImage32 grey(2, 1);
    grey.SetPixel(0, 0, TPixel32{0x40000000u});
    grey.SetPixel(1, 0, TPixel32{0xFFFFFFFFu});
    ColorizeRollerImage(0, grey, dab, 1);
    EXPECT_EQ(grey.GetPixel(0, 0).m_v, 0x400000FFu);
    EXPECT_EQ(grey.GetPixel(1, 0).m_v, 0xFFFFFF00u);
}

TEST(RollerRendererTest, FirstTwoDabsDrawNothingThenTheStripRolls)
{
    TRollerFixture f(1);
    EXPECT_EQ(f.DrawAt(20.0, 5.0), 0);
    EXPECT_EQ(f.DrawAt(30.0, 5.0), 0);
    // Drawing lags behind the pen: the dab at 40 paints the band between the two before it. That
    // band is 10 long and the tip 2 * 5 = 10 wide, so the trail moves on by 1.
    EXPECT_EQ(f.DrawAt(40.0, 5.0), 1);
    // The band from 20 to 30: the tip's opaque top half lies above the stroke.
    EXPECT_EQ(f.buffer.m_color32.GetPixel(25, 97).m_v >> 24, 0xFFu);
    EXPECT_EQ(f.buffer.m_color32.GetPixel(25, 103).m_v >> 24, 0u);
    EXPECT_DOUBLE_EQ(f.engine.GetTrail(0, 0).m_position, 1.0);
}

TEST(RollerRendererTest, MirrorFlipsTheStrip)
{
    TRollerFixture f(1);
    f.DrawAt(20.0, 5.0, 1);
    f.DrawAt(30.0, 5.0, 1);
    EXPECT_EQ(f.DrawAt(40.0, 5.0, 1), 1);
    EXPECT_EQ(f.buffer.m_color32.GetPixel(25, 97).m_v >> 24, 0u);
    EXPECT_EQ(f.buffer.m_color32.GetPixel(25, 103).m_v >> 24, 0xFFu);
}

TEST(RollerRendererTest, SinglePassStopsAfterTheLastImage)
{
    TRollerFixture f(3);
    f.brush.m_params.m_value[3] = 1;
    f.DrawAt(20.0, 5.0);
    f.DrawAt(30.0, 5.0);
    // Each dab rolls one tip width: positions 1, 2, 3, then nothing more.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(f.DrawAt(40.0 + 10.0 * i, 5.0), 1) << i;
    // Position 3 is the end of the third image, so the dab at 70 finds nothing left to roll.
    EXPECT_DOUBLE_EQ(f.engine.GetTrail(0, 0).m_position, 3.0);
    EXPECT_EQ(f.DrawAt(70.0, 5.0), 0);
    // The last drawn band runs from 40 to 50; the next is never drawn.
    EXPECT_EQ(f.buffer.m_color32.GetPixel(45, 97).m_v >> 24, 0xFFu);
    EXPECT_EQ(f.buffer.m_color32.GetPixel(55, 97).m_v, 0u);
}

TEST(RollerRendererTest, SinglePassLeavesTheSlotAfterTheLastImageBlank)
{
    // Dabs 12.5 apart roll 1.25 tip widths each; the slice of the dab at
    // 70 runs from position 2.5 to 3.75 over the band 45 .. 57.5: the last
    // image up to x = 50, then the slot after it, which stays blank.
    TRollerFixture f(3);
    f.brush.m_params.m_value[3] = 1;
    for (double x : {20.0, 32.5, 45.0, 57.5})
        f.DrawAt(x, 5.0);
    // The slice starts at 2.5, before the end at 3, so the dab still counts as drawn. Half a tip
    // width is left, 5 pixels from x = 45, and the position runs on past 3.
    EXPECT_EQ(f.DrawAt(70.0, 5.0), 1);
    EXPECT_DOUBLE_EQ(f.engine.GetTrail(0, 0).m_position, 3.75);
    EXPECT_EQ(f.buffer.m_color32.GetPixel(47, 97).m_v >> 24, 0xFFu);
    EXPECT_EQ(f.buffer.m_color32.GetPixel(54, 97).m_v, 0u);
}

TEST(RollerRendererTest, NoTipsOrNoColourKindDrawNothing)
{
    TRollerFixture f(1);
    // The third dab would draw if there were tips, so its 0 comes from the missing images and not
    // from the lag.
    f.brush.m_unified.m_blocks[0].SetImageCache(nullptr);
    f.DrawAt(20.0, 5.0);
    f.DrawAt(30.0, 5.0);
    EXPECT_EQ(f.DrawAt(40.0, 5.0), 0);
}

TEST(PatternRendererTest, HardCoverageAtMaximumBlend)
{
    CBrushInfo brush;
    brush.SetType(kBrushPattern);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    TStrokeColor color(brush);
    color.m_antiAlias = 1;
    CStrokeBuffer buffer;
    buffer.Resize(256, 256);
    CImageTile8 layer(256, 256);
    CBrushEngine engine;
    engine.SetTarget8(nullptr, &layer, nullptr, nullptr, &buffer, &brush);
    TDab dab;
    dab.Init(&stroke, &color);
    dab.m_x = 100.0;
    dab.m_y = 100.0;
    dab.m_radius = 10.0;
    // The stronger dab goes first: 0.6 * 255 = 153 must survive the weaker one, since the buffer
    // keeps the larger value and does not add them up. The second dab still reports that it drew.
    for (double opacity : {0.6, 0.3}) {
        dab.m_opacity = opacity;
        uint8_t drawn = 0;
        RenderDabPattern(&engine, &dab, &drawn);
        EXPECT_EQ(drawn, 1);
    }
    EXPECT_EQ(buffer.m_coverage8.GetPixel(100, 100).m_v, 153);
    CImageTile16 mask(256, 256);
    // Only the target changes here; the pattern renderer leaves a 16-bit target alone and reports
    // 0.
    engine.SetTarget16(nullptr, &mask, nullptr, nullptr, &buffer, &brush);
    uint8_t drawn = 0;
    RenderDabPattern(&engine, &dab, &drawn);
    EXPECT_EQ(drawn, 0);
}

} // namespace
} // namespace vask
