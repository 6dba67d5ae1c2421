/*
 * Checks lookup tables for tone changes, the functions that apply them to images, and the grey and
 * colour balance conversions. A Make function fills a table of 256 or 65536 entries, and an Apply
 * function then replaces channels through it, either directly or weighted by a selection. The
 * masked forms for single-channel and colour images take a mask pointer and one overall value,
 * which counts when the pointer is null. Table entries must stay within their channel for extreme
 * or NaN parameters too. Alpha is never changed by the conversions tested here.
 */
#include "_manga/kernel/pixel_maps.h"
#include "_manga/image/image.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vask {
namespace {

TEST(PixelMaps, BrightContrastTable8)
{
    // The expected values follow (index - 128) * slope + 128 + brightness, truncated and limited
    // to 0 to 255. The slope is 1 + 3 * contrast / 100 for positive contrast and 1 + contrast /
    // 100 for negative. For brightness 5, contrast 10 and index 200 that is 72 * 1.3 + 133 =
    // 226.6, hence 226.
    struct {
        int brightness, contrast, index, expected;
    } const cases[] = {
        {0, 0, 77, 77},     {10, 0, 0, 10},      {10, 0, 250, 255},   {-10, 0, 5, 0},
        {0, 100, 128, 128}, {0, 100, 100, 16},   {0, 100, 140, 176},  {0, 50, 0, 0},
        {0, -100, 0, 128},  {0, -100, 255, 128}, {0, -50, 0, 64},     {0, -50, 255, 191},
        {5, 10, 200, 226},  {INT_MIN, INT_MAX, 0, 0},
        {INT_MIN, INT_MAX, 255, 255}, {INT_MAX, INT_MIN, 0, 255},
    };
    // The INT_MIN and INT_MAX rows show that the settings are limited before use: an unlimited
    // INT_MIN brightness would pull index 255 down to 0, but 255 is expected.
    for (const auto& c : cases) {
        uint8_t table[256];
        MakeBrightContrastTable8(table, c.brightness, c.contrast);
        EXPECT_EQ(c.expected, table[c.index]) << c.brightness << " " << c.contrast << " " << c.index;
    }
}

TEST(PixelMaps, BrightContrast8MapsEveryPixel)
{
    CImage8 image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.SetPixel(x, y, TPixel8{static_cast<uint8_t>(100 * x + y)});
    // The unit is one 8-bit level: 101 becomes 81, and 0 is held at 0 instead of wrapping round.
    BrightContrast8(image, -20, 0);
    EXPECT_EQ(0, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(81, image.GetPixel(1, 1).m_v);
    EXPECT_EQ(180, image.GetPixel(2, 0).m_v);

    uint8_t negate[256];
    for (int i = 0; i < 256; ++i)
        negate[i] = static_cast<uint8_t>(255 - i);
    // Works on the image that was just darkened, so (2, 0) goes from 180 to 75.
    ApplyTable8(image, negate);
    EXPECT_EQ(255, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(75, image.GetPixel(2, 0).m_v);
}

TEST(PixelMaps, BrightContrastIdentityFlatAndSteep)
{
    uint8_t table[256];
    MakeBrightContrastTable8(table, 0, 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(i, table[i]);
    // Contrast -100 makes the slope 0, so each entry is the midpoint plus the brightness, 128 +
    // 20.
    MakeBrightContrastTable8(table, 20, -100);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(148, table[i]);
    MakeBrightContrastTable8(table, 0, 100);
    // At slope 4 the ramp spans 64 inputs: index 96 is exactly 0 and index 160 reaches 256, held
    // at 255.
    EXPECT_EQ(0, table[96]);
    EXPECT_EQ(255, table[160]);

    std::vector<uint16_t> wide(65536);
    MakeBrightContrastTable16(wide.data(), 0, 0);
    EXPECT_EQ(0, wide[0]);
    EXPECT_EQ(40000, wide[40000]);
    EXPECT_EQ(65535, wide[65535]);
    MakeBrightContrastTable16(wide.data(), 10, -100);
    // Brightness keeps its 8-bit scale, so 10 counts as 10 * 256 in a 16-bit table.
    EXPECT_EQ(32768 + 2560, wide[0]);
    EXPECT_EQ(32768 + 2560, wide[65535]);
    MakeBrightContrastTable16(wide.data(), 0, 100);
    EXPECT_EQ(0, wide[32768 - 8192]);
    EXPECT_EQ(65535, wide[32768 + 8192]);
}

TEST(PixelMaps, NegatePosterizeScale)
{
    uint8_t table[256];
    MakeNegateTable8(table);
    EXPECT_EQ(255, table[0]);
    EXPECT_EQ(0, table[255]);
    std::vector<uint16_t> wide(65536);
    MakeNegateTable16(wide.data());
    EXPECT_EQ(65535, wide[0]);
    EXPECT_EQ(0, wide[65535]);

    // Four levels split the input into steps of 64 and spread the outputs evenly over 255 / 3 =
    // 85. Both ends of the channel therefore remain reachable.
    MakePosterizeTable8(table, 4);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(i < 64 ? 0 : i < 128 ? 85 : i < 192 ? 170 : 255, table[i]) << i;
    MakePosterizeTable8(table, 2);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(i < 128 ? 0 : 255, table[i]) << i;
    uint8_t below[256];
    MakePosterizeTable8(below, 1);
    EXPECT_EQ(0, std::memcmp(table, below, 256)) << "fewer than 2 levels count as 2";
    MakePosterizeTable16(wide.data(), 4);
    EXPECT_EQ(0, wide[16383]);
    // 16384 is a quarter of the range and opens the second step; its output is 65535 / 3.
    EXPECT_EQ(21845, wide[16384]);
    EXPECT_EQ(65535, wide[65535]);

    MakeScaleTable8(table, 100);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(i, table[i]);
    // The scale is a percentage: 127 doubles to 254, and from 128 on the entries are held at 255.
    // A negative scale gives 0.
    MakeScaleTable8(table, 200);
    EXPECT_EQ(254, table[127]);
    for (int i = 128; i < 256; ++i)
        EXPECT_EQ(255, table[i]);
    MakeScaleTable8(table, -50);
    EXPECT_EQ(0, table[200]);
}

TEST(PixelMaps, LevelTables)
{
    const TLevelParam identity{0, 0.5, 1, 0, 1, 1};
    uint8_t table[256];
    MakeLevelTable8(table, identity);
    // (i / 255) * 255 in doubles: a few entries land just below the integer.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(static_cast<int>(i / 255.0 * 255), table[i]);
    EXPECT_EQ(255, table[255]);

    // Inputs from 0.25 to 0.75 are stretched onto outputs from 0.1 to 0.9, and inputs outside take
    // the nearest end. The last field is a gamma, applied as a power of 1 / 2; the second field
    // has no part in the expected result.
    const TLevelParam narrow{0.25, 0.5, 0.75, 0.1, 0.9, 2};
    MakeLevelTable8(table, narrow);
    EXPECT_EQ(static_cast<int>(0.1 * 255), table[0]);
    EXPECT_EQ(static_cast<int>(0.9 * 255), table[255]);
    const double x = 128 / 255.0;
    // 128 / 255 lies 0.504 of the way through the input range; its square root 0.71 maps to 0.668,
    // which is level 170.
    EXPECT_EQ(static_cast<int>((0.1 + std::pow((x - 0.25) / 0.5, 0.5) * 0.8) * 255), table[128]);

    std::vector<uint16_t> wide(65536);
    MakeLevelTable16(wide.data(), narrow);
    EXPECT_EQ(static_cast<int>(0.1 * 65535), wide[0]);
    EXPECT_EQ(static_cast<int>(0.9 * 65535), wide[65535]);

    // Outside the callers' ranges the entries still stay in the channel.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These cover an empty input range, a gamma of 0, a negative gamma with outputs from -3 to 7,
    // and NaN throughout. Converting an infinite or NaN result to an integer is undefined in C++,
    // so limits must apply before the cast.
    const TLevelParam bad[] = {{0.5, 0.5, 0.5, 0, 1, 1}, {0, 0.5, 1, 0, 1, 0}, {0, 0.5, 1, -3, 7, -1},
                               {nan, nan, nan, nan, nan, nan}};
    for (const TLevelParam& p : bad) {
        MakeLevelTable8(table, p);
        MakeLevelTable16(wide.data(), p);
    }
    MakeLevelTable8(table, TLevelParam{0, 0.5, 1, -3, 7, 1});
    EXPECT_EQ(0, table[0]);
    EXPECT_EQ(255, table[255]);
}

TEST(PixelMaps, CurveTablesTruncateAndHold)
{
    double values[256];
    // The fraction tells truncation from rounding: 255.9 must become 255 and 155.9 must become
    // 155.
    for (int i = 0; i < 256; ++i)
        values[i] = 255.9 - i;
    values[1] = -4;
    values[2] = 1e12;
    // NaN compares false with everything, so an ordinary range check can miss it; the entry is
    // expected to be 0.
    values[3] = std::numeric_limits<double>::quiet_NaN();
    uint8_t table[256];
    MakeCurveTable8(table, values);
    EXPECT_EQ(255, table[0]);
    EXPECT_EQ(0, table[1]);
    EXPECT_EQ(255, table[2]);
    EXPECT_EQ(0, table[3]);
    EXPECT_EQ(155, table[100]);

    std::vector<double> wideValues(65536);
    for (int i = 0; i < 65536; ++i)
        wideValues[i] = i * 0.5 + 0.75;
    std::vector<uint16_t> wide(65536);
    MakeCurveTable16(wide.data(), wideValues.data());
    EXPECT_EQ(0, wide[0]);
    EXPECT_EQ(5000, wide[9999]);
}

TEST(PixelMaps, MaskedAppliers)
{
    uint8_t negate[256];
    MakeNegateTable8(negate);
    std::vector<uint16_t> negate16(65536);
    MakeNegateTable16(negate16.data());

    CImage8 grey(2, 1);
    grey.Fill(TPixel8{100});
    CImage8 mask(2, 1);
    mask.SetPixel(0, 0, TPixel8{0});
    mask.SetPixel(1, 0, TPixel8{128});
    // With a mask present the overall value of 0 is ignored: the second pixel still mixes at 128,
    // giving 127.
    ApplyTable8Masked(grey, &mask, 0, negate);
    EXPECT_EQ(100, grey.GetPixel(0, 0).m_v);
    EXPECT_EQ((155 * 128 + 100 * 127) / 255, grey.GetPixel(1, 0).m_v);

    CImage16 wide(2, 1);
    wide.Fill(TPixel16{1000});
    // Only the low byte of the overall value counts, so 0x100 | 128 acts as 128. It is widened to
    // 128 * 257 = 32896 for the 16-bit mix, and the result is 32891.
    ApplyTable16Masked(wide, nullptr, 0x100 | 128, negate16.data());
    EXPECT_EQ(((65535u - 32896) * 1000 + 32896u * 64535) >> 16, wide.GetPixel(0, 0).m_v);

    CImage32 colour(2, 1);
    colour.SetPixel(0, 0, TPixel32{0xFF102030u});
    colour.SetPixel(1, 0, TPixel32{0x80102030u});
    CImage32 before(2, 1);
    before.Copy(colour);
    ApplyTable32Masked(colour, nullptr, 0, negate, negate, negate);
    EXPECT_TRUE(colour.Equals(before));
    CImage8 otherSize(3, 1);
    otherSize.Fill(TPixel8{255});
    // A mask whose size differs from the image makes the call do nothing, even though the overall
    // value is 255.
    ApplyTable32Masked(colour, &otherSize, 255, negate, negate, negate);
    EXPECT_TRUE(colour.Equals(before));
    ApplyTable32Masked(colour, nullptr, 255, negate, negate, negate);
    EXPECT_EQ(0xFFEFDFCFu, colour.GetPixel(0, 0).m_v);
    // Half transparent: the map weighs by alpha as well, and alpha stays.
    const uint32_t half = colour.GetPixel(1, 0).m_v;
    EXPECT_EQ(0x80u, half >> 24);
    // Weight 128 between 0x10 and its inverse 0xEF lands near 0x80. The tolerance of 2 leaves room
    // for the rounding of the combined weight.
    EXPECT_NEAR(0x80, static_cast<int>((half >> 16) & 255), 2);

    ApplyTable32(before, negate, negate, negate);
    // Without the masked form alpha has no influence: the half transparent pixel is fully
    // inverted.
    EXPECT_EQ(0x80EFDFCFu, before.GetPixel(1, 0).m_v);

    CImage64 deep(1, 1);
    deep.SetPixel(0, 0, TPixel64{1, 2, 3, 0xFFFF});
    ApplyTable64(deep, negate16.data(), negate16.data(), negate16.data());
    const TPixel64 p = deep.GetPixel(0, 0);
    EXPECT_EQ(65534, p.m_b);
    EXPECT_EQ(65532, p.m_r);
    EXPECT_EQ(0xFFFF, p.m_a);
    // Inverting a second time at full weight must restore 1 exactly, so 255 may not lose anything
    // in 16 bits.
    ApplyTable64Masked(deep, nullptr, 255, negate16.data(), negate16.data(), negate16.data());
    EXPECT_EQ(1, deep.GetPixel(0, 0).m_b);
}

TEST(PixelMaps, GreyConversions)
{
    CImage32 image(3, 1);
    image.SetPixel(0, 0, TPixel32{0xFFFF0000u});
    image.SetPixel(1, 0, TPixel32{0x00FF0000u});
    image.SetPixel(2, 0, TPixel32{0xFFFFFFFFu});
    CImage32 average(3, 1);
    average.Copy(image);
    GrayByLuminance32(image);
    EXPECT_EQ(0xFF4C4C4Cu, image.GetPixel(0, 0).m_v);
    // Transparent pixels are skipped and keep their red. Both opaque neighbours are processed, and
    // white has to stay white.
    EXPECT_EQ(0x00FF0000u, image.GetPixel(1, 0).m_v);
    EXPECT_EQ(0xFFFFFFFFu, image.GetPixel(2, 0).m_v);
    GrayByAverage32(average);
    EXPECT_EQ(0xFF555555u, average.GetPixel(0, 0).m_v);

    CImage32 masked(2, 1);
    masked.Fill(TPixel32{0xFFFF0000u});
    CImage8 mask(2, 1);
    mask.SetPixel(0, 0, TPixel8{0});
    mask.SetPixel(1, 0, TPixel8{100});
    GrayByLuminance32Masked(masked, mask);
    EXPECT_EQ(0xFFFF0000u, masked.GetPixel(0, 0).m_v);
    // Red has the grey value 76. At 100 the red channel mixes to 184, and green and blue rise from
    // 0 to 29.
    const uint32_t r = (76 * 100 + 255 * 155) / 255;
    const uint32_t gb = 76 * 100 / 255;
    EXPECT_EQ(0xFF000000u | r << 16 | gb << 8 | gb, masked.GetPixel(1, 0).m_v);

    CImage64 deep(1, 1);
    // The sum is 2, which divided by 3 truncates to 0.
    deep.SetPixel(0, 0, TPixel64{0, 1, 1, 0xFFFF});
    CImage64 deepAverage(1, 1);
    deepAverage.Copy(deep);
    GrayByAverage64(deepAverage);
    EXPECT_EQ(0, deepAverage.GetPixel(0, 0).m_r);
    deep.SetPixel(0, 0, TPixel64{0, 0, 65535, 0xFFFF});
    GrayByLuminance64(deep);
    EXPECT_EQ(19595, deep.GetPixel(0, 0).m_g);
    CImage8 full(1, 1);
    full.Fill(TPixel8{255});
    deep.SetPixel(0, 0, TPixel64{0, 0, 65535, 0xFFFF});
    GrayByAverage64Masked(deep, full);
    EXPECT_EQ(21845, deep.GetPixel(0, 0).m_b);
}

TEST(PixelMaps, ColorBalanceLeavesExtremesAndKeepsLuma)
{
    const TColorBalanceParam strong{100, 100, 100, 100, 100, 100};
    // With all settings at their strongest, black, white and the levels next to them must come
    // back unchanged. The balance therefore may not tint the ends of the range.
    for (uint32_t pixel : {0xFF000000u, 0xFF010101u, 0xFFFEFEFEu, 0xFFFFFFFFu, 0x80000000u, 0x80FFFEFFu}) {
        uint32_t p = pixel;
        ColorBalancePixel(p, strong);
        EXPECT_EQ(pixel, p) << std::hex << pixel;
    }
    const TColorBalanceParam red{100, 0, 0, 0, 0, 0};
    uint32_t grey = 0x40808080u;
    ColorBalancePixel(grey, red);
    EXPECT_EQ(0x40u, grey >> 24);
    // The first setting pushes red up, so red has to end above blue. As the brightness is held,
    // the other channels must give way, and the check below allows 1.5 levels for rounding.
    EXPECT_GT((grey >> 16) & 255, grey & 255);
    // The luma of the mid grey is kept.
    const double luma = 0.3 * ((grey >> 16) & 255) + 0.59 * ((grey >> 8) & 255) + 0.11 * (grey & 255);
    EXPECT_NEAR(128, luma, 1.5);

    const TColorBalanceParam none{0, -50, 0, -10, 0, 0};
    uint32_t same = 0xFF336699u;
    ColorBalancePixel(same, none);
    const uint32_t rebuilt = same;
    EXPECT_NEAR(0x33, static_cast<int>((rebuilt >> 16) & 255), 1);

    CImage32 image(3, 1);
    image.SetPixel(0, 0, TPixel32{0xFF808080u});
    image.SetPixel(1, 0, TPixel32{0xFF808080u});
    image.SetPixel(2, 0, TPixel32{0x00808080u});
    ColorBalance32(image, red);
    // The single-pixel function supplies the reference, so the image version has to agree with it
    // bit for bit. Two equal neighbours confirm that repeated colours give the same result, and
    // the transparent pixel is left alone.
    uint32_t expected = 0xFF808080u;
    ColorBalancePixel(expected, red);
    EXPECT_EQ(expected, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(expected, image.GetPixel(1, 0).m_v);
    EXPECT_EQ(0x00808080u, image.GetPixel(2, 0).m_v);

    CImage32 masked(2, 1);
    masked.Fill(TPixel32{0xFF808080u});
    CImage8 mask(2, 1);
    mask.SetPixel(0, 0, TPixel8{0});
    mask.SetPixel(1, 0, TPixel8{255});
    // The mask ends are checked exactly: 0 keeps the old pixel and 255 gives the full result
    // without mixing loss.
    ColorBalance32Masked(masked, mask, red);
    EXPECT_EQ(0xFF808080u, masked.GetPixel(0, 0).m_v);
    EXPECT_EQ(expected, masked.GetPixel(1, 0).m_v);
}

} // namespace
} // namespace vask
