/*
 * Lays out colour pickers at small known sizes and checks the rectangles, marker positions and
 * pixels that result. Kind 0 is a square beside a hue bar, kind 1 a square inside a hue ring.
 * Picker tests set a colour or send mouse calls, then compare GetColor, the colour held, with
 * GetBoxColor, the pixel under the square's marker. The colour box and swatch tests call the
 * drawing functions straight on images, with no picker.
 */
#include "_manga/raster/color_picker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace vask;

// Pixels are 0xAARRGGBB: a shift by 24 gives the alpha and a mask of 0xFF gives blue.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

// A picker of the kind laid out for a widget, as its widget builds it.
std::unique_ptr<CColorPicker> MakePicker(int kind, int w, int h)
{
    auto picker = std::make_unique<CColorPicker>();
    picker->Reset();
    // The kind goes in before the size, so that Resize lays out the right one at once.
    picker->SetKind(kind);
    picker->Resize(w, h, 1.0);
    return picker;
}

TEST(ColorPickerTest, BarLayoutAtScaleOne)
{
    auto picker = MakePicker(0, 128, 100);
    // The bar takes the last 20 columns, 128 - 20 = 108, and a gap of 4 leaves the square 104
    // columns, 0 to 103.
    EXPECT_EQ(picker->m_hueBarRect, TRect(108, 0, 20, 100));
    EXPECT_EQ(picker->m_boxRect, TRect(0, 0, 104, 100));
    // Never touched: slot 0 sits on the black corner.
    EXPECT_EQ(picker->m_boxX[0], 0);
    EXPECT_EQ(picker->m_boxY[0], 99);
    EXPECT_EQ(picker->GetBoxColor(), kBlack);
    // The bar runs from red at the top through magenta and blue.
    EXPECT_EQ(picker->m_hueBar.GetPixel(10, 0).m_v, kRed);
    // Row 33 of 100 is a third of the way down, close to pure blue. The coordinates are those of
    // the bar's own image, not of the widget.
    EXPECT_EQ(picker->m_hueBar.GetPixel(10, 33).m_v & 0xFFu, 0xFFu);
}

TEST(ColorPickerTest, WheelLayoutSitsTopLeft)
{
    auto picker = MakePicker(1, 200, 100);
    // The wheel's side is the smaller of 200 and 100. Its outer radius 50 less the ring's 18
    // leaves 32; a square inside that circle can have a side of at most 32 x 1.414 = 45.2, and 44
    // centred starts at (100 - 44) / 2 = 28.
    EXPECT_EQ(CColorPicker::RingThickness(100), 18);
    EXPECT_EQ(CColorPicker::RingInnerRadius(100), 32);
    EXPECT_EQ(CColorPicker::WheelBoxSide(100), 44);
    EXPECT_EQ(picker->m_ringMask.GetWidth(), 100);
    EXPECT_EQ(picker->m_boxRect, TRect(28, 28, 44, 44));
    // The ring is opaque in its band and clear at the centre and the corners.
    EXPECT_EQ(picker->m_ring.GetPixel(95, 50).m_v >> 24, 0xFFu);
    EXPECT_EQ(picker->m_ring.GetPixel(50, 50).m_v >> 24, 0u);
    EXPECT_EQ(picker->m_ring.GetPixel(2, 2).m_v >> 24, 0u);
}

TEST(ColorPickerTest, TooNarrowWidgetsKeepTheLayout)
{
    auto picker = MakePicker(0, 128, 100);
    // 24 columns less 20 for the bar and 4 for the gap leave the square none, so the layout of 128
    // x 100 has to stay.
    picker->Resize(24, 100, 1.0);
    picker->Resize(0, 50, 1.0);
    EXPECT_EQ(picker->m_boxRect, TRect(0, 0, 104, 100));
}

TEST(ColorPickerTest, BlackAndRedLandOnTheFirstExactMatch)
{
    auto picker = MakePicker(0, 128, 100);
    picker->SetColor(kBlack);
    // Black fills the square's bottom row at any hue, so many positions match exactly; these
    // values pin the one the search settles on.
    EXPECT_EQ(picker->m_hueRow[0], 97);
    EXPECT_EQ(picker->m_boxX[0], 0);
    EXPECT_EQ(picker->m_boxY[0], 99);
    EXPECT_EQ(picker->GetBoxColor(), kBlack);

    picker->SetColor(kRed);
    EXPECT_EQ(picker->m_hueRow[0], 0);
    EXPECT_EQ(picker->m_boxX[0], 103);
    EXPECT_EQ(picker->m_boxY[0], 0);
    EXPECT_EQ(picker->GetBoxColor(), kRed);
    EXPECT_EQ(picker->GetColor(), kRed);
}

