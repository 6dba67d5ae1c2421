/*
 * Checks the conversions between packed RGB pixels and hue, lightness or value, and saturation,
 * first on single pixels and then through whole images. Expected values come from fixed tables,
 * except for a round trip that compares a colour with itself. The tests hold to three rules: alpha
 * survives a conversion back to RGB, fractional channel values are cut rather than rounded, and a
 * hue outside 0 to 360 gives black unless saturation is 0. The image tests then apply hue shifts
 * and factors, with and without a mask.
 */
#include "_manga/image/colour_conversion.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Packs alpha, red, green and blue from the highest 16 bits down. The parameters are 64 bits wide
// so that the shift by 48 keeps its bits; a channel above 0xFFFF would spill into its neighbour.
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
        // -5 is no valid result, so an output the function forgets to write shows up as a
        // mismatch.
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
    // Red and green tie here, and the red branch gives 60 x (g - b) / (max - min) = 60. With a
    // maximum of 1, saturation above half lightness is (1 - min) / (1 - min) = 1.
    RgbToHls16(Rgb16(0xFFFF, 0xFFFF, 0x8000), h, l, s);
    EXPECT_GT(l, 0.5f);
    EXPECT_NEAR(1.0, s, 1e-6);
    EXPECT_FLOAT_EQ(60, h);
}

// The grey case at lightness 0.25 gives 0.25 x 65535 = 16383.75, stored as 16383, and its hue of
// -1 does not matter because saturation is 0. Lightness 2 is held at 0xFFFF.
TEST(ColourConversion, HlsToRgb16KeepsAlpha)
{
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
        // Only alpha is carried over, so the colour channels compared below must come from the
        // conversion.
        uint64_t back = colour & 0xFFFF000000000000ull;
        HlsToRgb16(h, l, s, back);
        for (int shift : {0, 16, 32}) {
            const int a = static_cast<int>((colour >> shift) & 0xFFFF);
            const int b = static_cast<int>((back >> shift) & 0xFFFF);
            // Two steps of 65535 are allowed for float rounding and the cut to whole numbers.
            EXPECT_NEAR(a, b, 2) << std::hex << colour;
        }
    }
}

} // namespace
} // namespace vask

namespace vask {
namespace {

// Hue 360 is accepted and equals 0, while 400 and -10 give black. Half value is 127.5, stored as
// 0x7F. The 0x12 on top comes from the pixel passed in.
TEST(ColourConversion, HsvToRgb8)
{
    struct {
        float hue, saturation, value;
        uint32_t expected;
    } const cases[] = {
        {0, 1, 1, 0x12FF0000u},
        {360, 1, 1, 0x12FF0000u},
        {120, 1, 1, 0x1200FF00u},
        {240, 1, 0.5f, 0x1200007Fu},
        {60, 0.5f, 1, 0x12FFFF7Fu},
        {400, 1, 1, 0x12000000u},
        {-10, 1, 1, 0x12000000u},
        // Saturation 0 ignores the hue, even an undefined one.
        {-1, 0, 1, 0x12FFFFFFu},
        {500, 0, 0.5f, 0x127F7F7Fu},
    };
    for (const auto& c : cases) {
        uint32_t pixel = 0x12345678u;
        EXPECT_TRUE(HsvToRgb8(c.hue, c.saturation, c.value, pixel));
        EXPECT_EQ(pixel, c.expected) << c.hue << " " << c.saturation << " " << c.value;
    }
}

TEST(ColourConversion, HsvToRgb16)
{
    uint64_t pixel = 0x1234000000000000ull;
    HsvToRgb16(300, 1, 1, pixel);
    EXPECT_EQ(pixel, 0x1234FFFF0000FFFFull);
    // Hue 30 lies halfway from red to yellow: green is 0.5 x 65535 = 32767.5, cut to 0x7FFF.
    HsvToRgb16(30, 1, 1, pixel);
    EXPECT_EQ(pixel, 0x1234FFFF7FFF0000ull);
    HsvToRgb16(0, 0, 1, pixel);
    EXPECT_EQ(pixel, 0x1234FFFFFFFFFFFFull);
}

} // namespace
} // namespace vask

#include "_manga/image/image.h"

