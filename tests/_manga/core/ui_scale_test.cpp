/*
 * Checks the process-wide UI scale factor and the helpers that turn sizes into scaled pixels. Each
 * test sets the factor, directly or from a DPI value, and then reads it back through the getters
 * or the scaling functions. Because the factor outlives a test, the fixture puts it back
 * afterwards.
 */
#include "_manga/core/ui_scale.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

// Restores the factor of 1 that every other test of the process expects.
class UIScaleTest : public ::testing::Test {
protected:
    void TearDown() override { SetUIScale(1.0); }
};

TEST_F(UIScaleTest, SetClampsToTheSupportedRange)
{
    const struct {
        double in;
        double out;
    } cases[] = {{0.05, 0.1}, {0.1, 0.1}, {1.25, 1.25}, {3.0, 3.0}, {4.0, 3.0}, {-1.0, 0.1}};
    for (const auto& c : cases) {
        SetUIScale(c.in);
        EXPECT_DOUBLE_EQ(GetUIScale(), c.out) << c.in;
    }
}

TEST_F(UIScaleTest, ScreenResolutionTruncatesTheDpiBeforeDividing)
{
    // 143.9 is cut to 143 before the division by 96. The range limit applies after it: 5 / 96 is
    // about 0.05 and becomes 0.1, and 480 / 96 = 5 becomes 3.
    const struct {
        double dpi;
        double scale;
    } cases[] = {{96.0, 1.0}, {144.0, 1.5}, {120.0, 1.25}, {143.9, 143.0 / 96.0}, {5.0, 0.1}, {480.0, 3.0}};
    for (const auto& c : cases) {
        SetUIScaleFromDpi(c.dpi);
        EXPECT_DOUBLE_EQ(GetUIScale(), c.scale) << c.dpi;
    }
}

TEST_F(UIScaleTest, SizesRoundUp)
{
    SetUIScale(1.25);
    // 12.5 rounds up to 13 and 1.25 to 2, while 8 * 1.25 is exactly 10 and gains nothing.
    EXPECT_EQ(ScaleUI(10), 13);
    EXPECT_EQ(ScaleUI(8), 10);
    EXPECT_EQ(ScaleUI(0), 0);
    EXPECT_EQ(ScaleUI(1), 2);
    EXPECT_EQ(ScaleUIInt(10, 0.5), 7); // 6.25
    EXPECT_EQ(ScaleUIInt(4, 2.0), 10);
    EXPECT_DOUBLE_EQ(ScaleUIF(3.0), 3.75);

    SetUIScale(1.0);
    for (int32_t n : {0, 1, 7, 100, 4096}) {
        EXPECT_EQ(ScaleUI(n), n);
    }
    // Negative sizes round towards zero, as a ceiling does.
    SetUIScale(1.5);
    EXPECT_EQ(ScaleUI(-3), -4);
}

TEST_F(UIScaleTest, IconStepsAndIntegerScale)
{
    // The icon size jumps from 16 to 32 at a factor of 2 and stays there at 3. The whole factor
    // drops its fraction, yet 0.5 still gives 1 and not 0.
    const struct {
        double scale;
        int32_t step16;
        int32_t whole;
    } cases[] = {{0.5, 16, 1}, {1.0, 16, 1}, {1.99, 16, 1}, {2.0, 32, 2}, {2.5, 32, 2}, {3.0, 32, 3}};
    for (const auto& c : cases) {
        SetUIScale(c.scale);
        EXPECT_EQ(ScaleUIStep(16), c.step16) << c.scale;
        EXPECT_EQ(GetUIScaleInt(), c.whole) << c.scale;
    }
}

} // namespace