TEST(ColorPickerTest, ColourSetBeforeTheFirstLayoutIsFoundAtIt)
{
    CColorPicker picker;
    picker.Reset();
    picker.SetKind(0);
    picker.SetColor(kRed);
    // There is no square to read from yet, so this has to be the held colour.
    EXPECT_EQ(picker.GetColor(), kRed);
    picker.Resize(128, 100, 1.0);
    // An untouched marker would sit on the black corner, so these values show that the layout
    // searched for the held colour.
    EXPECT_EQ(picker.m_hueRow[0], 0);
    EXPECT_EQ(picker.m_boxX[0], 103);
    EXPECT_EQ(picker.GetBoxColor(), kRed);
}

// Colours picked on the square come back under the marker after SetColor,
// in both kinds.
TEST(ColorPickerTest, PickedColoursRoundTrip)
{
    struct Case {
        int kind;
        int x, y;
    };
    // In kind 0 the presses at x = 115 hit the hue bar (108 to 127), the others the square. In
    // kind 1 the square covers 28 to 71, and (94, 50) is 44 from the centre, on the ring.
    const Case cases[] = {{0, 20, 30}, {0, 90, 10}, {0, 60, 70}, {0, 115, 40}, {0, 115, 80},
                          {1, 40, 40}, {1, 60, 35}, {1, 94, 50}};
    for (const Case& c : cases) {
        auto source = MakePicker(c.kind, 128, 100);
        source->MouseDown(c.x, c.y);
        source->MouseUp();
        const uint32_t picked = source->GetColor();
        ASSERT_EQ(picked >> 24, 0xFFu);
        // Ring presses pick from the square's unchanged marker: move it too.
        if (c.kind == 1 && !(c.x >= 28 && c.x < 72)) {
            source->MouseDown(45, 45);
            source->MouseUp();
        }
        // Read again, since the second press may have changed the colour.
        const uint32_t colour = source->GetColor();
        auto target = MakePicker(c.kind, 128, 100);
        target->SetColor(colour);
        // GetColor could merely echo what SetColor was given; GetBoxColor shows that the search
        // reached a pixel of exactly that colour.
        EXPECT_EQ(target->GetColor(), colour) << c.kind << " " << c.x << "," << c.y;
        EXPECT_EQ(target->GetBoxColor(), colour) << c.kind << " " << c.x << "," << c.y;
    }
}

TEST(ColorPickerTest, DragsClampToTheSquareAndPressesElsewhereDoNothing)
{
    auto picker = MakePicker(0, 128, 100);
    picker->SetColor(kRed);
    picker->MouseDown(50, 50);
    EXPECT_TRUE(picker->m_dragBox);
    // Column -40 becomes 0 and row 500 becomes 99, the black corner.
    picker->MouseMove(-40, 500);
    EXPECT_EQ(picker->m_boxX[0], 0);
    EXPECT_EQ(picker->m_boxY[0], 99);
    EXPECT_EQ(picker->GetColor(), kBlack);
    picker->MouseUp();
    EXPECT_FALSE(picker->m_dragBox);

    // The gap between square and bar hits nothing; moves then change nothing.
    picker->SetColor(kRed);
    picker->MouseDown(105, 50);
    EXPECT_FALSE(picker->m_dragBox || picker->m_dragHue);
    picker->MouseMove(10, 10);
    EXPECT_EQ(picker->GetColor(), kRed);

    // A bar drag follows the clamped row.
    picker->MouseDown(115, 50);
    // Column 200 is off the bar, yet the drag goes on; row -30 becomes 0.
    picker->MouseMove(200, -30);
    EXPECT_EQ(picker->m_hueRow[0], 0);
}

