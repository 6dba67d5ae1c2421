/*
 * Checks small value helpers for sizes, rectangles, colours and combo box positions, then the
 * drawing of list selections, hover, insert marks and nested outlines. The helpers run through
 * tables of inputs and expected results. The drawing tests compare pixels with a single reference
 * blend or with computed rings. Dark theme and UI scale are global settings, so tests that change
 * them save the old value first and put it back.
 */
#include "_manga/raster/list_draw.h"

#include "_manga/pixel/global_options.h"
#include "_manga/image/image_view.h"
#include "_manga/core/ui_scale.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

uint32_t AlphaAt(const CImage32& image, int x, int y)
{
    return image.GetPixel(x, y).m_v >> 24;
}

// The colour an opaque white pixel gets from one blend of c at opacity o.
uint32_t BlendedOnWhite(uint32_t c, uint32_t o)
{
    // Taking the expected value from BlendPixel lets the tests state a colour and an opacity
    // without repeating the blend's rounding.
    CImage32 pixel(1, 1);
    pixel.Fill(TPixel32{0xFFFFFFFFu});
    pixel.BlendPixel(0, 0, TPixel32{c}, o);
    return pixel.GetPixel(0, 0).m_v;
}

// ---- value helpers ----

TEST(ValueHelpers, ImageSizesAreClampedToTheCanvasRange)
{
    struct TCase {
        int32_t w, h, outW, outH;
    };
    const TCase cases[] = {{0, 40000, 1, 32760}, {-5, 1, 1, 1}, {32760, 32761, 32760, 32760}, {640, 480, 640, 480}};
    for (const TCase& c : cases) {
        int32_t w = c.w;
        int32_t h = c.h;
        ClampImageSize(w, h);
        EXPECT_EQ(w, c.outW) << c.w;
        EXPECT_EQ(h, c.outH) << c.h;
    }
}

// A negative width moves the origin: x = 10 with w = -4 becomes x = 6 with w = 4.
// EqualizeMagnitude gives both values the larger magnitude and keeps their signs, so (3, -5)
// becomes (5, -5). A zero first value turns negative, as (0, 2) gives (-2, 2).
TEST(ValueHelpers, RectanglesAndMagnitudes)
{
    double x = 10, y = 5, w = -4, h = 3;
    NormalizeRectD(x, y, w, h);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(h, 3);

    struct TCase {
        double a, b, outA, outB;
    };
    const TCase cases[] = {{3, -5, 5, -5}, {0, 2, -2, 2}, {-7, 1.5, -7, 7}, {0, 0, 0, 0}};
    for (const TCase& c : cases) {
        double a = c.a;
        double b = c.b;
        EqualizeMagnitude(a, b);
        EXPECT_EQ(a, c.outA) << c.a << "," << c.b;
        EXPECT_EQ(b, c.outB) << c.a << "," << c.b;
    }
}

TEST(ValueHelpers, LayerClipModeTakesTheStrongestFlag)
{
    EXPECT_EQ(GetLayerClipMode(false, false, false), 0);
    EXPECT_EQ(GetLayerClipMode(true, false, false), 1);
    EXPECT_EQ(GetLayerClipMode(true, true, false), 2);
    EXPECT_EQ(GetLayerClipMode(true, true, true), 3);
    EXPECT_EQ(GetLayerClipMode(false, false, true), 3);
}

// Alpha plays no part. For 0x804020 the channels are 128, 64 and 32, so saturation is 96 / 128 =
// 0.75 and hue is 60 * (64 - 32) / 96 = 20.
TEST(ValueHelpers, ColourToHsv)
{
    struct TCase {
        uint32_t colour;
        float hue, saturation, value;
    };
    const TCase cases[] = {
        {0xFFFF0000u, 0, 1, 1},           {0xFF0000FFu, 240, 1, 1},        {0xFF00FF00u, 120, 1, 1},
        {0x00808080u, 0, 0, 128 / 255.f}, {0xFFFFFF00u, 60, 1, 1},         // red wins the tie
        {0xFFFF00FFu, 300, 1, 1},         {0xFF000000u, 0, 0, 0},          {0xFF804020u, 20, 0.75f, 128 / 255.f},
    };
    for (const TCase& c : cases) {
        // No expected result is -1, so an output left unwritten fails the check.
        float h = -1, s = -1, v = -1;
        ColorToHsvF(TPixel32{c.colour}, h, s, v);
        EXPECT_NEAR(h, c.hue, 1e-4) << std::hex << c.colour;
        EXPECT_NEAR(s, c.saturation, 1e-6) << std::hex << c.colour;
        EXPECT_NEAR(v, c.value, 1e-6) << std::hex << c.colour;
    }
}

// Up to 40 the position equals the value, and from there each position adds 10, so position 50 is
// 40 + 10 * 10 = 140. A value between two entries takes the lower one: 55 gives 41. The second
// pair of functions puts -1 at position 0 and moves the rest up by one.
TEST(ValueHelpers, ComboPositionsOfSizeLists)
{
    struct TCase {
        int index, value;
    };
    const TCase plain[] = {{0, 0}, {40, 40}, {41, 50}, {42, 60}, {50, 140}};
    for (const TCase& c : plain) {
        EXPECT_EQ(ComboIndexToValue(c.index), c.value);
        EXPECT_EQ(ValueToComboIndex(c.value), c.index);
    }
    EXPECT_EQ(ValueToComboIndex(55), 41);

    const TCase withNone[] = {{0, -1}, {1, 0}, {41, 40}, {42, 50}, {43, 60}};
    for (const TCase& c : withNone) {
        EXPECT_EQ(ComboIndexToValueOrNone(c.index), c.value);
        EXPECT_EQ(ValueOrNoneToComboIndex(c.value), c.index);
    }
}

