/*
 * Checks the fade of a round brush dab from its centre to its rim: the two Gauss profiles, the
 * integer table built from them, and CDabFalloff, which owns such a table with the dab's centre
 * and radius. The table is indexed by squared distance, so a lookup needs no square root. Setup
 * builds or keeps the table, SetCenter places the dab, and Apply then scales a value by the entry
 * for its pixel. Reset frees the table again.
 */
#include "_manga/pixel/dab_falloff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace vask {
namespace {

// Copies the built table into a vector. The builder hands over a block that the caller must
// release with std::free, and null becomes an empty vector. The length is not returned with the
// block; it has to be asked for with the same radius.
std::vector<int32_t> Table(double radius, int32_t scale, int kind, double exponent)
{
    std::unique_ptr<int32_t, decltype(&std::free)> t(BuildFalloffTable(radius, scale, kind, exponent), &std::free);
    if (!t)
        return {};
    return std::vector<int32_t>(t.get(), t.get() + GetFalloffTableSize(radius));
}

TEST(DabFalloff, ProfilesFadeFromOneToZeroAtTheRim)
{
    EXPECT_DOUBLE_EQ(GaussFalloff(0.0, 1.0), 1.0);
    EXPECT_NEAR(GaussFalloff(0.9, 1.0), 0.0038659201, 1e-9);
    EXPECT_DOUBLE_EQ(GaussFalloff(1.0, 1.0), 0.0);
    // The profile goes on falling below zero past the rim, so the table has to clamp it.
    EXPECT_LT(GaussFalloff(1.1, 1.0), 0.0);

    EXPECT_DOUBLE_EQ(WideGaussFalloff(0.0, 1.0), 1.0);
    EXPECT_NEAR(WideGaussFalloff(0.9, 1.0), 0.0261023714, 1e-9);
    EXPECT_DOUBLE_EQ(WideGaussFalloff(1.0, 1.0), 0.0);
    EXPECT_GT(WideGaussFalloff(0.5, 1.0), GaussFalloff(0.5, 1.0));
}

TEST(DabFalloff, ProfileIsContinuousWhereTheLinearCutStarts)
{
    // The two points are 1e-9 apart on a gentle slope, so a difference above the tolerance would
    // mean a jump at 0.9.
    EXPECT_NEAR(GaussFalloff(0.9 - 1e-9, 1.0), GaussFalloff(0.9, 1.0), 1e-9);
    EXPECT_NEAR(WideGaussFalloff(0.9 - 1e-9, 1.0), WideGaussFalloff(0.9, 1.0), 1e-9);
}

TEST(DabFalloff, ExponentRaisesTheDistance)
{
    // The distance is raised to the exponent before the profile is taken: 0.5 squared is 0.25, and
    // the square root of 0.81 is 0.9.
    EXPECT_NEAR(GaussFalloff(0.5, 2.0), GaussFalloff(0.25, 1.0), 1e-12);
    EXPECT_NEAR(WideGaussFalloff(0.81, 0.5), WideGaussFalloff(0.9, 1.0), 1e-12);
}

TEST(DabFalloffTable, Radius10)
{
    const std::vector<int32_t> t = Table(10.0, 255, kFalloffGauss, 1.0);
    // The size is int((10 + 5) x 4) = 60, while the rim is at entry 40; the 20 entries from there
    // on are zero for this profile.
    ASSERT_EQ(t.size(), 60u);
    EXPECT_EQ(t[0], 255);
    // Entry i sits at distance sqrt(i / 40) of the radius.
    EXPECT_EQ(t[10], 45);
    EXPECT_EQ(t[20], 8);
    EXPECT_EQ(t[30], 1);
    for (size_t i = 1; i < t.size(); ++i)
        EXPECT_LE(t[i], t[i - 1]) << i;
    for (size_t i = 40; i < t.size(); ++i)
        EXPECT_EQ(t[i], 0) << i;
}

TEST(DabFalloffTable, RampRisesToFullScaleAtTheRim)
{
    const std::vector<int32_t> t = Table(10.0, 255, kFalloffRamp, 1.0);
    ASSERT_EQ(t.size(), 60u);
    EXPECT_EQ(t[0], 0);
    // Entry 10 is at sqrt(10 / 40) = 0.5 of the radius, and 127.5 is truncated.
    EXPECT_EQ(t[10], 127);
    EXPECT_EQ(t[40], 255);
    EXPECT_EQ(t[59], 255);
    // An unknown kind falls back to the ramp.
    EXPECT_EQ(Table(10.0, 255, 7, 1.0), t);
}

// Four times 0.1 truncates to 0, so the index scale is held at 1. Entry 0 is then the centre and
// entry 1 already the rim.
TEST(DabFalloffTable, TinyRadiusHas21EntriesWithUnitIndexScale)
{
    for (int kind : {kFalloffGauss, kFalloffWideGauss}) {
        const std::vector<int32_t> t = Table(0.1, 255, kind, 1.0);
        ASSERT_EQ(t.size(), 21u);
        EXPECT_EQ(t[0], 255);
        for (size_t i = 1; i < t.size(); ++i)
            EXPECT_EQ(t[i], 0) << "kind " << kind << " entry " << i;
    }
    const std::vector<int32_t> ramp = Table(0.1, 255, kFalloffRamp, 1.0);
    ASSERT_EQ(ramp.size(), 21u);
    EXPECT_EQ(ramp[0], 0);
    for (size_t i = 1; i < ramp.size(); ++i)
        EXPECT_EQ(ramp[i], 255) << i;
}

TEST(DabFalloffTable, ExponentIsClampedTo1Through100)
{
    // The scale of 65535 gives fine steps, so a small change in the profile still shows in the
    // entries.
    EXPECT_EQ(Table(10.0, 65535, kFalloffGauss, 0.5), Table(10.0, 65535, kFalloffGauss, 1.0));
    EXPECT_EQ(Table(10.0, 65535, kFalloffGauss, 250.0), Table(10.0, 65535, kFalloffGauss, 100.0));
    EXPECT_NE(Table(10.0, 65535, kFalloffGauss, 2.0), Table(10.0, 65535, kFalloffGauss, 1.0));
}

TEST(DabFalloffTable, SizeFollowsTheRadius)
{
    // The formula gives 20 here, and the size is raised to the minimum of 21.
    EXPECT_EQ(GetFalloffTableSize(0.0), 21);
    EXPECT_EQ(GetFalloffTableSize(0.25), 21);  // int(5.25 * 4)
    EXPECT_EQ(GetFalloffTableSize(0.5), 22);
    EXPECT_EQ(GetFalloffTableSize(100.3), 421);
}

TEST(DabFalloffTable, UnusableRadiusGivesNoTable)
{
    // NaN and infinity have no size, and for 1e12 four times the radius no longer fits a 32-bit
    // integer.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e12};
    for (double r : bad) {
        EXPECT_EQ(GetFalloffTableSize(r), 0) << r;
        EXPECT_EQ(BuildFalloffTable(r, 255, kFalloffGauss, 1.0), nullptr) << r;
    }
}

TEST(CDabFalloff, StartsWithoutTable)
{
    CDabFalloff f;
    EXPECT_EQ(f.m_table, nullptr);
    EXPECT_EQ(f.m_tableScale, 0);
}

TEST(CDabFalloff, SetupFillsRadiusFieldsAndTable)
{
    CDabFalloff f;
    f.Setup(10.7, 255, kFalloffGauss, 3.0);
    EXPECT_DOUBLE_EQ(f.m_radius, 10.7);
    EXPECT_EQ(f.m_radiusInt, 10);
    // The square is taken of the truncated radius, 10 x 10, not of 10.7.
    EXPECT_EQ(f.m_radiusSq, 100);
    // The index scale uses the full radius: int(10.7 x 4) = 42.
    EXPECT_EQ(f.m_tableScale, 42);
    EXPECT_DOUBLE_EQ(f.m_exponent, 3.0);
    ASSERT_NE(f.m_table, nullptr);
    EXPECT_EQ(f.m_table[0], 255);
    EXPECT_EQ(f.m_table[GetFalloffTableSize(10.7) - 1], 0);

    // A second setup replaces the table (the sanitizer build sees any leak).
    f.Setup(3.0, 100, kFalloffRamp, 1.0);
    EXPECT_EQ(f.m_tableScale, 12);
    EXPECT_EQ(f.m_table[12], 100);
}

TEST(CDabFalloff, SmallRadiusCountsAsOneButKeepsItsTableScale)
{
    CDabFalloff f;
    f.Setup(0.5, 255, kFalloffGauss, 0.5);
    EXPECT_DOUBLE_EQ(f.m_radius, 1.0);
    EXPECT_EQ(f.m_radiusInt, 1);
    EXPECT_EQ(f.m_radiusSq, 1);
    // The scale comes from the 0.5 passed in, int(0.5 x 4) = 2, although the stored radius was
    // raised to 1.
    EXPECT_EQ(f.m_tableScale, 2);
    EXPECT_DOUBLE_EQ(f.m_exponent, 0.5);  // stored as given; only the table clamps it
    ASSERT_NE(f.m_table, nullptr);
}

TEST(CDabFalloff, ResetFreesTableAndKeepsTableScale)
{
    CDabFalloff f;
    f.Setup(20.0, 255, kFalloffGauss, 2.0);
    f.SetCenter(5.5, 6.5);
    f.Reset();
    EXPECT_EQ(f.m_table, nullptr);
    // The scale outlives the table, so a nonzero m_tableScale does not mean there is a table;
    // m_table tells that.
    EXPECT_EQ(f.m_tableScale, 80);
    EXPECT_DOUBLE_EQ(f.m_centerX, 0.0);
    EXPECT_DOUBLE_EQ(f.m_centerY, 0.0);
    EXPECT_EQ(f.m_centerCol, 0);
    EXPECT_EQ(f.m_centerRow, 0);
    EXPECT_DOUBLE_EQ(f.m_radius, 1.0);
    EXPECT_EQ(f.m_radiusInt, 1);
    EXPECT_EQ(f.m_radiusSq, 1);
    EXPECT_DOUBLE_EQ(f.m_exponent, 1.0);
}

// One falloff set up dab after dab, as a stroke does, holds the table of its
// latest arguments whichever of them changed (a table kept from the previous
// dab must not outlive a change of size, index scale, scale, kind or
// exponent), and keeps the very block while none did.
TEST(CDabFalloff, SetupAgainHoldsTheTableOfTheLatestArguments)
{
    struct TArgs {
        double radius;
        int32_t scale;
        int kind;
        double exponent;
    };
    const TArgs steps[] = {
        {10.0, 255, kFalloffGauss, 1.0},      {10.1, 255, kFalloffGauss, 1.0}, // same entries
        {10.3, 255, kFalloffGauss, 1.0},                                       // index scale 41
        {10.3, 65535, kFalloffGauss, 1.0},    {10.3, 65535, kFalloffWideGauss, 1.0},
        {10.3, 65535, kFalloffWideGauss, 2.5}, {11.5, 65535, kFalloffWideGauss, 2.5}, // size
        {0.1, 65535, kFalloffWideGauss, 2.5},  {10.0, 255, kFalloffGauss, 1.0},
    };
    CDabFalloff f;
    const int32_t* previous = nullptr;
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const TArgs& a = steps[i];
        f.Setup(a.radius, a.scale, a.kind, a.exponent);
        ASSERT_NE(f.m_table, nullptr) << i;
        // The size is taken from the radius passed in, since a small one is stored as 1: that
        // would count 24 entries where radius 0.1 has 21.
        EXPECT_EQ(std::vector<int32_t>(f.m_table, f.m_table + GetFalloffTableSize(a.radius)),
                  Table(a.radius, a.scale, a.kind, a.exponent))
            << i;
        // Radius 10.1 still gives 60 entries and index scale 40, so the block is kept. Later steps
        // compare contents alone, because an allocator may hand out a freed address again.
        if (i == 1)
            EXPECT_EQ(f.m_table, previous);
        previous = f.m_table;
    }
    // An unusable radius drops the earlier table instead of leaving it in use.
    f.Setup(std::numeric_limits<double>::infinity(), 255, kFalloffGauss, 1.0);
    EXPECT_EQ(f.m_table, nullptr);
}

TEST(CDabFalloff, SetCenterTruncatesTowardZero)
{
    CDabFalloff f;
    f.SetCenter(3.7, -2.5);
    EXPECT_DOUBLE_EQ(f.m_centerX, 3.7);
    EXPECT_DOUBLE_EQ(f.m_centerY, -2.5);
    EXPECT_EQ(f.m_centerCol, 3);
    // Rounding down would give -3 here.
    EXPECT_EQ(f.m_centerRow, -2);
}

TEST(CDabFalloff, ApplyScalesByTheEntryInsideAndClearsOutside)
{
    CDabFalloff f;
    f.Setup(3.0, 100, kFalloffRamp, 1.0);
    // Apply divides by 255 whatever scale the table was built with, so 128 stands for about a
    // half.
    f.m_table[0] = 128; // the centre's entry
    f.SetCenter(50, 50);
    uint32_t centre = 200;
    f.Apply(centre, 50, 50);
    EXPECT_EQ(100u, centre); // 200 x 128 / 255 rounded
    uint32_t outside = 200;
    // Column 54 is 4 pixels from the centre, beyond the radius of 3.
    f.Apply(outside, 54, 50);
    EXPECT_EQ(0u, outside);
}

} // namespace
} // namespace vask