namespace vask {
namespace {

TEST(ColourConversion, RgbToHls8AndBack)
{
    struct {
        uint32_t pixel;
        float hue, lightness, saturation;
    } const cases[] = {
        {0xFFFFFFFFu, 0, 1, 0},
        {0xFFFF0000u, 0, 0.5f, 1},
        {0xFF0000FFu, 240, 0.5f, 1},
        // Green and blue tie: the green branch gives 180.
        {0x0000FFFFu, 180, 0.5f, 1},
    };
    for (const auto& c : cases) {
        float h = -5, l = -5, s = -5;
        EXPECT_TRUE(RgbToHls8(c.pixel, h, l, s));
        EXPECT_FLOAT_EQ(c.hue, h) << std::hex << c.pixel;
        EXPECT_FLOAT_EQ(c.lightness, l) << std::hex << c.pixel;
        EXPECT_FLOAT_EQ(c.saturation, s) << std::hex << c.pixel;
    }
    uint32_t pixel = 0x7F123456u;
    EXPECT_TRUE(HlsToRgb8(0, 0.5f, 1, pixel));
    EXPECT_EQ(0x7FFF0000u, pixel);
    HlsToRgb8(-1, 0.5f, 0.5f, pixel);
    EXPECT_EQ(0x7F000000u, pixel);
    HlsToRgb8(33, 1, 0, pixel);
    EXPECT_EQ(0x7FFFFFFFu, pixel);
}

TEST(ColourConversion, RgbToHsv16)
{
    float h = -5, s = -5, v = -5;
    EXPECT_TRUE(RgbToHsv16(Rgb16(0, 0, 0), h, s, v));
    EXPECT_EQ(0, h);
    EXPECT_EQ(0, s);
    EXPECT_EQ(0, v);
    RgbToHsv16(Rgb16(0x8000, 0x8000, 0x8000), h, s, v);
    EXPECT_EQ(0, h);
    EXPECT_EQ(0, s);
    EXPECT_FLOAT_EQ(0x8000 / 65535.0f, v);
    // Green is the maximum, so the hue is 60 x (2 + 0x8000 / 65535), a hair over 150.
    RgbToHsv16(Rgb16(0, 0xFFFF, 0x8000), h, s, v);
    EXPECT_NEAR(150, h, 0.01);
    EXPECT_EQ(1, s);
    EXPECT_EQ(1, v);
}

TEST(ColourConversion, FlatImageAdjusts)
{
    CImage32 image(2, 1);
    image.SetPixel(0, 0, TPixel32{0x80FF0000u});
    image.SetPixel(1, 0, TPixel32{0xFF808080u});
    // The hue is shifted in degrees and the other two arguments are factors, so 1 leaves them as
    // they are. Red turns green; the grey pixel has no saturation and keeps its value.
    AdjustHls32(image, 120, 1, 1);
    EXPECT_EQ(0x8000FF00u, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFF808080u, image.GetPixel(1, 0).m_v);
    AdjustHls32(image, 0, 2, 1);
    EXPECT_EQ(0x80FFFFFFu, image.GetPixel(0, 0).m_v);

    CImage8 mask(2, 1);
    mask.SetPixel(0, 0, TPixel8{0});
    mask.SetPixel(1, 0, TPixel8{255});
    CImage32 integer(2, 1);
    integer.Fill(TPixel32{0xFFC86432u});
    // The settings change nothing by themselves, so the green channel's step from 0x64 to 0x63
    // proves that the pixel under mask 255 was converted while the one under 0 was skipped.
    AdjustHsvInt32Masked(integer, mask, 0, 1, 1);
    EXPECT_EQ(0xFFC86432u, integer.GetPixel(0, 0).m_v);
    // The integer model's round trip of (200, 100, 50).
    EXPECT_EQ(0xFFC86332u, integer.GetPixel(1, 0).m_v);
    AdjustHsvInt32(integer, 0, 0, 2);
    EXPECT_EQ(0xFFFFFFFFu, integer.GetPixel(0, 0).m_v);

    CImage64 deep(3, 1);
    deep.SetPixel(0, 0, TPixel64{0, 0, 0xFFFF, 0x1234});
    deep.SetPixel(1, 0, TPixel64{0, 0, 0xFFFF, 0x1234});
    deep.SetPixel(2, 0, TPixel64{0, 0, 0, 0});
    // Red moved by 300 degrees is magenta, and half of 0xFFFF is cut to 0x7FFF.
    AdjustHsv64(deep, 300, 1, 0.5);
    const TPixel64 p = deep.GetPixel(1, 0);
    EXPECT_EQ(0x7FFF, p.m_r);
    EXPECT_EQ(0, p.m_g);
    EXPECT_EQ(0x7FFF, p.m_b);
    EXPECT_EQ(0x1234, p.m_a);
    EXPECT_EQ(0, deep.GetPixel(2, 0).m_a);
    CImage8 half(3, 1);
    half.Fill(TPixel8{128});
    // Saturation 0 would lift green to 0x7FFF. Coverage 128 mixes old and new, so green must end
    // strictly between 0 and that.
    AdjustHsv64Masked(deep, half, 0, 0, 1);
    EXPECT_GT(deep.GetPixel(0, 0).m_g, 0);
    EXPECT_LT(deep.GetPixel(0, 0).m_g, 0x7FFF);
}

} // namespace
} // namespace vask
