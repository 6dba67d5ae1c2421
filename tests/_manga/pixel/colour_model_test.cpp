/*
 * Checks the colour conversions against known answers and over sweeps of inputs: hue, chroma and
 * luma, integer HSV, the HLS channel helper and Oklab. The HCY tests send pixels forward and back
 * and pin how much may be lost, then hold the batch function HcyLargestReachesOne against the
 * one-pixel HcyToRgb. HcyToRgb truncates its channels, which is why a half of 255 is expected as
 * 127. Tests that draw random numbers seed std::rand first, so they do not depend on test order.
 */
#include "_manga/pixel/colour_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vask {
namespace {

// Hue is in degrees, chroma and luma run from 0 to 1, and a grey carries kHueGrey in place of a
// hue.
struct THcyCase {
    uint32_t pixel;
    float h;
    float c;
    float y;
};

TEST(ColourModelHcy, PixelToHcyOfPrimariesAndGrey)
{
    // A pure primary has its own weight as luma and a mix adds them: yellow is 0.3 + 0.59 = 0.89.
    // The grey with a zero top byte shows that alpha plays no part.
    const THcyCase cases[] = {
        {0xFFFF0000, 0, 1, 0.3f},     {0xFF00FF00, 120, 1, 0.59f}, {0xFF0000FF, 240, 1, 0.11f},
        {0xFFFFFF00, 60, 1, 0.89f},   {0x00808080, kHueGrey, 0, 128 / 255.0f * (0.3f + 0.59f + 0.11f)},
        {0xFFFFFFFF, kHueGrey, 0, 1}, {0xFF000000, kHueGrey, 0, 0}, {0xFFFF00FF, 300, 1, 0.41f},
    };
    for (const THcyCase& c : cases) {
        float h, ch, y;
        PixelToHcy32(c.pixel, h, ch, y);
        EXPECT_FLOAT_EQ(h, c.h) << std::hex << c.pixel;
        EXPECT_FLOAT_EQ(ch, c.c) << std::hex << c.pixel;
        EXPECT_FLOAT_EQ(y, c.y) << std::hex << c.pixel;
    }
    float h, c, y;
    PixelToHcy64(0xFFFF0000FFFF0000ull, h, c, y); // 64-bit green: R 0, G 65535, B 0
    EXPECT_FLOAT_EQ(h, 120);
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_FLOAT_EQ(y, 0.59f);
}

struct TRgbCase {
    float h;
    float c;
    float y;
    int32_t r;
    int32_t g;
    int32_t b;
};

TEST(ColourModelHcy, HcyToRgbKeepsHueAndLumaAndGivesUpChroma)
{
    // At hue 0 luma is the smallest channel plus 0.3 of the chroma. For luma 0.9, chroma 1 would
    // put red at 1.6, so chroma drops to 0.1 / 0.7 = 0.143; green and blue become 0.9 - 0.3 x
    // 0.143 = 0.857, which times 255 truncates to 218.
    const TRgbCase cases[] = {
        {0, 1, 0.3f, 255, 0, 0},
        {0, 1, 0.9f, 255, 218, 218}, // too bright for full chroma
        {0, 1, 0.1f, 84, 0, 0},      // too dark for full chroma
        {120, 0.5f, 0.5f, 52, 179, 52},
        {kHueGrey, 0.7f, 0.5f, 127, 127, 127},
        {200, 0, 0.5f, 127, 127, 127},
        {360, 1, 0.5f, 0, 0, 0}, // sector 6 does not exist
        {NAN, 1, 0.5f, 0, 0, 0},
        {1e30f, 1, 0.5f, 0, 0, 0},
    };
    for (const TRgbCase& c : cases) {
        // These start unset, so HcyToRgb must write all three even for a hue it cannot place,
        // where it gives black.
        int32_t r, g, b;
        HcyToRgb(c.h, c.c, c.y, 255, r, g, b);
        EXPECT_EQ(r, c.r) << c.h << " " << c.c << " " << c.y;
        EXPECT_EQ(g, c.g) << c.h << " " << c.c << " " << c.y;
        EXPECT_EQ(b, c.b) << c.h << " " << c.c << " " << c.y;
    }
}

TEST(ColourModelHcy, EightBitPixelsRoundTripWithinOneUnitAndGreysExactly)
{
    // The step is odd, so the low byte runs through all 256 values while about 67000 pixels span
    // the 24-bit range.
    for (uint32_t rgb = 0; rgb < (1u << 24); rgb += 251) {
        const uint32_t pixel = 0x5A000000u | rgb;
        float h, c, y;
        PixelToHcy32(pixel, h, c, y);
        uint32_t back = pixel;
        // The top byte is kept from the pixel passed in, so back must hold it before the call.
        HcyToPixel32(h, c, y, back);
        ASSERT_EQ(back >> 24, 0x5Au);
        for (int shift = 0; shift < 24; shift += 8)
            ASSERT_LE(std::abs(int((pixel >> shift) & 0xFF) - int((back >> shift) & 0xFF)), 1) << std::hex << rgb;
    }
    for (uint32_t v = 0; v < 256; ++v) {
        const uint32_t grey = v * 0x010101u;
        float h, c, y;
        PixelToHcy32(grey, h, c, y);
        uint32_t back = 0;
        HcyToPixel32(h, c, y, back);
        EXPECT_EQ(back, grey) << v;
    }
}

TEST(ColourModelHcy, SixteenBitGreysLoseAtMostOneUnit)
{
    int lost = 0;
    for (uint32_t v = 0; v < 65536; ++v) {
        // v fits in 16 bits, so the product fills the three colour lanes without a carry into the
        // 0x1234 above them.
        const uint64_t grey = 0x1234000000000000ull | uint64_t(v) * 0x000100010001ull;
        float h, c, y;
        PixelToHcy64(grey, h, c, y);
        uint64_t back = grey;
        HcyToPixel64(h, c, y, back);
        if (back != grey) {
            ++lost;
            // A loss is one unit down in all three channels at once, so the result is still a
            // grey.
            ASSERT_EQ(back, grey - 0x000100010001ull) << v;
        }
    }
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 65536);
}

