/*
 * Checks the lookup tables that take channel values to linear light and back at gamma 1.8, in 8
 * and 16 bits, along with a square root table. They all belong to one shared object reached
 * through GetGammaTable.
 */
#include "_manga/pixel/gamma.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

struct TEntry {
    int index;
    int expected;
};

TEST(GammaTable, EightBitTablesAtGamma18)
{
    const CGammaTable& table = GetGammaTable();
    // Entries are truncated: (128 / 255) to the power 1.8, times 255, is 73.7 and is stored as 73.
    for (const TEntry& e : {TEntry{0, 0}, {16, 1}, {64, 21}, {128, 73}, {192, 153}, {254, 253}, {255, 255}})
        EXPECT_EQ(table.GetForward8()[e.index], e.expected) << e.index;
    for (const TEntry& e : {TEntry{0, 0}, {1, 11}, {16, 54}, {64, 118}, {128, 173}, {192, 217}, {254, 254}, {255, 255}})
        EXPECT_EQ(table.GetInverse8()[e.index], e.expected) << e.index;
    // The square root of 128 / 255, times 255, is 180.7, stored as 180.
    for (const TEntry& e : {TEntry{0, 0}, {1, 15}, {16, 63}, {64, 127}, {128, 180}, {192, 221}, {255, 255}})
        EXPECT_EQ(table.GetSqrtTable()[e.index], e.expected) << e.index;
}

TEST(GammaTable, SixteenBitTablesAtGamma18)
{
    const CGammaTable& table = GetGammaTable();
    EXPECT_EQ(table.GetForward16()[0], 0u);
    EXPECT_EQ(table.GetForward16()[32768], 18820u);
    EXPECT_EQ(table.GetForward16()[65535], 65535u);
    EXPECT_EQ(table.GetInverse16()[0], 0);
    EXPECT_EQ(table.GetInverse16()[32768], 44590);
    EXPECT_EQ(table.GetInverse16()[65535], 65535);
}

// Equal neighbours are allowed, since dark inputs share entries, but a darker input must not come
// out brighter.
TEST(GammaTable, TablesNeverFall)
{
    const CGammaTable& table = GetGammaTable();
    for (int i = 1; i < 256; ++i) {
        ASSERT_LE(table.GetForward8()[i - 1], table.GetForward8()[i]) << i;
        ASSERT_LE(table.GetInverse8()[i - 1], table.GetInverse8()[i]) << i;
        ASSERT_LE(table.GetSqrtTable()[i - 1], table.GetSqrtTable()[i]) << i;
    }
    for (int i = 1; i < 65536; ++i) {
        ASSERT_LE(table.GetForward16()[i - 1], table.GetForward16()[i]) << i;
        ASSERT_LE(table.GetInverse16()[i - 1], table.GetInverse16()[i]) << i;
    }
}

TEST(GammaTable, RoundTripThroughLinearLightLosesALittle)
{
    const CGammaTable& table = GetGammaTable();
    const auto roundTrip = [&](int v) { return table.GetInverse8()[table.GetForward8()[v]]; };
    // These inputs fall below 1 in linear light and are truncated to 0, so the way back cannot
    // recover them.
    for (int v = 1; v <= 10; ++v)
        EXPECT_EQ(roundTrip(v), 0) << v;
    // 200 goes to 164, and 164 comes back as 199.5, truncated.
    EXPECT_EQ(roundTrip(200), 199);
    EXPECT_EQ(roundTrip(0), 0);
    EXPECT_EQ(roundTrip(255), 255);
}

TEST(GammaTable, OneProcessWideInstance)
{
    EXPECT_EQ(&GetGammaTable(), &GetGammaTable());
}

} // namespace
} // namespace vask
