/*
 * Checks the bar on which gradient stops are shown and dragged: its layout, hit test, drag limits
 * and painting. The fixture's size puts position p at x = 10 + 200 * p, and the pixel numbers in
 * the tests follow from that. A press selects a stop and starts the drag, moves change its
 * position in the gradient passed in, and the release ends the drag but leaves the selection.
 */
#include "_manga/brush/brush_env.h"
#include "_manga/gradient/gradient.h"
#include "_manga/gradient/gradient_anchor_bar.h"
#include "_manga/pixel/pixel.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace vask {
namespace {

// Makes opaque black stops in the order given, so a test can address a stop by its place in the
// list.
CGradient StopsAt(std::initializer_list<double> positions)
{
    CGradient gradient;
    for (double p : positions)
        gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, p);
    return gradient;
}

// A bar 220 x 60: the strip is 200 wide from x 10, handles on y 30.
class AnchorBarTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_bar.Resize(220, 60)); }

    // Runs one whole drag along the handle line and returns where the stop ended. The stop is
    // found through m_selected, which still names it after the release.
    double Drag(CGradient& gradient, int from, std::initializer_list<int> path)
    {
        EXPECT_NE(m_bar.MousePress(gradient, from, 30), -1);
        for (int x : path)
            m_bar.MouseMove(gradient, x, 30);
        m_bar.MouseRelease();
        return gradient.GetStop(m_bar.m_selected)->pos;
    }

    CGradientAnchorBar m_bar;
};

TEST_F(AnchorBarTest, ResizeLeavesTenPixelsOnEachSideOfTheStrip)
{
    EXPECT_EQ(m_bar.m_strip.GetWidth(), 200);
    EXPECT_EQ(m_bar.m_strip.GetHeight(), 60);
    EXPECT_EQ(m_bar.GetWidth(), 220);
    EXPECT_EQ(m_bar.HandleX(0.5), 110);
}

TEST_F(AnchorBarTest, TheEndStopsNeverLeaveZeroAndOne)
{
    CGradient gradient = StopsAt({0.0, 1.0});
    EXPECT_EQ(Drag(gradient, 10, {60, 150, 215}), 0.0);
    EXPECT_EQ(Drag(gradient, 210, {150, 60, 0}), 1.0);
}

TEST_F(AnchorBarTest, AnInnerStopMovesOnlyStrictlyBetweenItsNeighbours)
{
    CGradient gradient = StopsAt({0.0, 0.5, 1.0});
    // x 60 is (60 - 10) / 200 = 0.25, which lies between the neighbours at 0 and 1.
    EXPECT_EQ(Drag(gradient, 110, {60}), 0.25);
    // At the left neighbour's position the stop stays where it was last placed.
    EXPECT_EQ(Drag(gradient, 60, {10}), 0.25);
    // The move to 40 is accepted as 0.15 and the one to 10 is refused, so the last accepted
    // position remains. Moves far outside the bar are refused in the same way and not clamped to
    // the neighbour.
    EXPECT_EQ(Drag(gradient, 60, {40, 10}), 0.15);
    EXPECT_EQ(Drag(gradient, 40, {-30}), 0.15);
    EXPECT_EQ(Drag(gradient, 40, {300}), 0.15);
    EXPECT_EQ(gradient.GetStop(0)->pos, 0.0);
    EXPECT_EQ(gradient.GetStop(2)->pos, 1.0);
}

