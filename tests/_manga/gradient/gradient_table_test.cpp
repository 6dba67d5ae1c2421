/*
 * Checks the 65536-entry colour tables that a gradient builds in 32-bit and 64-bit pixels against
 * values that can be worked out by hand. A test sets up stops, may change hue, repeat or a stop's
 * fields, builds a fresh table and compares chosen indices. Entry i stands for position i / 65535,
 * and channel values are cut down rather than rounded, which is why many expected numbers sit one
 * below the obvious one.
 */
#include "_manga/gradient/gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vask {
namespace {

// v must fit in 8 bits, since a larger value would spill into the neighbouring channels.
uint32_t Grey32(uint32_t v)
{
    return 0xFF000000u | v << 16 | v << 8 | v;
}

uint64_t Grey64(uint64_t v)
{
    return 0xFFFF000000000000ull | v << 32 | v << 16 | v;
}

// Both stops get the same curve, but the left stop's curve shapes the segment between them.
CGradient TwoStops(uint32_t left, uint32_t right, int curve = GRADIENT_CURVE_LINEAR)
{
    CGradient gradient;
    gradient.AddColorStop(left, 1.0, curve, 0.0);
    gradient.AddColorStop(right, 1.0, curve, 1.0);
    return gradient;
}

std::vector<uint32_t> Table32(const CGradient& gradient, uint32_t fore = 0xFF000000u, uint32_t back = 0xFFFFFFFFu)
{
    std::vector<uint32_t> table;
    gradient.MakeTable32(table, fore, back);
    return table;
}

std::vector<uint64_t> Table64(const CGradient& gradient, uint32_t fore = 0xFF000000u, uint32_t back = 0xFFFFFFFFu)
{
    std::vector<uint64_t> table;
    gradient.MakeTable64(table, fore, back);
    return table;
}

TEST(GradientTable, BlackToWhiteRunsThroughEveryGrey)
{
    const CGradient gradient = TwoStops(0xFF000000u, 0xFFFFFFFFu);
    const std::vector<uint32_t> table = Table32(gradient);
    ASSERT_EQ(65536u, table.size());
    // Entry i is 255 * i / 65535 cut to a whole number: 257 gives exactly 1, 32768 gives 127.5 and
    // so 127, 65534 gives 254.996 and so 254. The last entry repeats the one before it, so pure
    // white is not reached.
    const int indices[] = {0, 257, 32768, 65534, 65535};
    const uint32_t greys[] = {0, 1, 127, 254, 254};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Grey32(greys[i]), table[indices[i]]) << indices[i];

    TGradientTable64 table64;
    // Three stale entries show that the table is resized and overwritten whatever it held before.
    table64.entries.assign(3, 7);
    gradient.MakeTable64(table64, 0, 0);
    ASSERT_EQ(65536u, table64.entries.size());
    EXPECT_EQ(Grey64(0), table64.entries[0]);
    EXPECT_EQ(table64.entries[65534], table64.entries[65535]);
    EXPECT_EQ(0xFFFFu, table64.entries[65535] >> 48);
    EXPECT_NEAR(65534.0, static_cast<double>(table64.entries[65534] & 0xFFFF), 1.0);
}

TEST(GradientTable, OpacityOfForeBackAndOwnColours)
{
    CGradient gradient;
    // Flat curves hold one colour per segment, so index 100 reads the first stop and index 40000,
    // at position 0.61, the second.
    gradient.AddColorStop(0xFF000000u, 0.5, GRADIENT_CURVE_FLAT, 0.0);
    gradient.GetStop(0)->colorType = GRADIENT_COLOR_FORE;
    gradient.AddColorStop(0xFF123456u, 0.5, GRADIENT_CURVE_FLAT, 0.5);
    gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_FLAT, 1.0);
    gradient.GetStop(2)->colorType = GRADIENT_COLOR_BG;
    const std::vector<uint32_t> table = Table32(gradient, 0xFFAABBCCu, 0x00102030u);
    EXPECT_EQ(0x7FAABBCCu, table[100]);
    EXPECT_EQ(0x7F123456u, table[40000]);
    const std::vector<uint64_t> table64 = Table64(gradient, 0xFFAABBCCu, 0x00102030u);
    // Opacity 0.5 is 127.5 of 255, cut to 0x7F, but 32767.5 of 65535 here, cut to 0x7FFF. A colour
    // byte is doubled to fill 16 bits, as 0xAA to 0xAAAA.
    EXPECT_EQ(0x7FFFAAAABBBBCCCCull, table64[100]);
    EXPECT_EQ(0x7FFF121234345656ull, table64[40000]);
}