struct THsvCase {
    uint32_t rgb;
    int32_t h;
    int32_t s;
    int32_t v;
    uint32_t back;
};

// The batch decision above the gamut agrees with HcyToRgb's largest channel
// (255 exactly when it reaches 1) for hues and lumas of 8-bit pixels, at
// random and at the sector edges and the ends of the luma range.
TEST(ColourModelHcy, LargestReachesOneAgreesWithHcyToRgb)
{
    std::srand(24);
    const float edgeHues[] = {0, 60, 120, 180, 240, 300, 59.999996f, 60.000004f, 1e-6f, 359.99997f};
    const float edgeLumas[] = {1, 0.99999994f, 254 / 255.0f * 0.3f + 0.7f, 0.5f, 1e-6f};
    int checked = 0;
    for (int i = 0; i < 400000; ++i) {
        float h, c, y, unused;
        // Hue and chroma come from one pixel and luma from another, which makes combinations that
        // no single pixel has.
        PixelToHcy32(uint32_t(std::rand()) & 0xFFFFFF, h, c, unused);
        PixelToHcy32(uint32_t(std::rand()) & 0xFFFFFF, unused, unused, y);
        // The first 50 rounds pair the 10 hues with the 5 lumas: round 23 takes hue 180 and the
        // third luma.
        if (i < 50) {
            h = edgeHues[i % 10];
            y = edgeLumas[i / 10];
            c = 1;
        }
        if (h == kHueGrey || c == 0 || !(h < 360))
            continue;
        // Clearly above the gamut: the smallest channel at full chroma is
        // above 0 and the largest above 1.
        const int32_t sector = int32_t(static_cast<long double>(h) / 60);
        const double x = h / 60.0;
        // Place of the middle channel between smallest (0) and largest (1): hue 90 gives x = 1.5,
        // sector 1 and m = 1 - 0.5 = 0.5.
        const double m = 1 - std::fabs(x - 2 * (sector / 2) - 1);
        // Luma weights of the largest and the middle channel by sector; sector 0 has red largest
        // and green in the middle.
        const double weights[6][2] = {{0.3, 0.59}, {0.59, 0.3}, {0.59, 0.11}, {0.11, 0.59}, {0.11, 0.3}, {0.3, 0.11}};
        const double lo = y - c * (weights[sector][0] + weights[sector][1] * m);
        // The margin leaves out colours so near the border that rounding alone would decide. The
        // negated test also skips NaN.
        if (!(lo > 1e-6 && lo + c > 1 + 1e-6))
            continue;
        int32_t rgb[3];
        HcyToRgb(h, c, y, 255, rgb[0], rgb[1], rgb[2]);
        const int32_t largest = std::max({rgb[0], rgb[1], rgb[2]});
        // Reducing the chroma brings the largest channel to 1, but rounding can leave it a hair
        // below, which truncates to 254.
        ASSERT_GE(largest, 254) << h << " " << c << " " << y;
        bool reaches[2] = {false, false};
        const float hs[2] = {h, h};
        const float ys[2] = {y, y};
        const int32_t sectors[2] = {sector, sector};
        HcyLargestReachesOne(hs, sectors, ys, 2, reaches);
        EXPECT_EQ(largest == 255, reaches[0]) << h << " " << c << " " << y;
        EXPECT_EQ(reaches[0], reaches[1]);
        ++checked;
    }
    // Guards against the filters above skipping so much that the comparison proves little.
    EXPECT_GT(checked, 10000);
}