TEST(ColorPickerTest, RingStartsOnePixelOutsideItsInnerEdge)
{
    auto picker = MakePicker(1, 200, 100);
    // The inner radius is 32, yet 33 still misses and 34 hits. On the outer side 50 hits and 51
    // misses.
    picker->MouseDown(50 + 33, 50);
    EXPECT_FALSE(picker->m_dragHue);
    // Released between presses, so that a drag left from one cannot pass for a hit by the next.
    picker->MouseUp();
    picker->MouseDown(50 + 34, 50);
    EXPECT_TRUE(picker->m_dragHue);
    picker->MouseUp();
    picker->MouseDown(50, 50 + 50);
    EXPECT_TRUE(picker->m_dragHue);
    picker->MouseUp();
    picker->MouseDown(50, 50 + 51);
    EXPECT_FALSE(picker->m_dragHue);
}

TEST(ColorPickerTest, ShrinkingWheelKeepsTheMarkerInsideItsSquare)
{
    auto picker = MakePicker(1, 300, 300);
    picker->SetColor(0xFF102030u);
    // The marker has to start below row 44, or it would fit the smaller square anyway and the test
    // would show nothing. The colour is dark, at most 0x30 in a channel, so it lies low in the
    // square.
    ASSERT_GT(picker->m_boxY[0], 44);
    picker->Resize(100, 100, 1.0);
    EXPECT_LT(picker->m_boxX[0], 44);
    EXPECT_LT(picker->m_boxY[0], 44);
    picker->Render(0xFFF0F0F0u);
    EXPECT_EQ(picker->GetBoxColor() >> 24, 0xFFu);
}

TEST(ColorPickerTest, ColorBoxCornersAndEdges)
{
    CImage32 box(50, 40);
    FillColorBox(0xFF00FF00u, box);
    EXPECT_EQ(box.GetPixel(0, 0).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(box.GetPixel(49, 0).m_v, 0xFF00FF00u);
    for (int x : {0, 25, 49})
        EXPECT_EQ(box.GetPixel(x, 39).m_v, kBlack) << x;
    // Value falls downwards along the left column.
    EXPECT_GT(box.GetPixel(0, 10).m_v & 0xFFu, box.GetPixel(0, 30).m_v & 0xFFu);
}

TEST(ColorPickerTest, RenderedBarShowsTheMarkerInThePickedColour)
{
    auto picker = MakePicker(0, 128, 100);
    picker->SetColor(kRed);
    picker->Render(0xFF123456u);
    EXPECT_EQ(picker->m_view.GetPixel(105, 50).m_v & 0xFFFFFFu, 0x123456u);
    // The marker's centre shows the colour under it (here the top-right corner).
    EXPECT_EQ(picker->m_view.GetPixel(103, 0).m_v & 0xFFFFFFu, 0xFF0000u);
    // Five columns from the centre the square is still nearly pure red, so the white comes from
    // the marker's outline.
    EXPECT_EQ(picker->m_view.GetPixel(98, 0).m_v & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(ColorPickerTest, SwatchesAtScaleTwo)
{
    CImage32 pair(60, 60);
    pair.Fill(TPixel32{0xFF808080u});
    DrawForeBackColor(pair, 0xFF0000FFu, 0xFF00FF00u, 60, 45, true, 2.0);
    for (int x : {0, 3})
        EXPECT_EQ(pair.GetPixel(x, 20).m_v, kRed) << x;
    EXPECT_EQ(pair.GetPixel(4, 20).m_v, 0xFF0000FFu);
    EXPECT_EQ(pair.GetPixel(55, 55).m_v, 0xFF00FF00u);

    CImage32 clear(60, 60);
    DrawTransparentColor(clear, 4, true, 2.0);
    // Red frame 4 wide, then the grey 2-pixel frame, then 16-pixel cells.
    EXPECT_EQ(clear.GetPixel(3, 30).m_v, kRed);
    EXPECT_EQ(clear.GetPixel(5, 30).m_v, 0xFF808080u);
    // The cells count from the red frame's inner edge at 4, under the grey frame: 4 to 19 is
    // white, 20 to 35 grey, and 36 starts the next white one.
    EXPECT_EQ(clear.GetPixel(19, 10).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(clear.GetPixel(20, 10).m_v, 0xFFE0E0E0u);
    EXPECT_EQ(clear.GetPixel(36, 10).m_v, 0xFFFFFFFFu);

    CImage32 badge(10, 10);
    DrawColorBadge(badge, 0xFF00FF00u, 1.0);
    EXPECT_EQ(badge.GetPixel(5, 5).m_v, 0xFF00FF00u);
    EXPECT_NE(badge.GetPixel(0, 5).m_v, 0xFF00FF00u);
}

} // namespace
