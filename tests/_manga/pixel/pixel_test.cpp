/*
 * Fixes the memory layout of the pixel types and the results of the arithmetic built on them:
 * width conversion, grey measures, differences and averages. Many expected values depend on
 * rounding down, so a change of rounding fails here even when the result looks the same on screen.
 * The sum tests feed pixels through Add, read GetAverage and reuse the object after Clear. The
 * random colour test reseeds the shared generator and depends on the order of its calls.
 */
#include "_manga/pixel/pixel.h"

#include "_manga/core/maths.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vask {

TEST(Pixel, DefaultsAndLayout)
{
    EXPECT_EQ(TPixel1().m_v, 1);
    EXPECT_EQ(TPixel8().m_v, 255);
    EXPECT_EQ(TPixel16().m_v, 0xFFFF);
    EXPECT_EQ(TPixel32().m_v, 0xFF000000u);
    const TPixel64 p64;
    EXPECT_EQ(p64.m_b, 0);
    EXPECT_EQ(p64.m_g, 0);
    EXPECT_EQ(p64.m_r, 0);
    EXPECT_EQ(p64.m_a, 0xFFFF);

    // Byte-aligned records of exactly their value's size.
    EXPECT_EQ(alignof(TPixel64), 1u);
    // An alignment of 1 lets a pixel pointer refer to any byte address in a row.
    EXPECT_EQ(alignof(TPixel32), 1u);
    EXPECT_EQ(sizeof(TPixel32), 4u);
    EXPECT_EQ(sizeof(TPixel64), 8u);
    EXPECT_EQ(sizeof(TBgr8), 3u);

    // 32-bit pixels are B, G, R, A in memory.
    const TPixel32 p{0x11223344u};
    // The lowest address holds blue, the low byte of the value, which assumes a little-endian
    // machine.
    uint8_t bytes[4];
    std::memcpy(bytes, &p, 4);
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[3], 0x11);
}

TEST(Pixel, ConversionsBetweenWidths)
{
    // Widening repeats the byte, so 0x01 becomes 0x0101 and 0xFF reaches the full 0xFFFF.
    const TPixel64 wide = ToPixel64(TPixel32{0x80AB01FFu});
    EXPECT_EQ(wide.m_b, 0xFFFF);
    EXPECT_EQ(wide.m_g, 0x0101);
    EXPECT_EQ(wide.m_r, 0xABAB);
    EXPECT_EQ(wide.m_a, 0x8080);
    // Narrowing keeps the high byte and drops the low one without rounding: 0x12FF gives 0x12.
    EXPECT_EQ(ToPixel32(TPixel64{0x12FF, 0x3400, 0x56AB, 0x7801}).m_v, 0x78563412u);

    // A round trip through 64 bits keeps every channel value.
    for (uint32_t v = 0; v < 256; ++v) {
        // Each channel runs through all 256 values in its own order. The factor 7 is odd, so v * 7
        // modulo 256 does not repeat.
        const uint32_t p = v | ((255 - v) << 8) | ((v ^ 0x5A) << 16) | (((v * 7) & 0xFF) << 24);
        ASSERT_EQ(ToPixel32(ToPixel64(TPixel32{p})).m_v, p);
    }

    EXPECT_EQ(ToPixel16(TPixel8{0xAB}).m_v, 0xABAB);
    EXPECT_EQ(ToPixel8(TPixel16{0xABFF}).m_v, 0xAB);
    EXPECT_EQ(LowByte(0x12345678u), 0x78);
}

