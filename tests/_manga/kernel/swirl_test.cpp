/*
 * Checks the swirl filter by running it in place on small images and comparing with a copy taken
 * beforehand or with values worked out by hand. The expected turn is largest at the centre and
 * fades to nothing at the ellipse inscribed in the image, so zero angle, the border and the
 * half-radius ring each have a known result.
 */
#include "_manga/kernel/swirl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace vask;

// Scales both distances by the half sizes, so the inscribed ellipse becomes the unit circle.
// Pixels at 0.999 or more count as outside and must keep their value.
bool InsideEllipse(int32_t i, int32_t j, int32_t w, int32_t h)
{
    const double cx = w * 0.5, cy = h * 0.5;
    const double dx = (i - cx) / cx, dy = (j - cy) / cy;
    return dx * dx + dy * dy < 0.999;
}

TEST(Swirl, AngleZeroReproducesTheImage)
{
    CImageTile32 image(140, 90);
    std::mt19937 rng(4);
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 140; ++x)
            image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(rng()) | 0xFF000000u});
    // A fully transparent pixel that still carries colour: even at angle zero it comes back as 0,
    // hence the exception in the comparison.
    image.SetPixel(70, 30, TPixel32{0x00ABCDEFu});
    CImageTile32 before(image);
    TFilterContext ctx;
    FilterSwirl32(ctx, image, 0.0);
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 140; ++x) {
            const uint32_t expected = x == 70 && y == 30 ? 0u : before.GetPixel(x, y).m_v;
            ASSERT_EQ(image.GetPixel(x, y).m_v, expected) << x << " " << y;
        }
}

TEST(Swirl, OutsideTheEllipseKeepsValuesInsideTurns)
{
    for (int32_t pass = 0; pass < 2; ++pass) {
        CImageTile8 grey(120, 60);
        // The ramp depends on x alone and peaks at 119 * 2 = 238, so it fits a byte without
        // wrapping.
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 120; ++x)
                grey.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x * 2)});
        CImageTile8 before(grey);
        TFilterContext ctx;
        FilterSwirl8(ctx, grey, pass == 0 ? 2.0 : -5.0);
        int32_t changed = 0;
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 120; ++x) {
                if (!InsideEllipse(x, y, 120, 60)) {
                    EXPECT_EQ(grey.GetPixel(x, y).m_v, before.GetPixel(x, y).m_v) << x << " " << y;
                }
                changed += grey.GetPixel(x, y).m_v != before.GetPixel(x, y).m_v;
            }
        EXPECT_GT(changed, 1000);
        EXPECT_EQ(grey.GetPixel(60, 30).m_v, before.GetPixel(60, 30).m_v); // the centre
        EXPECT_EQ(grey.GetPixel(0, 0).m_v, 0);
        EXPECT_EQ(grey.GetPixel(119, 59).m_v, 238);
    }
}

TEST(Swirl, HalfTurnMirrorsTheCentreRing)
{
    // A full turn at the centre is half a turn halfway out: the pixel right
    // of the centre at a quarter of the width comes from the left side.
    CImageTile32 image(200, 200);
    image.FillRect(0, 0, 100, 200, TPixel32{0xFF0000FFu});
    image.FillRect(100, 0, 100, 200, TPixel32{0xFFFF0000u});
    TFilterContext ctx;
    FilterSwirl32(ctx, image, 2 * M_PI);
    EXPECT_EQ(image.GetPixel(150, 100).m_v, 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(50, 100).m_v, 0xFFFF0000u);
    // At 99/100 of the radius about a hundredth of the turn is left, 3.6 degrees, so this pixel
    // still reads the right half.
    EXPECT_EQ(image.GetPixel(199, 100).m_v, 0xFFFF0000u);
}

} // namespace