TEST(GradientTable, HueTurnsColoursOnlyInThe32BitTable)
{
    CGradient gradient;
    gradient.AddColorStop(0xFFFF0000u, 1.0, GRADIENT_CURVE_FLAT, 0.0);
    gradient.AddColorStop(0xFFFFFFFFu, 1.0, GRADIENT_CURVE_FLAT, 0.5);
    gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_FLAT, 1.0);
    gradient.SetHue(120);
    const std::vector<uint32_t> table = Table32(gradient);
    EXPECT_EQ(0xFF00FF00u, table[1000]);
    // White has no saturation, so turning the hue leaves it alone. The last entry is white too,
    // not the final stop's black, because the flat segment runs to the end.
    EXPECT_EQ(0xFFFFFFFFu, table[40000]);
    EXPECT_EQ(0xFFFFFFFFu, table[65535]);
    EXPECT_EQ(0xFFFF000000000000ull | 0xFFFFull << 32, Table64(gradient)[1000]);

    // 240 + 240 wraps once to 120: blue turns green; past a single wrap it is black.
    gradient.GetStop(0)->color = 0xFF0000FFu;
    gradient.SetHue(240);
    EXPECT_EQ(0xFF00FF00u, Table32(gradient)[1000]);
    // 240 + 1000 = 1240 is still 880 after one wrap, outside the colour circle.
    gradient.SetHue(1000);
    EXPECT_EQ(0xFF000000u, Table32(gradient)[1000]);
    // 240 - 500 = -260 lies below the circle and is not brought back into it.
    gradient.SetHue(-500);
    EXPECT_EQ(0xFF000000u, Table32(gradient)[1000]);
}

TEST(GradientTable, WithoutTwoStopsTheTableIsARamp)
{
    CGradient gradient;
    // The stop is added at the end of a pass, so the first pass sees no stop and the second a
    // single red one, whose colour leaves no trace in the ramp.
    for (int stops = 0; stops < 2; ++stops) {
        const std::vector<uint32_t> table = Table32(gradient);
        ASSERT_EQ(65536u, table.size());
        EXPECT_EQ(Grey32(0), table[0]);
        EXPECT_EQ(Grey32(127), table[32768]);
        EXPECT_EQ(Grey32(254), table[65535]);
        const std::vector<uint64_t> table64 = Table64(gradient);
        EXPECT_EQ(Grey64(0), table64[0]);
        EXPECT_EQ(Grey64(65534), table64[65535]);
        gradient.AddColorStop(0xFFFF0000u, 1.0, GRADIENT_CURVE_LINEAR, 0.0);
    }
    // The record's opacity maximum scales the ramp.
    TGradientTable32 half;
    // 128 * 65534 / 65535 is 127.998, cut to 127. The maximum scales the grey while the alpha byte
    // stays 255.
    half.opacity = 128;
    CGradient().MakeTable32(half, 0, 0);
    EXPECT_EQ(Grey32(127), half.entries[65535]);
}

TEST(GradientTable, StopsOutsideTheRangeAreClamped)
{
    const CGradient reference = TwoStops(0xFF000000u, 0xFFFFFFFFu);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double pos;
        double asPos;
    } cases[] = {{5.0, 1.0}, {-3.0, 0.0}, {nan, 0.0}, {std::numeric_limits<double>::infinity(), 1.0}};
    for (const auto& c : cases) {
        CGradient wild = reference;
        // Editing m_controls directly puts the raw values in place. The new middle stop copies the
        // first, so wild and tame differ in its position and in an alpha of 7.0 against 1.0.
        wild.m_controls.insert(wild.m_controls.begin() + 1, wild.m_controls[0]);
        wild.m_controls[1].pos = c.pos;
        wild.m_controls[1].alpha = 7.0;
        CGradient tame = reference;
        tame.m_controls.insert(tame.m_controls.begin() + 1, tame.m_controls[0]);
        tame.m_controls[1].pos = c.asPos;
        EXPECT_EQ(Table32(tame), Table32(wild)) << c.pos;
        EXPECT_EQ(Table64(tame), Table64(wild)) << c.pos;
    }
    CGradient clear = reference;
    clear.GetStop(0)->alpha = nan;
    EXPECT_EQ(0u, Table32(clear)[0] >> 24);
}

TEST(GradientTable, StopsAtOneIndexFillTheTableWithTheFirstColour)
{
    CGradient gradient;
    gradient.AddColorStop(0xFF336699u, 1.0, GRADIENT_CURVE_LINEAR, 0.5);
    gradient.AddColorStop(0xFFFFFFFFu, 1.0, GRADIENT_CURVE_LINEAR, 0.5);
    // The filler value would show up in any entry that is left unwritten.
    std::vector<uint32_t> table(65536, 0x12345678u);
    gradient.MakeTable32(table, 0, 0);
    EXPECT_EQ(std::vector<uint32_t>(65536, 0xFF336699u), table);
}