TEST(Pixel, GreyMeasures)
{
    struct Case {
        uint32_t pixel, luminance;
    } cases[] = {
        {0xFFFFFFFFu, 255}, {0xFF000000u, 0}, {0xFF00FF00u, 149}, {0xFFFF0000u, 76}, {0xFF0000FFu, 29},
        {0x00FFFFFFu, 255}, // alpha is not used
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetLuminance(TPixel32{c.pixel}), c.luminance) << std::hex << c.pixel;
        const uint8_t b = c.pixel & 0xFF, g = (c.pixel >> 8) & 0xFF, r = (c.pixel >> 16) & 0xFF;
        EXPECT_EQ(GetLuminanceBGR(TBgr8{b, g, r}), c.luminance);
    }

    EXPECT_EQ(GetLuminance64(TPixel64{0xFFFF, 0xFFFF, 0xFFFF, 0}), 0xFFFFu);
    EXPECT_EQ(GetLuminance64(TPixel64{0, 0, 0, 0xFFFF}), 0u);
    // Full red gives 19595, about 0.299 of 65535, the same share as 76 of 255 in the 8-bit table.
    EXPECT_EQ(GetLuminance64BGR(TBgr16{0, 0, 0xFFFF}), 19595u);

    EXPECT_EQ(GetChannelMean(TPixel32{0xFF0A0B0Du}), 11u); // (13 + 11 + 10) / 3 truncated
    EXPECT_EQ(GetChannelMean64(TPixel64{1000, 2000, 3001, 0}), 2000u);
    // Half of the smallest plus the largest channel, so the red value 16 in between plays no part.
    EXPECT_EQ(GetLightness(TPixel32{0xFF10F005u}), 122u); // (5 + 240) >> 1
}

TEST(Pixel, ChannelSwapsAndDistances)
{
    TPixel32 p{0x80112233u};
    // SwapRB changes its argument in place, while SwapRB32 returns the swapped value. Green and
    // alpha stay put in both.
    SwapRB(p);
    EXPECT_EQ(p.m_v, 0x80332211u);
    EXPECT_EQ(SwapRB32(0xAABBCCDDu), 0xAADDCCBBu);
    // The alphas 0xFF and 0x00 differ but add nothing: only red 10, green 3 and blue 4 are
    // squared.
    EXPECT_EQ(GetColorDistanceSq(TPixel32{0xFF0A0000u}, TPixel32{0x00000304u}), 100u + 9u + 16u);
}

TEST(Pixel, DifferenceMeasures)
{
    EXPECT_EQ(GetDifference1(TPixel1{1}, TPixel1{3}), 0u); // only the low bit counts
    EXPECT_EQ(GetDifference1(TPixel1{0}, TPixel1{1}), 255u);
    EXPECT_EQ(GetDifference8(TPixel8{10}, TPixel8{250}), 240u);

    struct Case {
        uint32_t a, b, diff32, diffRgb;
    } cases[] = {
        {0xFF102030u, 0xFF102030u, 0, 0},
        {0xFF102030u, 0xFF102031u, 1, 1},     // a small difference never rounds to 0
        {0x00102030u, 0xFF102030u, 85, 0},    // alpha alone: RGB measure ignores it
        {0x00000000u, 0xFFFFFFFFu, 255, 255}, // 1020 / 3 capped at 255
        {0xFF000000u, 0xFFFFFFFFu, 255, 255},
        {0xFF000000u, 0xFF0000FFu, 85, 85},
    };
    for (const Case& c : cases) {
        // Fits the sum of the channel differences divided by 3: blue alone off by 255 gives 85,
        // and three such channels give 255.
        EXPECT_EQ(GetDifference32(TPixel32{c.a}, TPixel32{c.b}), c.diff32) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(GetDifferenceRGB(TPixel32{c.a}, TPixel32{c.b}), c.diffRgb) << std::hex << c.a << " " << c.b;
    }
}

