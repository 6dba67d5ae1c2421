#include "canvas_window/canvas_indicators.h"

#include "_manga/image/image.h"
#include "_manga/pixel/paint_context.h"

#include "tests/support/colour_contrast.h"

#include <gtest/gtest.h>

namespace {

const int kSide = 64;

uint32_t alphaAt(const vask::CImage32& image, int x, int y)
{
    return image.GetPixel(x, y).m_v >> 24;
}

bool allTransparent(const vask::CImage32& image)
{
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (alphaAt(image, x, y) != 0)
                return false;
        }
    }
    return true;
}

vask::CImage32 filled(uint32_t colour)
{
    vask::CImage32 image(kSide, kSide);
    image.Fill(vask::TPixel32{colour});
    return image;
}

TEST(CanvasIndicatorsTest, RippleGrowsFromNothingAndFades)
{
    vask::CImage32 image = filled(0xFFFFFFFFu);
    drawRippleIndicator(image, 0);
    EXPECT_TRUE(allTransparent(image));

    // Half a period: radius 0.24 w (15.36), opacity 127, a light grey
    // halfway from (96, 96, 96) to white.
    drawRippleIndicator(image, 400);
    const uint32_t centre = image.GetPixel(32, 32).m_v;
    EXPECT_EQ(centre >> 24, 127u);
    for (int shift : {0, 8, 16}) {
        const uint32_t channel = (centre >> shift) & 0xFF;
        EXPECT_GE(channel, 174u);
        EXPECT_LE(channel, 176u);
    }
    EXPECT_EQ(alphaAt(image, 32 + 14, 32), 127u);
    EXPECT_EQ(alphaAt(image, 32, 32 - 14), 127u);
    EXPECT_EQ(alphaAt(image, 32 + 17, 32), 0u);
    EXPECT_EQ(alphaAt(image, 0, 0), 0u);

    // The period repeats.
    drawRippleIndicator(image, 1200);
    EXPECT_EQ(image.GetPixel(32, 32).m_v, centre);
}

TEST(CanvasIndicatorsTest, RecordLightBlinksOncePerFiveSeconds)
{
    vask::CImage32 image(kSide, kSide);
    for (uint32_t t : {0u, 4499u, 5000u}) {
        drawRecordIndicator(image, t);
        EXPECT_EQ(image.GetPixel(32, 32).m_v, 0xFFFF0000u) << t;
        // Black ring from 0.35 w to 0.45 w, grey ring up to 0.5 w, all from the width.
        EXPECT_EQ(image.GetPixel(32 + 25, 32).m_v, 0xFF000000u) << t;
        EXPECT_EQ(image.GetPixel(32 + 30, 32).m_v, 0xFF808080u) << t;
        EXPECT_EQ(alphaAt(image, 0, 0), 0u) << t;
    }
    for (uint32_t t : {4750u, 9750u}) {
        drawRecordIndicator(image, t);
        EXPECT_TRUE(allTransparent(image)) << t;
    }
    // Halfway into the blink: about half visible.
    drawRecordIndicator(image, 4625);
    EXPECT_EQ(alphaAt(image, 32, 32), 127u);
}

TEST(CanvasIndicatorsTest, FadeOverlayRestartsEverySecond)
{
    const vask::CImage32 source = filled(0xFF3366CCu);
    vask::CImage32 target = filled(0xFF000000u);
    const struct {
        uint32_t t;
        uint32_t alpha;
    } cases[] = {{0, 255}, {500, 128}, {999, 1}, {1000, 255}};
    for (const auto& c : cases) {
        drawFadeOverlay(target, source, c.t);
        EXPECT_EQ(alphaAt(target, 10, 10), c.alpha) << c.t;
        EXPECT_EQ(target.GetPixel(10, 10).m_v & 0xFFFFFF, 0x3366CCu) << c.t;
    }
}

} // namespace

namespace {

const uint32_t kIconInk = 0xFF505050u;

// The icon over an opaque background, as the view shows it.
vask::CImage32 over(const vask::CImage32& icon, uint32_t background)
{
    vask::CImage32 shown = filled(background);
    vask::TPaintContext32 ctx(vask::PAINT_NORMAL);
    shown.BltAll(ctx, 0, 0, icon);
    return shown;
}

// A 4 x 4 square of dark ink in the middle of a clear icon.
vask::CImage32 inkSquare()
{
    vask::CImage32 icon = filled(0);
    for (int y = 30; y < 34; ++y) {
        for (int x = 30; x < 34; ++x)
            icon.SetPixel(x, y, vask::TPixel32{kIconInk});
    }
    return icon;
}

} // namespace

// The canvas buttons' dark ink sits over the white page or the grey surround
// (0x707070 by default, darker in the dark style): with its light rim it
// stands out 3:1 from either, and the ink itself is kept.
TEST(CanvasIndicatorsTest, AButtonIconsRimLetsItsInkStandOutOverThePageAndTheSurround)
{
    const vask::CImage32 bare = inkSquare();
    vask::CImage32 icon = bare;
    addLightRim(icon);
    const vask::TRect all(0, 0, kSide, kSide);
    for (const uint32_t background : {0xFFFFFFFFu, 0xFF707070u, 0xFF505050u, 0xFF303030u}) {
        SCOPED_TRACE(background);
        EXPECT_GE(vask::InkContrast(over(icon, background), all, background), 3.0);
    }
    EXPECT_LT(vask::InkContrast(over(bare, 0xFF707070u), all, 0xFF707070u), 3.0) << "the fixture's ink alone is faint";
    EXPECT_EQ(icon.GetPixel(31, 31).m_v, kIconInk);
    // The rim: white and opaque up to its width from the ink, nothing beyond.
    EXPECT_EQ(icon.GetPixel(30 - kIconRimWidth, 31).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(icon.GetPixel(33 + kIconRimWidth, 33 + kIconRimWidth).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(alphaAt(icon, 29 - kIconRimWidth, 31), 0u);
    EXPECT_EQ(alphaAt(icon, 31, 34 + kIconRimWidth), 0u);
}