TEST_F(AnchorBarTest, APressWithinSevenPixelsOfAHandleSelectsIt)
{
    const CGradient gradient = StopsAt({0.0, 0.5, 1.0});
    // The handles are at x 10, 110 and 210. (116, 36) is sqrt(72) = 8.49 away, truncated to 8, and
    // misses. The end handles can also be hit in the margins beside the strip, at x 3 and 217.
    struct Case {
        int x, y, hit;
    } cases[] = {
        {110, 30, 1}, {117, 30, 1}, {118, 30, -1}, {110, 37, 1}, {110, 38, -1},
        // sqrt(50) = 7.07 is truncated to 7.
        {115, 35, 1}, {116, 36, -1}, {3, 30, 0}, {2, 30, -1}, {217, 30, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_bar.HitStop(gradient, c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST_F(AnchorBarTest, APressBesideEveryHandleKeepsTheSelectionAndStartsNoDrag)
{
    CGradient gradient = StopsAt({0.0, 0.5, 1.0});
    EXPECT_EQ(m_bar.MousePress(gradient, 110, 30), 1);
    m_bar.MouseRelease();
    // x 160 is 50 pixels from the handles at 110 and 210.
    EXPECT_EQ(m_bar.MousePress(gradient, 160, 30), -1);
    EXPECT_EQ(m_bar.m_selected, 1);
    EXPECT_EQ(m_bar.m_dragged, -1);
    // With a drag running, this move would put stop 1 at 0.25.
    m_bar.MouseMove(gradient, 60, 30);
    EXPECT_EQ(gradient.GetStop(1)->pos, 0.5);
}

TEST_F(AnchorBarTest, OfTwoStopsAtOnePositionTheLowerIndexWins)
{
    // Position 0.4 is x 90, where stops 1 and 2 lie on top of each other.
    const CGradient gradient = StopsAt({0.0, 0.4, 0.4, 1.0});
    int hovered = -1;
    EXPECT_TRUE(m_bar.HoverStop(gradient, 90, 30, hovered));
    EXPECT_EQ(hovered, 1);
    // A miss sets the hovered index back to -1, whereas a press that misses keeps the selection.
    EXPECT_FALSE(m_bar.HoverStop(gradient, 150, 30, hovered));
    EXPECT_EQ(hovered, -1);
}

TEST_F(AnchorBarTest, TheStripShowsOnePeriodAndTheHandlesOverTheBackground)
{
    CGradient gradient;
    gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, 0.0);
    gradient.AddColorStop(0xFFFFFFFFu, 1.0, GRADIENT_CURVE_LINEAR, 0.5);
    gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, 1.0);
    // The bar has to show a single period without changing the gradient it was given, so the
    // repeat must still be 4 after painting.
    gradient.SetRepeat(4);
    m_bar.m_selected = 2;
    CBrushEnv env;
    m_bar.Paint(nullptr, env, gradient, 0xFF123456u, 0, 0);
    EXPECT_EQ(gradient.GetRepeat(), 4);
    // x 5 and 215 are in the margins outside the strip, and y 5 is well above the handles.
    EXPECT_EQ(m_bar.GetPixel(5, 5).m_v, 0xFF123456u);
    EXPECT_EQ(m_bar.GetPixel(215, 5).m_v, 0xFF123456u);
    // One period: white in the middle only, dark at a quarter (four periods
    // would be white there).
    auto blue = [this](int x) { return m_bar.GetPixel(x, 5).m_v & 0xFFu; };
    EXPECT_GT(blue(110), 240u);
    // x 60 is position 0.25, halfway from black to white, so its blue is near 127.
    EXPECT_GT(blue(60), 100u);
    EXPECT_LT(blue(60), 160u);
    EXPECT_LT(blue(12), 10u);
    // Handles: black 9 x 9, a white or (selected) accent 5 x 5 centre.
    EXPECT_EQ(m_bar.GetPixel(110 - 4, 30).m_v, 0xFF000000u);
    // The handle at 110 covers x 106 to 114 and its centre 108 to 112, so 112 is still white and
    // 113 is black again.
    EXPECT_EQ(m_bar.GetPixel(110, 30).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(m_bar.GetPixel(112, 32).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(m_bar.GetPixel(113, 30).m_v, 0xFF000000u);
    EXPECT_EQ(m_bar.GetPixel(210, 30).m_v, GetAccentColor().m_v);
    EXPECT_EQ(m_bar.GetPixel(10, 30).m_v, 0xFFFFFFFFu);
}

} // namespace
} // namespace vask
