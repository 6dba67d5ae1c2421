/*
 * Checks the integer scaling helpers against plain division, over every byte pair where that is
 * cheap and at the edge values otherwise.
 */
#include "_manga/pixel/pixel_math.h"

#include <gtest/gtest.h>

namespace vask {

TEST(PixelMath, Div255IsFloorForEveryProductOfTwoBytes)
{
    for (uint32_t a = 0; a <= 255; ++a)
        for (uint32_t b = 0; b <= 255; ++b)
            ASSERT_EQ(Div255(a * b), a * b / 255) << a << " * " << b;
}

TEST(PixelMath, Div65535IsFloorAtTheEdges)
{
    // The largest product, 65535 * 65535 = 4294836225, still fits in 32 bits.
    const uint32_t values[] = {0, 1, 255, 256, 32767, 32768, 65534, 65535};
    for (uint32_t a : values)
        for (uint32_t b : values)
            EXPECT_EQ(Div65535(a * b), a * b / 65535) << a << " * " << b;
}

TEST(PixelMath, Div255TruncRoundsTowardZero)
{
    EXPECT_EQ(Div255Trunc(-254), 0);
    EXPECT_EQ(Div255Trunc(-255), -1);
    EXPECT_EQ(Div255Trunc(-256), -1);
    EXPECT_EQ(Div255Trunc(510), 2);
}

TEST(PixelMath, Scale256)
{
    EXPECT_EQ(Scale256(255, 255), 255u);
    EXPECT_EQ(Scale256(255, 0), 0u);
    // Consistent with a * (b + 1) >> 8: 200 * 128 / 256 = 100.
    EXPECT_EQ(Scale256(200, 127), 100u);
}

} // namespace vask