// HcyToRgb places the middle channel at 1 - |f|, for f + 1 below 0 and 1 - f
// above: the same rounding, which this checks over extended values.
TEST(ColourModelHcy, MiddlePlaceWithoutABranchRoundsAlike)
{
    std::srand(7);
    for (int i = 0; i < 200000; ++i) {
        // Every third value is shrunk to almost 0, where f is close to -1 and a difference in
        // rounding would show most.
        const long double x = static_cast<long double>(std::rand()) / RAND_MAX * 6 * (i % 3 == 0 ? 1e-9L : 1);
        const int32_t sector = int32_t(x);
        const long double f = x - 2 * (sector / 2) - 1;
        const long double branched = f < 0 ? f + 1 : 1 - f;
        EXPECT_EQ(branched, 1 - std::fabs(f)) << double(x);
    }
}

TEST(ColourModelHsv, RgbToHsvAndBack)
{
    // Hue is in tenths of a degree and saturation in thousandths. Orange 0xFF8000 returns as
    // 0xFF7F00, because hue 300 puts green at 127.5, which is truncated.
    const THsvCase cases[] = {
        {0xFF8000, 300, 1000, 255, 0xFF7F00},
        {0x00FF00, 1200, 1000, 255, 0x00FF00},
        {0x808080, 0, 0, 128, 0x808080},
        {0x000000, 0, 0, 0, 0x000000},
        {0xFF00FF, 3000, 1000, 255, 0xFF00FF},
        {0xFF0080, 3300, 1000, 255, 0xFF007F}, // negative raw hue wraps
        {0x7F00FF00, 1200, 1000, 255, 0x00FF00}, // bits above 0xFFFFFF ignored
    };
    for (const THsvCase& c : cases) {
        // Starting from -1 shows that greys get hue and saturation 0 written, not left alone.
        int32_t h = -1, s = -1, v = -1;
        EXPECT_TRUE(RgbToHsv(c.rgb, h, s, v));
        EXPECT_EQ(h, c.h) << std::hex << c.rgb;
        EXPECT_EQ(s, c.s) << std::hex << c.rgb;
        EXPECT_EQ(v, c.v) << std::hex << c.rgb;
        uint32_t pixel = 0xAB000000u;
        EXPECT_TRUE(HsvToRgb(h, s, v, pixel));
        EXPECT_EQ(pixel, 0xAB000000u | c.back) << std::hex << c.rgb;
    }
}

TEST(ColourModelHsv, HueEdges)
{
    const auto rgb = [](int32_t h) {
        int32_t r, g, b;
        HsvToRgbInt(h, 1000, 200, r, g, b);
        return r << 16 | g << 8 | b;
    };
    // Hue 3600 counts as 0 here, but hues further out are not wrapped: they give black.
    EXPECT_EQ(rgb(3600), rgb(0));
    EXPECT_EQ(rgb(0), 200 << 16);
    EXPECT_EQ(rgb(3606), 0);
    EXPECT_EQ(rgb(-600), 0);
    EXPECT_EQ(rgb(-6000), 0);
    EXPECT_EQ(rgb(1200), 200 << 8);
    EXPECT_EQ(rgb(2400), 200);
}

TEST(ColourModelHls, HlsValueBySector)
{
    // The value climbs over the first 60 degrees, stays high to 180 and falls until 240: hue 30
    // gives 0.2 + 0.6 x 30 / 60 = 0.5. Hues outside the circle wrap, so -150 is 210.
    const struct {
        float hue;
        float expected;
    } cases[] = {{0, 0.2f}, {360, 0.2f}, {30, 0.5f}, {120, 0.8f}, {210, 0.5f}, {300, 0.2f}, {390, 0.5f}, {-150, 0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(HlsValue(0.2f, 0.8f, c.hue), c.expected) << c.hue;
}

TEST(ColourModelOklab, PublishedValuesAndRoundTrip)
{
    const TOklab white = LinearRgbToOklab(1, 1, 1);
    EXPECT_NEAR(white.L, 1, 1e-4);
    EXPECT_NEAR(white.a, 0, 1e-4);
    EXPECT_NEAR(white.b, 0, 1e-4);
    const TOklab red = LinearRgbToOklab(1, 0, 0);
    EXPECT_NEAR(red.L, 0.627955f, 1e-5);
    EXPECT_NEAR(red.a, 0.224863f, 1e-5);
    EXPECT_NEAR(red.b, 0.125846f, 1e-5);
    const TOklab lab = LinearRgbToOklab(0.2f, 0.5f, 0.8f);
    const TLinearRgb back = OklabToLinearRgb(lab.L, lab.a, lab.b);
    EXPECT_NEAR(back.r, 0.2f, 1e-4);
    EXPECT_NEAR(back.g, 0.5f, 1e-4);
    EXPECT_NEAR(back.b, 0.8f, 1e-4);
    // Negative light yields NaN, not a clamped colour.
    EXPECT_TRUE(std::isnan(LinearRgbToOklab(-1, 0, 0).L));
}

} // namespace
} // namespace vask