// ---- list drawing helpers ----

TEST(ListDraw, SelectionAndHoverBlendTheListColours)
{
    CImage32 image(10, 4);
    image.Fill(TPixel32{0xFFFFFFFFu});
    FillListSelection(image, 0, 0, 3, 4, true);
    FillListSelection(image, 3, 0, 3, 4, false);
    EXPECT_EQ(image.GetPixel(1, 2).m_v, BlendedOnWhite(0xFF80C4F7u, 196));
    EXPECT_EQ(image.GetPixel(4, 2).m_v, BlendedOnWhite(0xFF80C4F7u, 148));

    // The theme is restored before the checks, so a failing check cannot pass a changed theme on
    // to later tests.
    const bool dark = IsDarkTheme();
    SetDarkTheme(false);
    FillListHover(image, 6, 0, 2, 4);
    SetDarkTheme(true);
    FillListHover(image, 8, 0, 2, 4);
    SetDarkTheme(dark);
    EXPECT_EQ(image.GetPixel(6, 0).m_v, BlendedOnWhite(0xFF80C4F7u, 24));
    EXPECT_EQ(image.GetPixel(9, 3).m_v, 0xFFFFFFFFu);

    // Dark hover leaves white unchanged, so it takes a black image to show that it lightens, here
    // from 0 to 12 per channel.
    CImage32 black(2, 2);
    black.Fill(TPixel32{0xFF000000u});
    SetDarkTheme(true);
    FillListHover(black, 0, 0, 2, 2);
    SetDarkTheme(dark);
    EXPECT_EQ(black.GetPixel(1, 1).m_v, 0xFF0C0C0Cu);
}

// The mark covers columns 1 to 4 and is symmetric about the boundary between rows 9 and 10, so the
// given y of 10 is the first row below the centre.
TEST(ListDraw, InsertMarkFadesAwayFromItsCentre)
{
    CImage32 image(6, 20);
    image.Fill(TPixel32{0});
    DrawInsertMark(image, 1, 10, 4, TPixel32{0xFF336699u});
    const uint32_t expected[20] = {0, 0, 0, 0, 0, 48, 64, 128, 192, 192, 192, 192, 128, 64, 48, 0, 0, 0, 0, 0};
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(AlphaAt(image, 2, y), expected[y]) << y;
        EXPECT_EQ(AlphaAt(image, 0, y), 0u) << y;
        EXPECT_EQ(AlphaAt(image, 5, y), 0u) << y;
    }
}

// Rings of a nested outline on a transparent image: 1 on each outline, 0 elsewhere.
template <class TImage>
void ExpectRings(const TImage& image, int x, int y, int w, int h, int n)
{
    for (int py = 0; py < image.m_height; ++py) {
        for (int px = 0; px < image.m_width; ++px) {
            bool onRing = false;
            for (int i = 0; i < n; ++i) {
                // Ring i is the rectangle moved in by i pixels on each side, with inclusive right
                // and bottom edges.
                const int l = x + i, t = y + i, r = x + w - 1 - i, b = y + h - 1 - i;
                onRing |= px >= l && px <= r && py >= t && py <= b && (px == l || px == r || py == t || py == b);
            }
            EXPECT_EQ(AlphaAt(image, px, py), onRing ? 255u : 0u) << px << "," << py;
        }
    }
}

TEST(ListDraw, NestedOutlinesOnFlatAndDisplayImages)
{
    CImage32 flat(12, 10);
    flat.Fill(TPixel32{0});
    DrawRectOutlines(flat, 1, 2, 9, 7, TPixel32{0xFF0000FFu}, 255, 2);
    ExpectRings(flat, 1, 2, 9, 7, 2);

    CImageView view(12, 10);
    view.Fill(TPixel32{0});
    DrawRectOutlines(view, 1, 2, 9, 7, TPixel32{0xFF0000FFu}, 255, 2);
    EXPECT_TRUE(view.Equals(flat));

    CImage32 none(4, 4);
    none.Fill(TPixel32{0});
    DrawRectOutlines(none, 0, 0, 4, 4, TPixel32{0xFF0000FFu}, 255, 0);
    EXPECT_TRUE(none.IsFilledWith(TPixel32{0}));
}

// Thickness is 1 pixel at scale 0.8 and 2 at 2.5. The margin of 2 is multiplied by that thickness,
// not by the scale: at 2.5 it is 4, so the box at 6 of size 8 grows to one at 2 of size 16.
TEST(ListDraw, ScaledOutlineThicknessAndMarginFollowTheUiScale)
{
    const double saved = GetUIScale();
    CImage32 thin(20, 20);
    thin.Fill(TPixel32{0});
    SetUIScale(0.8);
    DrawScaledRectOutline(thin, 6, 6, 8, 8, 2, TPixel32{0xFFFF0000u}, 255);
    ExpectRings(thin, 4, 4, 12, 12, 1);

    CImage32 thick(20, 20);
    thick.Fill(TPixel32{0});
    SetUIScale(2.5);
    DrawScaledRectOutline(thick, 6, 6, 8, 8, 2, TPixel32{0xFFFF0000u}, 255);
    SetUIScale(saved);
    ExpectRings(thick, 2, 2, 16, 16, 2);
}

} // namespace
} // namespace vask
