#include "_manga/pixel/mask_combine.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

struct TMaskCase {
    int32_t coverage;
    uint8_t mask;
    int32_t kind;
    uint32_t strength;
    int32_t expected;
};

int32_t Combine8(const TMaskCase& c)
{
    int32_t v = c.coverage;
    CombineMaskPixel(v, c.mask, c.kind, c.strength);
    return v;
}

int32_t Combine16(const TMaskCase& c)
{
    int32_t v = c.coverage;
    CombineMaskPixel16(v, c.mask, c.kind, c.strength);
    return v;
}

TEST(MaskCombine, EightBitKinds)
{
    const TMaskCase cases[] = {
        // kind 0: blend towards the masked value
        {200, 128, 0, 128, 149},
        {200, 77, 0, 0, 200},   // strength 0 keeps the coverage
        {200, 255, 0, 255, 200}, // open mask at full strength keeps it
        {200, 0, 0, 255, 0},
        // kind 1: subtract the inverted mask
        {200, 100, 1, 128, 123},
        {200, 100, 1, 255, 45},
        {200, 255, 1, 255, 200}, // open mask subtracts nothing
        {255, 0, 1, 255, 0},     // v == b gives 0
        {30, 0, 1, 255, 0},
        // kind 2: multiply by the mask, then by the strength
        {200, 128, 2, 255, 100},
        {200, 128, 2, 128, 50},
        {200, 0, 2, 0, 0},
        {200, 0, 2, 255, 0},
        // unknown kinds leave the coverage alone
        {200, 0, 3, 255, 200},
        {200, 0, -1, 255, 200},
    };
    for (const TMaskCase& c : cases)
        EXPECT_EQ(Combine8(c), c.expected)
            << "v=" << c.coverage << " m=" << int(c.mask) << " kind=" << c.kind << " s=" << c.strength;
}

TEST(MaskCombine, SixteenBitKindsKeepTheDiv255Formula)
{
    const TMaskCase cases[] = {
        // Div255 of products above 65025 can fall one below the quotient.
        {65535, 128, 0, 255, 32894},
        {65535, 255, 2, 255, 65534},
        {65535, 255, 2, 128, 32895},
        {65535, 255, 0, 0, 65534}, // even strength 0 loses one at the top
        {30000, 77, 0, 0, 29999},
        // kind 1 widens the subtracted amount by 257
        {40000, 100, 1, 128, 20211},
        {65535, 0, 1, 255, 0},
        {1000, 255, 1, 255, 1000},
        {40000, 0, 7, 255, 40000},
    };
    for (const TMaskCase& c : cases)
        EXPECT_EQ(Combine16(c), c.expected)
            << "c=" << c.coverage << " m=" << int(c.mask) << " kind=" << c.kind << " s=" << c.strength;
}

} // namespace
} // namespace vask