TEST(Pixel, RandomColoursTakeRedGreenBlueInCallOrder)
{
    SRand(1234);
    // The declarators are evaluated left to right, so r, g and b hold the first three values in a
    // defined order.
    const uint32_t r = Rand(), g = Rand(), b = Rand();
    const uint32_t r16 = Rand(), g16 = Rand(), b16 = Rand();
    SRand(1234);
    EXPECT_EQ(GetRandomColor().m_v, 0xFF000000u | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
    // Continues the same sequence, so it must follow GetRandomColor directly. Its channels equal
    // the Rand values whole, not just their low bytes.
    const TPixel64 c = GetRandomColor64();
    EXPECT_EQ(c.m_r, r16);
    EXPECT_EQ(c.m_g, g16);
    EXPECT_EQ(c.m_b, b16);
    EXPECT_EQ(c.m_a, 0xFFFF);
}

TEST(Pixel, AccentColours)
{
    EXPECT_EQ(GetAccentColor().m_v, 0xFF3399FFu);
    EXPECT_EQ(GetAccentLightColor().m_v, 0xFF80C4F7u);
    EXPECT_EQ(GetAccentPaleColor().m_v, 0xFFC8E3F3u);
}

TEST(PixelSums, ColourSumWeightsColoursByAlpha)
{
    TColorSum32 sum;
    // An empty sum averages to 0, not to the opaque black of a default pixel.
    EXPECT_EQ(sum.GetAverage().m_v, 0u);
    sum.Add(TPixel32{0xFFFF0000u});
    sum.Add(TPixel32{0x0000FF00u}); // transparent green: counts for alpha only
    // Alpha is 255 / 2 = 127 over both pixels, while red is divided by the alpha total of 255 and
    // stays at full strength.
    EXPECT_EQ(sum.GetAverage().m_v, 0x7FFF0000u);

    sum.Clear();
    sum.Add(TPixel32{0x00FFFFFFu});
    EXPECT_EQ(sum.GetAverage().m_v, 0u); // no alpha at all
    // The transparent pixel added before still counts, which is why the alpha total of 256 is
    // divided by 3.
    sum.Add(TPixel32{0x400000FFu});
    sum.Add(TPixel32{0xC0FF0000u});
    // B = 255 * 64 / 256, R = 255 * 192 / 256, A = 256 / 3.
    EXPECT_EQ(sum.GetAverage().m_v, 0x55BF003Fu);
}

TEST(PixelSums, ColourSum64AveragesBrightPixelsExactly)
{
    TColorSum64 sum;
    sum.Add(TPixel64{0xFFFF, 0x8000, 0x0000, 0xFFFF});
    // Two products of 65535 * 65535 exceed 32 bits, so the weighted total needs a wider type.
    sum.Add(TPixel64{0xFFFF, 0x8000, 0xFFFF, 0xFFFF});
    sum.Add(TPixel64{0x1234, 0x1234, 0x1234, 0});
    const TPixel64 avg = sum.GetAverage();
    EXPECT_EQ(avg.m_b, 0xFFFF);
    EXPECT_EQ(avg.m_g, 0x8000);
    EXPECT_EQ(avg.m_r, 0x7FFF);
    EXPECT_EQ(avg.m_a, 0xFFFF * 2 / 3);

    sum.Clear();
    const TPixel64 none = sum.GetAverage();
    EXPECT_EQ(none.m_a, 0);
    EXPECT_EQ(none.m_r, 0);
}

TEST(PixelSums, ValueAndBitSums)
{
    TValueSum8 v8;
    for (uint8_t v : {0, 0, 9})
        v8.Add(TPixel8{v});
    // Zeros count towards the mean: 9 / 3 = 3.
    EXPECT_EQ(v8.GetAverage().m_v, 3);
    v8.Clear();
    v8.Add(TPixel8{0});
    v8.Add(TPixel8{0});
    EXPECT_EQ(v8.GetAverage().m_v, 0);

    TValueSum16 v16;
    EXPECT_EQ(v16.GetAverage().m_v, 0);
    v16.Add(TPixel16{0xFFFF});
    v16.Add(TPixel16{0xFFFE});
    // 131069 / 2 is rounded down to 65534, and the total itself no longer fits in 16 bits.
    EXPECT_EQ(v16.GetAverage().m_v, 0xFFFE);

    TBitSum bits;
    EXPECT_EQ(bits.GetAverage().m_v, 0);
    bits.Add(TPixel1{0});
    EXPECT_EQ(bits.GetAverage().m_v, 0);
    bits.Add(TPixel1{1});
    bits.Add(TPixel1{0});
    // A single 1 among three values gives 1, so this is not a majority vote.
    EXPECT_EQ(bits.GetAverage().m_v, 1);
    bits.Clear();
    EXPECT_EQ(bits.GetAverage().m_v, 0);
}

} // namespace vask
