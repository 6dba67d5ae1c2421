/*
 * Compares pen samples, the stroke that stores them and the shaping of its pressures with values
 * worked out by hand. Samples enter through AddSample or AddSmoothed, which may average them with
 * earlier raw input; the tests then ask the stroke for distances, lengths and points between
 * samples. A typical shaping test builds a straight stroke, switches the effects off, turns on the
 * one it looks at and lets ApplyPressureShaping rewrite the pressures in place. Random additions
 * come from a process-wide generator, so the test that uses them seeds it first.
 */
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/pressure_shaping.h"
#include "_manga/core/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vask {
namespace {

// A straight stroke along x, one unit between samples, all at one pressure.
CPenStroke MakeStraightStroke(int count, double pressure)
{
    CPenStroke stroke;
    // Sample i of an 11-sample stroke sits at i / 10 of its length, the fraction the shaping tests
    // reckon with. The window size keeps its default, which averages nothing, so the samples are
    // stored as given.
    for (int i = 0; i < count; ++i)
        stroke.AddSample(TPenSample(i, 0.0, pressure));
    return stroke;
}

std::vector<double> GetPressures(const CPenStroke& stroke)
{
    std::vector<double> pressures;
    for (const TPenSample& s : stroke.GetSamples())
        pressures.push_back(s.m_state.m_pressure);
    return pressures;
}

TPressureShaping MakePlainShaping()
{
    TPressureShaping shaping;
    shaping.SetNone();
    return shaping;
}

TEST(PenSample, ConstructorsClampAndSetPressureResetsTheTilt)
{
    const TPenSample a(1, 2, 1.5, -3.0, 7u);
    EXPECT_EQ(1.0, a.m_state.m_pressure);
    EXPECT_EQ(-1.0, a.m_state.m_altitude);
    EXPECT_EQ(0.25, a.m_state.m_azimuth);
    EXPECT_EQ(7u, a.m_time);
    const TPenSample b(0, 0, -0.5);
    EXPECT_EQ(0.0, b.m_state.m_pressure);
    EXPECT_EQ(1.0, b.m_state.m_altitude);

    // The fields get values other than their defaults first, so the checks show that SetPressure
    // puts back the whole pose and not just the pressure.
    TPenState state;
    state.m_altitude = 0.3;
    state.m_azimuth = 0.9;
    state.m_fourth = 0.5;
    state.SetPressure(0.4);
    EXPECT_EQ(0.4, state.m_pressure);
    EXPECT_EQ(1.0, state.m_altitude);
    EXPECT_EQ(0.25, state.m_azimuth);
    EXPECT_EQ(0.0, state.m_fourth);

    TPenSample s;
    s.m_speed = 4.0;
    s.SetPosPressure(3, 4, 2.0);
    EXPECT_EQ(1.0, s.m_state.m_pressure);
    EXPECT_EQ(1.0, s.m_speed);
    EXPECT_TRUE(s.SamePos(TPenSample(3, 4, 0.1)));
    // NaN is unequal to itself, so a sample with such a position does not even match itself.
    TPenSample n(std::nan(""), 0, 1);
    EXPECT_FALSE(n.SamePos(n));
}

TEST(PenSample, LerpTurnTakesTheShortWayRound)
{
    // Angles are fractions of a turn and wrap at 1. From 0.9 to 0.1 the short way is +0.2, so the
    // middle is 1.0, which must come back as 0.0; from 0.8 to 0.1 it is +0.3, with the middle at
    // 0.95.
    struct {
        double a, b, t, expected;
    } const cases[] = {
        {0.9, 0.1, 0.5, 0.0}, {0.1, 0.9, 0.5, 0.0}, {0.2, 0.4, 0.5, 0.3}, {0.8, 0.1, 0.5, 0.95}, {0.0, 0.5, 1.0, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.expected, LerpTurn(c.a, c.b, c.t), 1e-12) << c.a << " " << c.b;
}

TEST(PenStroke, WindowOfThreeAveragesTheLastRawSamples)
{
    CPenStroke stroke;
    // The average takes three raw samples before the new one plus the new one, four in all, and
    // copies of the first sample fill the places before the stroke: (0 + 0 + 0 + 3) / 4 = 0.75,
    // then (0 + 0 + 3 + 6) / 4 = 2.25. Feeding the smoothed 0.75 back in would give 1.6875
    // instead.
    stroke.m_windowSize = 3;
    const double xs[] = {0, 3, 6};
    const double expected[] = {0, 0.75, 2.25};
    for (int i = 0; i < 3; ++i) {
        TPenSample s(xs[i], 2 * xs[i], xs[i] / 10);
        TPenSample out;
        // AddSmoothed also writes the averages back into its argument, which is why y is checked
        // in s; a caller that needs the raw sample must keep a copy.
        EXPECT_TRUE(stroke.AddSmoothed(s, out));
        EXPECT_DOUBLE_EQ(expected[i], out.m_x);
        EXPECT_DOUBLE_EQ(2 * expected[i], s.m_y);
        EXPECT_DOUBLE_EQ(expected[i] / 10, out.m_state.m_pressure);
    }
    EXPECT_EQ(3, stroke.GetCount());
}

TEST(PenStroke, AveragingFlagsChooseWhatIsSmoothed)
{
    CPenStroke stroke;
    // A window of 1 averages two samples, so the pressure becomes (0 + 1) / 2, while the position,
    // switched off, stays at 4.
    stroke.m_windowSize = 1;
    stroke.SetAveragePos(false);
    stroke.AddSample(TPenSample(0, 0, 0.0));
    stroke.AddSample(TPenSample(4, 0, 1.0));
    EXPECT_EQ(4.0, stroke.GetSample(1).m_x);
    EXPECT_EQ(0.5, stroke.GetSample(1).m_state.m_pressure);

    CPenStroke off;
    off.SetAveragePos(true);
    off.AddSample(TPenSample(0, 0, 0.0));
    off.AddSample(TPenSample(4, 0, 1.0));
    EXPECT_EQ(4.0, off.GetSample(1).m_x);
    EXPECT_EQ(1.0, off.GetSample(1).m_state.m_pressure);
}

TEST(PenStroke, HugeWindowSizeHoldsAtMost129Samples)
{
    CPenStroke stroke;
    stroke.m_windowSize = 2000000000u;
    stroke.AddSample(TPenSample(0, 0, 1.0));
    stroke.AddSample(TPenSample(129, 0, 1.0));
    // 128 copies of the first sample and the new one.
    EXPECT_DOUBLE_EQ(1.0, stroke.GetSample(1).m_x);
    // These push the last copy of x = 0 out of the window, so the average reaches 129 exactly.
    for (int i = 0; i < 128; ++i)
        stroke.AddSample(TPenSample(129, 0, 1.0));
    EXPECT_DOUBLE_EQ(129.0, stroke.GetLastSample().m_x);
    EXPECT_EQ(2000000000u, stroke.m_windowSize);
}

TEST(PenStroke, ClearKeepsSettingsAndCopySamplesTakesCurveAndWindow)
{
    CPenStroke stroke = MakeStraightStroke(3, 0.5);
    stroke.m_windowSize = 5;
    stroke.m_curve = false;
    CPenStroke copy;
    copy.CopySamples(stroke);
    EXPECT_EQ(3, copy.GetCount());
    EXPECT_FALSE(copy.m_curve);
    EXPECT_EQ(5u, copy.m_windowSize);
    stroke.Clear();
    EXPECT_EQ(0, stroke.GetCount());
    EXPECT_EQ(5u, stroke.m_windowSize);
    // An empty stroke answers with a default sample, not with the removed one, which had x = 2 and
    // pressure 0.5.
    EXPECT_EQ(0.0, stroke.GetLastSample().m_x);
    EXPECT_EQ(1.0, stroke.GetLastSample().m_state.m_pressure);
}

TEST(PenStroke, FindNearestPrefersTheLowerIndex)
{
    CPenStroke stroke;
    EXPECT_EQ(-1, stroke.FindNearest(0, 0));
    stroke.AddSample(TPenSample(-1, 0, 1));
    stroke.AddSample(TPenSample(1, 0, 1));
    stroke.AddSample(TPenSample(5, 0, 1));
    // Samples 0 and 1 are both at distance 1, and the tie goes to the lower index. For (4, 1) the
    // squared distance to sample 2 is 2, against 10 to sample 1.
    EXPECT_EQ(0, stroke.FindNearest(0, 0));
    EXPECT_EQ(2, stroke.FindNearest(4, 1));
}

TEST(PenStroke, LengthsOfStraightAndCurvedSegments)
{
    CPenStroke stroke;
    stroke.AddSample(TPenSample(0, 0, 1));
    stroke.AddSample(TPenSample(3, 4, 1));
    stroke.AddSample(TPenSample(6, 0, 1));
    stroke.AddSample(TPenSample(9, 4, 1));
    EXPECT_DOUBLE_EQ(15.0, stroke.GetLength());
    EXPECT_DOUBLE_EQ(5.0, stroke.GetSegmentDistance(2));
    // Both ends clamp to the same sample.
    EXPECT_EQ(0.0, stroke.GetSegmentDistance(-3));
    EXPECT_EQ(0.0, stroke.GetSegmentDistance(3));
    // First and last segments: the straight distance; the middle one bends.
    EXPECT_DOUBLE_EQ(5.0, stroke.GetCurveSegmentLength(0, 4));
    EXPECT_DOUBLE_EQ(5.0, stroke.GetCurveSegmentLength(2, 4));
    EXPECT_GT(stroke.GetCurveSegmentLength(1, 4), 5.0);
    EXPECT_EQ(0.0, MakeStraightStroke(1, 1).GetLength());
}

TEST(PenStroke, CurveInterpolationReusesTheEndSamples)
{
    CPenStroke stroke;
    stroke.AddSample(TPenSample(0, 0, 0.0));
    stroke.AddSample(TPenSample(10, 0, 0.5));
    stroke.AddSample(TPenSample(20, 10, 1.0));
    TPenSample out;
    // InterpolateCurve leaves m_fourth as it finds it, so this value must survive the call.
    out.m_state.m_fourth = 0.7;
    double segLen = 0.0;
    // At t = 0.5 the curve is the mean of the ends plus an eighth of the start tangent less the
    // end tangent: x = 5 + (5 - 10) / 8 and y = 0 + (0 - 5) / 8. So y can leave the range of the
    // two ends. The length returned is the straight distance, not the one along the curve.
    EXPECT_TRUE(stroke.InterpolateCurve(0, 0.5, out, &segLen));
    // p0 = p1 = sample 0: x with tangents 5 and 10, y with 0 and 5.
    EXPECT_DOUBLE_EQ(4.375, out.m_x);
    EXPECT_DOUBLE_EQ(-0.625, out.m_y);
    EXPECT_DOUBLE_EQ(10.0, segLen);
    EXPECT_EQ(0.7, out.m_state.m_fourth);
    EXPECT_TRUE(stroke.Interpolate(1, 0.0, out, &segLen));
    EXPECT_DOUBLE_EQ(std::hypot(10.0, 10.0), segLen);
    EXPECT_DOUBLE_EQ(10.0, out.m_x);
}

TEST(PenStroke, LinearInterpolationOfEveryField)
{
    CPenStroke stroke;
    stroke.m_curve = false;
    TPenState a;
    a.m_azimuth = 0.9;
    a.m_altitude = 0.0;
    TPenState b;
    b.m_azimuth = 0.1;
    b.m_altitude = 1.0;
    TPenSample s0(0, 0, a, 100u);
    TPenSample s1(4, 8, b, 50u);
    s1.m_speed = 1.0;
    stroke.AddSample(s0);
    stroke.AddSample(s1);
    TPenSample out;
    double segLen = 0.0;
    EXPECT_TRUE(stroke.Interpolate(0, 0.5, out, &segLen));
    EXPECT_DOUBLE_EQ(2.0, out.m_x);
    EXPECT_DOUBLE_EQ(4.0, out.m_y);
    EXPECT_DOUBLE_EQ(0.5, out.m_state.m_altitude);
    EXPECT_NEAR(0.0, out.m_state.m_azimuth, 1e-12);
    EXPECT_DOUBLE_EQ(0.5, out.m_speed);
    // The time difference is taken unsigned: 100 + trunc((2^32 - 50) / 2).
    EXPECT_EQ(2147483723u, out.m_time);
    EXPECT_DOUBLE_EQ(std::hypot(4.0, 8.0), segLen);
}

TEST(PressureShaping, SetFadeClampsAndSharesTheLength)
{
    // Each length is clamped to 0 .. 1 first, and only a sum above 1 then divides both: 0.8 and
    // 0.6 are divided by 1.4, while 0.3 and 0.2 stay. The two fades therefore cannot overlap.
    struct {
        double in, out, expectedIn, expectedOut;
    } const cases[] = {
        {0.8, 0.6, 0.8 / 1.4, 0.6 / 1.4}, {-1, 2, 0, 1}, {0.3, 0.2, 0.3, 0.2}, {1, 1, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        TPressureShaping shaping;
        shaping.SetFade(c.in, c.out, kFadeLinear);
        EXPECT_DOUBLE_EQ(c.expectedIn, shaping.m_fadeInLen) << c.in;
        EXPECT_DOUBLE_EQ(c.expectedOut, shaping.m_fadeOutLen) << c.out;
        EXPECT_EQ(kFadeLinear, shaping.m_fadeFunc);
    }
    TPressureShaping shaping;
    shaping.SetFade(0.8, 0.6, kFadeSmooth);
    EXPECT_NEAR(0.5714285714, shaping.m_fadeInLen, 1e-9);
    EXPECT_NEAR(0.4285714285, shaping.m_fadeOutLen, 1e-9);
}

TEST(PressureShaping, PresetsKeepTheSwitch)
{
    TPressureShaping shaping;
    // A new shaping has m_pp off, so it must be turned on here for the checks to show that the
    // presets leave it alone.
    shaping.m_pp = true;
    shaping.SetInkPoolPreset();
    EXPECT_TRUE(shaping.m_pp);
    EXPECT_EQ(0.8, shaping.m_stylusMul);
    EXPECT_EQ(0.6, shaping.m_fingerMul);
    EXPECT_EQ(0.15, shaping.m_inkPoolOutLen);
    EXPECT_EQ(0.3, shaping.m_inkPoolInAdd);
    EXPECT_EQ(0.0, shaping.m_fadeInLen);
    shaping.SetNone();
    EXPECT_TRUE(shaping.m_pp);
    EXPECT_EQ(1.0, shaping.m_stylusMul);
    EXPECT_EQ(0.0, shaping.m_inkPoolInLen);
    EXPECT_EQ(kInkDrop, shaping.m_inkFunc);
    shaping.SetDefault();
    EXPECT_TRUE(shaping.m_pp);
    EXPECT_EQ(0.5, shaping.m_fadeInLen);
    EXPECT_FALSE(TPressureShaping().m_pp);
}

TEST(PressureShaping, CurveWords)
{
    EXPECT_EQ("smooth", FadeFuncToString(1));
    EXPECT_EQ("linear", FadeFuncToString(0));
    EXPECT_EQ("linear", FadeFuncToString(7));
    EXPECT_EQ(1, FadeFuncFromString("smooth"));
    EXPECT_EQ(0, FadeFuncFromString("Smooth"));
    EXPECT_EQ("drop", InkFuncToString(1));
    EXPECT_EQ("linear", InkFuncToString(-1));
    EXPECT_EQ(1, InkFuncFromString("drop"));
    EXPECT_EQ(0, InkFuncFromString(""));
}

TEST(PressureShaping, FadeInOfAStraightStroke)
{
    CPenStroke stroke = MakeStraightStroke(11, 0.5);
    TPressureShaping shaping = MakePlainShaping();
    // The smooth fade multiplies by the sine of 90 degrees times t / 0.5, where t is the position
    // of the previous sample. Samples 0 and 1 both have t = 0 and drop to 0; sample 2 has t = 0.1
    // and gets 0.5 * sin(18 degrees) = 0.154508.
    shaping.SetFade(0.5, 0.0, kFadeSmooth);
    stroke.ApplyPressureShaping(shaping);
    const double expected[] = {0, 0, 0.154508, 0.293893, 0.404508, 0.475528, 0.5, 0.5, 0.5, 0.5, 0.5};
    const std::vector<double> pressures = GetPressures(stroke);
    for (int i = 0; i < 11; ++i)
        EXPECT_NEAR(expected[i], pressures[i], 1e-6) << i;
}

TEST(PressureShaping, LinearFadeOut)
{
    CPenStroke stroke = MakeStraightStroke(11, 1.0);
    TPressureShaping shaping = MakePlainShaping();
    // The factor is (1 - t) / 0.5, held to 1: sample 7 has t = 0.6 and gets 0.4 / 0.5 = 0.8.
    shaping.SetFade(0.0, 0.5, kFadeLinear);
    stroke.ApplyPressureShaping(shaping);
    // t is the position of the previous sample: 0.9 for the last one.
    EXPECT_NEAR(0.2, stroke.GetSample(10).m_state.m_pressure, 1e-12);
    EXPECT_NEAR(1.0, stroke.GetSample(6).m_state.m_pressure, 1e-12);
    EXPECT_NEAR(0.8, stroke.GetSample(7).m_state.m_pressure, 1e-12);
}

TEST(PressureShaping, MultiplierByMeanPressure)
{
    // An even pressure of 0.74 takes the first multiplier, giving 0.37, and 0.75 already takes the
    // second, which is 1.
    struct {
        int count;
        double pressure, expected;
    } const cases[] = {
        // Four samples get no fade, only the multiplier.
        {4, 0.5, 0.25},
        {4, 0.75, 0.75},
        {11, 0.74, 0.37},
    };
    for (const auto& c : cases) {
        CPenStroke stroke = MakeStraightStroke(c.count, c.pressure);
        TPressureShaping shaping = MakePlainShaping();
        // This fade stays set for the four-sample strokes, to show that they skip it. The longer
        // stroke would fade, so its fade is cleared to leave the multiplier alone.
        shaping.SetFade(0.5, 0.5, kFadeSmooth);
        shaping.SetMultipliers(0.5, 1.0);
        if (c.count > 4)
            shaping.SetFade(0, 0, kFadeSmooth);
        stroke.ApplyPressureShaping(shaping);
        for (double p : GetPressures(stroke))
            EXPECT_DOUBLE_EQ(c.expected, p) << c.count << " " << c.pressure;
    }
}

TEST(PressureShaping, InkPoolsAndNormalisation)
{
    CPenStroke stroke = MakeStraightStroke(11, 0.5);
    TPressureShaping shaping = MakePlainShaping();
    // Length, addition and random addition of the start come first, then the same three of the
    // end. The drop curve falls by 3u^2 - 2u^3 with u = t / length; sample 1 has u = 0.1 / 0.5 =
    // 0.2, which gives 0.12 - 0.016 = 0.104. Unlike the fades, the pools use the sample's own
    // position.
    shaping.SetInkPool(0.5, 0.3, 0.0, 0.0, 0.0, 0.0, kInkDrop);
    stroke.ApplyPressureShaping(shaping);
    EXPECT_DOUBLE_EQ(0.8, stroke.GetSample(0).m_state.m_pressure);
    EXPECT_NEAR(0.5 + 0.3 * (1 - 0.104), stroke.GetSample(1).m_state.m_pressure, 1e-12);
    EXPECT_DOUBLE_EQ(0.5, stroke.GetSample(5).m_state.m_pressure);

    CPenStroke both = MakeStraightStroke(11, 0.5);
    // Sample 9 is 0.1 from the end, half of the pool's length, so it gets half of 0.8. Dividing
    // the whole stroke, rather than cutting it off at 1, keeps the proportions between samples.
    shaping.SetInkPool(0.2, 0.5, 0.0, 0.2, 0.8, 0.0, kInkLinear);
    both.ApplyPressureShaping(shaping);
    // The end reaches 1.3, so every pressure is divided by 1.3.
    EXPECT_DOUBLE_EQ(1.0, both.GetSample(10).m_state.m_pressure);
    EXPECT_DOUBLE_EQ(1.0 / 1.3, both.GetSample(0).m_state.m_pressure);
    EXPECT_DOUBLE_EQ((0.5 + 0.8 * 0.5) / 1.3, both.GetSample(9).m_state.m_pressure);
    EXPECT_DOUBLE_EQ(0.5 / 1.3, both.GetSample(5).m_state.m_pressure);
}

TEST(PressureShaping, RandomExtrasDrawFromTheProcessGenerator)
{
    SRand(5);
    const double r1 = RandUnit();
    const double r2 = RandUnit();
    // The reference draws have moved the generator on, so it is seeded again. The shaping must
    // draw for the start pool first and the end pool second; another order or an extra draw in
    // between would break the match.
    SRand(5);
    CPenStroke stroke = MakeStraightStroke(11, 0.0);
    TPressureShaping shaping = MakePlainShaping();
    shaping.SetInkPool(0.1, 0.0, 0.4, 0.1, 0.0, 0.2, kInkLinear);
    stroke.ApplyPressureShaping(shaping);
    const double first = stroke.GetSample(0).m_state.m_pressure;
    const double last = stroke.GetSample(10).m_state.m_pressure;
    const double max = std::max(r1 * 0.4, r2 * 0.2);
    EXPECT_DOUBLE_EQ(r1 * 0.4 / std::max(max, 1.0), first);
    EXPECT_DOUBLE_EQ(r2 * 0.2 / std::max(max, 1.0), last);
}

TEST(PressureShaping, StrokesThatCannotBeShapedKeepTheirPressures)
{
    CPenStroke still;
    // Samples at one point make a stroke of length 0, along which no position can be worked out,
    // so even the multiplier of 4 is left out.
    for (int i = 0; i < 6; ++i)
        still.AddSample(TPenSample(3, 3, 0.1 * i));
    const std::vector<double> before = GetPressures(still);
    TPressureShaping shaping;
    shaping.SetMultipliers(4.0, 4.0);
    still.ApplyPressureShaping(shaping);
    EXPECT_EQ(before, GetPressures(still));

    // In the first case sample 0 would get 1 * 1e308 + 1e308, more than a double can hold. Scaling
    // by a maximum that is not finite would ruin the whole stroke, so the old pressures stay.
    struct {
        double mul, inkAdd;
    } const overflows[] = {
        {1e308, 1e308},
        {std::numeric_limits<double>::infinity(), 0.0},
        {std::nan(""), 0.0},
        {1.0, std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : overflows) {
        CPenStroke stroke = MakeStraightStroke(11, 1.0);
        TPressureShaping wild = MakePlainShaping();
        wild.SetMultipliers(c.mul, c.mul);
        wild.SetInkPool(0.5, c.inkAdd, 0.0, 0.0, 0.0, 0.0, kInkDrop);
        stroke.ApplyPressureShaping(wild);
        for (double p : GetPressures(stroke))
            EXPECT_EQ(1.0, p) << c.mul << " " << c.inkAdd;
    }
}

} // namespace
} // namespace vask
