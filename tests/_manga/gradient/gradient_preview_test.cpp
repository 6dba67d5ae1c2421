/*
 * Checks the small gradient preview drawn on a button: the geometry chosen for a shape and spread,
 * the checker behind it, and the colours at its ends. GradientPreviewShape is tested by itself,
 * and DrawGradientPreview through the pixels and tables it leaves behind. Kinds 0 to 2 are drawn
 * from the two colours and leave the 32-bit table empty, while kind 3 fills both tables from the
 * gradient passed in.
 */
#include "_manga/core/ui_scale.h"
#include "_manga/gradient/gradient.h"
#include "_manga/gradient/gradient_preview.h"
#include "_manga/image/gradient_shape.h"
#include "_manga/image/image.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(GradientPreviewTest, TheGeometryOfEachShapeAndSpreadOnA120By24Button)
{
    // A linear gradient without repeat runs the full width at half height. With a repeat or
    // reflect it stops 24 pixels short of both ends, which leaves room for the spread to show. The
    // circular and angular rows share one line from (24, 4) to (72, 19), though their spreads
    // differ.
    struct Case {
        int shape, spread;
        double x0, y0, x1, y1;
    } cases[] = {
        {GRADIENT_LINEAR, GRADIENT_REPEAT_NONE, 0, 12, 120, 12},
        {GRADIENT_LINEAR, GRADIENT_REPEAT, 24, 12, 96, 12},
        {GRADIENT_LINEAR, GRADIENT_REFLECT, 24, 12, 96, 12},
        {GRADIENT_CIRCULAR, GRADIENT_REPEAT_NONE, 24, 4, 72, 19},
        {GRADIENT_ANGULAR, GRADIENT_REFLECT, 24, 4, 72, 19},
    };
    for (const Case& c : cases) {
        const TGradationShape shape = GradientPreviewShape(120, 24, c.shape, c.spread);
        EXPECT_EQ(shape.x0, c.x0) << c.shape << c.spread;
        EXPECT_EQ(shape.y0, c.y0) << c.shape << c.spread;
        EXPECT_EQ(shape.x1, c.x1) << c.shape << c.spread;
        EXPECT_EQ(shape.y1, c.y1) << c.shape << c.spread;
        EXPECT_EQ(shape.type, c.shape);
        EXPECT_EQ(shape.spread, c.spread);
        EXPECT_TRUE(shape.antiAlias);
    }
}

class PreviewScale : public ::testing::TestWithParam<std::pair<double, int>>
{
protected:
    // The scale outlives the test object, and other tests here count on checker squares of 4
    // pixels, so it goes back to 1.0.
    void TearDown() override { SetUIScale(1.0); }
};

TEST_P(PreviewScale, TheCheckerSquaresAreHalfThePeriod)
{
    SetUIScale(GetParam().first);
    const int square = GetParam().second;
    CImage32 image(120, 24);
    TGradientTable32 table32;
    TGradientTable64 table64;
    // Kind 3 without a gradient draws nothing over the checker, so its squares can be read
    // directly and the table stays empty.
    DrawGradientPreview(image, 3, 0, 0, 0xFF000000u, 0xFFFFFFFFu, nullptr, table32, table64);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(square - 1, 0).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(square, 0).m_v, 0xFFD0D0D0u);
    EXPECT_EQ(image.GetPixel(square, square).m_v, 0xFFFFFFFFu);
    EXPECT_TRUE(table32.entries.empty());
}

// The square does not simply grow with the scale: 1.0 gives 4 pixels, but 2.5 and 3.0 both give 8.
INSTANTIATE_TEST_SUITE_P(Scales, PreviewScale,
                         ::testing::Values(std::make_pair(1.0, 4), std::make_pair(2.5, 8), std::make_pair(3.0, 8)));

TEST(GradientPreviewTest, TheCustomKindTakesTheGradientsShapeIntoTheGradationTables)
{
    CGradient gradient;
    gradient.AddColorStop(0xFFFF0000u, 1.0, GRADIENT_CURVE_LINEAR, 0.0);
    gradient.AddColorStop(0xFF0000FFu, 1.0, GRADIENT_CURVE_LINEAR, 1.0);
    gradient.SetType(GRADIENT_ANGULAR);
    gradient.SetSpread(GRADIENT_REFLECT);
    gradient.SetAntiAlias(false);
    TGradientTable32 table32;
    TGradientTable64 table64;
    CImage32 image(120, 24);
    // The shape and spread passed here differ from the gradient's own, so the table shows which of
    // them were used: the gradient's.
    DrawGradientPreview(image, 3, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE, 0xFF000000u, 0xFFFFFFFFu, &gradient,
                        table32, table64);
    EXPECT_EQ(table32.type, GRADIENT_ANGULAR);
    EXPECT_EQ(table32.spread, GRADIENT_REFLECT);
    EXPECT_FALSE(table32.antiAlias);
    ASSERT_EQ(table32.entries.size(), 65536u);
    ASSERT_EQ(table64.entries.size(), 65536u);
    EXPECT_EQ(table32.entries.front(), 0xFFFF0000u);
    // The first entry is exactly red, but the last is only required to be close to blue, hence the
    // ranges.
    EXPECT_GT(table32.entries.back() & 0xFFu, 0xF0u);
    EXPECT_LT(table32.entries.back() >> 16 & 0xFFu, 0x10u);
    // Drawn over the whole image: no checker square is left.
    EXPECT_NE(image.GetPixel(0, 0).m_v, 0xFFFFFFFFu);
    EXPECT_NE(image.GetPixel(119, 23).m_v, 0xFFD0D0D0u);
}

// Each channel of a within 6 of b's.
bool Near(uint32_t a, uint32_t b)
{
    // Covers alpha as well as the three colours. The bytes are subtracted as int, so that 0x10 -
    // 0x12 is -2 and does not wrap round to a huge value.
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
        if (d < -6 || d > 6)
            return false;
    }
    return true;
}

TEST(GradientPreviewTest, TwoColourKindsRunFromTheForegroundAlongTheButton)
{
    // Kinds 1 and 2 let the checker show at their transparent end: white at
    // (119, 12), grey at (0, 12).
    struct Case {
        int kind;
        uint32_t left, right;
    } cases[] = {
        {0, 0xFFFF0000u, 0xFF0000FFu},
        {1, 0xFFFF0000u, 0xFFFFFFFFu},
        {2, 0xFFD0D0D0u, 0xFFFF0000u},
    };
    for (const Case& c : cases) {
        CImage32 image(120, 24);
        TGradientTable32 table32;
        TGradientTable64 table64;
        DrawGradientPreview(image, c.kind, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE, 0xFFFF0000u, 0xFF0000FFu,
                            nullptr, table32, table64);
        // Compared with a tolerance, because the end pixels may already hold a little of the other
        // end's colour.
        EXPECT_TRUE(Near(image.GetPixel(0, 12).m_v, c.left)) << c.kind << std::hex << " " << image.GetPixel(0, 12).m_v;
        EXPECT_TRUE(Near(image.GetPixel(119, 12).m_v, c.right)) << c.kind << std::hex << " " << image.GetPixel(119, 12).m_v;
        EXPECT_TRUE(table32.entries.empty());
    }
}

} // namespace
} // namespace vask
