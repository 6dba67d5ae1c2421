/*
 * Checks the conversion between 16-bit-per-channel pixels and hue, lightness and saturation: each
 * direction against fixed values, then both in a row. Hue is in degrees, the other two run from 0
 * to 1, and alpha takes no part in the colour.
 */
#include "_manga/filter/colour_conversion.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Packs alpha into the top 16 bits, then red, green and blue. Nothing is masked, so each argument
// must be at most 0xFFFF.
uint64_t Rgb16(uint64_t r, uint64_t g, uint64_t b, uint64_t a = 0xFFFF)
{
    return a << 48 | r << 32 | g << 16 | b;
}

TEST(ColourConversion, RgbToHls16)
{
    struct {
        uint64_t pixel;
        float hue, lightness, saturation;
    } const cases[] = {
        {Rgb16(0xFFFF, 0xFFFF, 0xFFFF), 0, 1, 0},
        {Rgb16(0, 0, 0), 0, 0, 0},
        {Rgb16(0xFFFF, 0, 0), 0, 0.5f, 1},
        {Rgb16(0, 0, 0xFFFF), 240, 0.5f, 1},
        // Green and blue tie: the green branch gives 180.
        {Rgb16(0, 0xFFFF, 0xFFFF), 180, 0.5f, 1},
        {Rgb16(0xFFFF, 0, 0xFFFF), 300, 0.5f, 1},
        {Rgb16(0x8000, 0x8000, 0x8000, 0), 0, 0x8000 / 65535.0f, 0},
    };
    for (const auto& c : cases) {
        // No expected value is -5, so an output left unwritten fails the comparison.
        float h = -5;
        float l = -5;
        float s = -5;
        EXPECT_TRUE(RgbToHls16(c.pixel, h, l, s));
        EXPECT_FLOAT_EQ(c.hue, h) << std::hex << c.pixel;
        EXPECT_FLOAT_EQ(c.lightness, l) << std::hex << c.pixel;
        EXPECT_FLOAT_EQ(c.saturation, s) << std::hex << c.pixel;
    }
    float h;
    float l;
    float s;
    // A pale yellow, lightness about 0.75. With the brightest channels full, saturation stays 1
    // above half lightness too.
    RgbToHls16(Rgb16(0xFFFF, 0xFFFF, 0x8000), h, l, s);
    EXPECT_GT(l, 0.5f);
    EXPECT_NEAR(1.0, s, 1e-6);
    EXPECT_FLOAT_EQ(60, h);
}

TEST(ColourConversion, HlsToRgb16KeepsAlpha)
{
    // A hue of -1 gives black if the saturation is not 0, and plain grey if it is: 0.25 * 65535 =
    // 16383.75, cut to 16383. A lightness of 2 ends as white.
    struct {
        float hue, lightness, saturation;
        uint64_t expected;
    } const cases[] = {
        {0, 0.5f, 1, Rgb16(0xFFFF, 0, 0, 0x1234)},
        {120, 0.5f, 1, Rgb16(0, 0xFFFF, 0, 0x1234)},
        {240, 0.5f, 1, Rgb16(0, 0, 0xFFFF, 0x1234)},
        {77, 1, 0, Rgb16(0xFFFF, 0xFFFF, 0xFFFF, 0x1234)},
        {-1, 0.5f, 0.5f, Rgb16(0, 0, 0, 0x1234)},
        {-1, 0.25f, 0, Rgb16(16383, 16383, 16383, 0x1234)},
        {0, 2.0f, 0, Rgb16(0xFFFF, 0xFFFF, 0xFFFF, 0x1234)},
    };
    for (const auto& c : cases) {
        // The channels 1, 2, 3 must all be replaced, while the alpha 0x1234 must survive.
        uint64_t pixel = Rgb16(1, 2, 3, 0x1234);
        EXPECT_TRUE(HlsToRgb16(c.hue, c.lightness, c.saturation, pixel));
        EXPECT_EQ(c.expected, pixel) << c.hue << " " << c.lightness << " " << c.saturation;
    }
}

TEST(ColourConversion, HlsRoundTrip)
{
    const uint64_t colours[] = {Rgb16(0x1234, 0xABCD, 0x7777), Rgb16(0xF000, 0x0F00, 0x00F0), Rgb16(9, 8, 7)};
    for (uint64_t colour : colours) {
        float h;
        float l;
        float s;
        RgbToHls16(colour, h, l, s);
        // Carries over alpha alone, so the colour compared below comes entirely from the
        // conversion.
        uint64_t back = colour & 0xFFFF000000000000ull;
        HlsToRgb16(h, l, s, back);
        for (int shift : {0, 16, 32}) {
            const int a = static_cast<int>((colour >> shift) & 0xFFFF);
            const int b = static_cast<int>((back >> shift) & 0xFFFF);
            // Rounding on the way there and back may move a channel by up to 2 of 65535.
            EXPECT_NEAR(a, b, 2) << std::hex << colour;
        }
    }
}

} // namespace
} // namespace vask