TEST(GradientTable, HeadAndTailRepeatTheEndColours)
{
    CGradient gradient;
    gradient.AddColorStop(0xFF0000FFu, 1.0, GRADIENT_CURVE_LINEAR, 0.25);
    gradient.AddColorStop(0xFFFF0000u, 1.0, GRADIENT_CURVE_LINEAR, 0.75);
    const std::vector<uint32_t> table = Table32(gradient);
    EXPECT_EQ(0xFF0000FFu, table[0]);
    EXPECT_EQ(0xFF0000FFu, table[16383]);
    // The stops fall on indices 16383 and 49151. Entry 49150 is 32767/32768 of the way, so the
    // change of 255 is cut to 254: red reaches 0xFE and blue stops at 0x01. The tail copies this
    // entry, not the stop's pure red.
    EXPECT_EQ(table[49150], table[65535]);
    EXPECT_EQ(0xFFFE0001u, table[65535]);
}

TEST(GradientTable, FlatSegmentsShowTheLeftColour)
{
    const std::vector<uint32_t> table = Table32(TwoStops(0xFF204060u, 0xFFFFFFFFu, GRADIENT_CURVE_FLAT));
    EXPECT_EQ(std::vector<uint32_t>(65536, 0xFF204060u), table);
}

TEST(GradientTable, RepeatLaysTheTableSideBySide)
{
    CGradient gradient = TwoStops(0xFF000000u, 0xFFFFFFFFu);
    const std::vector<uint32_t> once = Table32(gradient);
    for (int r : {0, -4, 1}) {
        gradient.SetRepeat(r);
        EXPECT_EQ(once, Table32(gradient)) << r;
    }
    gradient.SetRepeat(2);
    const std::vector<uint32_t> twice = Table32(gradient);
    // Two copies take 65535 / 2 = 32767 entries apiece, and entry q of a copy reads entry 2q of
    // the single table. The two entries left over at the end keep their single-table values.
    for (int q : {0, 1, 16000, 32766}) {
        EXPECT_EQ(once[2 * q], twice[q]) << q;
        EXPECT_EQ(once[2 * q], twice[32767 + q]) << q;
    }
    EXPECT_EQ(once[65534], twice[65534]);
    EXPECT_EQ(once[65535], twice[65535]);
    gradient.SetRepeat(40);
    const std::vector<uint32_t> forty = Table32(gradient);
    // 40 is capped at 32, where a copy is 65535 / 32 = 2047 entries long, so entries 2047 and 4094
    // both begin a copy.
    gradient.SetRepeat(32);
    EXPECT_EQ(Table32(gradient), forty);
    EXPECT_EQ(Table64(gradient)[2047], Table64(gradient)[2047 + 2047]);
}

TEST(GradientTable, CurvesOfEveryCode)
{
    // At 0.25 the smooth curve 3t^2 - 2t^3 gives 0.15625, cubic 4t^3 gives 0.0625 and quint 16t^5
    // gives 0.015625. Smooth50 is the mean of linear and smooth, and the unknown code 99 falls
    // back to linear.
    const struct {
        int curve;
        double at25;
        double at75;
    } cases[] = {
        {GRADIENT_CURVE_FLAT, 0.0, 0.0},
        {GRADIENT_CURVE_LINEAR, 0.25, 0.75},
        {GRADIENT_CURVE_SMOOTH50, (0.25 + 0.15625) / 2, (0.75 + 0.84375) / 2},
        {GRADIENT_CURVE_SMOOTH, 0.15625, 0.84375},
        {GRADIENT_CURVE_CUBIC, 0.0625, 0.9375},
        {GRADIENT_CURVE_QUINT, 0.015625, 0.984375},
        {99, 0.25, 0.75},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.at25, GradientCurve(c.curve, 0.25)) << c.curve;
        EXPECT_DOUBLE_EQ(c.at75, GradientCurve(c.curve, 0.75)) << c.curve;
        // Flat stays at 0 even at the right end, while the other codes must arrive at exactly 1.
        EXPECT_DOUBLE_EQ(c.curve == GRADIENT_CURVE_FLAT ? 0.0 : 1.0, GradientCurve(c.curve, 1.0)) << c.curve;
    }
    // A smooth segment from black to white passes grey 39 at a quarter.
    const std::vector<uint32_t> table = Table32(TwoStops(0xFF000000u, 0xFFFFFFFFu, GRADIENT_CURVE_SMOOTH));
    EXPECT_EQ(Grey32(static_cast<uint32_t>(255 * GradientCurve(GRADIENT_CURVE_SMOOTH, 16384.0 / 65535))),
              table[16384]);
}

} // namespace
} // namespace vask
