/*
 * Checks Perlin noise and its layered form against a fixed permutation table, known gradients and
 * a published reference value. The noise comes out in the range 0 to 1, with 0.5 standing for the
 * zero of the usual -1 to 1 form. A repeat of 0 means no tiling and a null table selects the
 * default one. The functions keep no state that these tests depend on, so the tests can run in any
 * order.
 */
#include "_manga/core/gradient_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace vask;

// 256 values that are all in 0..255 and never repeat must be a permutation. The range checks are
// ASSERTs because the value then indexes the vector, and a bad one would reach outside it.
TEST(GradientNoiseTest, DefaultTableIsADoubledPermutation)
{
    const int32_t* table = GetPerlinTable();
    std::vector<bool> seen(256, false);
    for (int i = 0; i < 256; ++i) {
        ASSERT_GE(table[i], 0);
        ASSERT_LT(table[i], 256);
        EXPECT_FALSE(seen[table[i]]) << table[i];
        seen[table[i]] = true;
        EXPECT_EQ(table[i + 256], table[i]);
    }
    EXPECT_EQ(table[0], 151);
    EXPECT_EQ(table[255], 180);
}

TEST(GradientNoiseTest, GradientsByTheLowFourBitsOfTheHash)
{
    const double x = 1, y = 2, z = 4;
    // Entries 12 to 15 repeat earlier gradients: 12 equals 0, 13 equals 9, 14 equals 1 and 15
    // equals 11.
    const double expected[16] = {x + y,  y - x, x - y, -x - y, x + z, z - x, x - z, -x - z,
                                 y + z,  z - y, y - z, -y - z, x + y, z - y, y - x, -y - z};
    for (int hash = 0; hash < 16; ++hash) {
        EXPECT_EQ(PerlinGrad(hash, x, y, z), expected[hash]) << hash;
        // Adding 16 * 7 = 112 leaves the low four bits alone, so the gradient must not change.
        EXPECT_EQ(PerlinGrad(hash + 16 * 7, x, y, z), expected[hash]) << hash;
    }
}

// At whole coordinates the offset to the contributing corner is zero, so its gradient product is 0
// and the result is (0 + 1) / 2. The z values 255 and 256 cover the wrap at the end of the table.
TEST(GradientNoiseTest, LatticePointsGiveOneHalf)
{
    for (int repeat : {0, 4, 7})
        for (int x = 0; x < 9; x += 2)
            for (int y = 0; y < 300; y += 37)
                for (int z : {0, 1, 255, 256})
                    EXPECT_EQ(PerlinNoise(x, y, z, repeat, nullptr), 0.5) << x << "," << y << "," << z;
}

TEST(GradientNoiseTest, MatchesTheReferenceAlgorithm)
{
    // The reference implementation gives 0.136919958784 (in -1..1) at this point.
    EXPECT_NEAR(PerlinNoise(3.14, 42, 7, 0, nullptr), (0.136919958784 + 1) / 2, 1e-12);
}

TEST(GradientNoiseTest, ValuesStayInRangeAndVary)
{
    double low = 1, high = 0;
    for (double x = 0.05; x < 20; x += 0.37)
        for (double y = 0.11; y < 20; y += 0.53) {
            const double value = PerlinNoise(x, y, 2.7, 0, nullptr);
            low = std::min(low, value);
            high = std::max(high, value);
        }
    EXPECT_GE(low, 0.0);
    EXPECT_LE(high, 1.0);
    EXPECT_LT(low, 0.3);
    EXPECT_GT(high, 0.7);
}

TEST(GradientNoiseTest, RepeatPeriodTilesEveryAxis)
{
    // Dyadic fractions keep the reduction to the period exact.
    for (double x = 0.125; x < 8; x += 0.75)
        for (double y = 0.25; y < 8; y += 1.375)
            for (double z : {0.5, 3.875}) {
                const double value = PerlinNoise(x, y, z, 4, nullptr);
                EXPECT_EQ(PerlinNoise(x + 4, y, z, 4, nullptr), value);
                EXPECT_EQ(PerlinNoise(x, y + 4, z, 4, nullptr), value);
                // z moves by 8, which is two whole periods of 4.
                EXPECT_EQ(PerlinNoise(x, y, z + 8, 4, nullptr), value);
            }
    // Without a period the same shift gives other values.
    EXPECT_NE(PerlinNoise(1.25, 2.5, 0.5, 0, nullptr), PerlinNoise(5.25, 2.5, 0.5, 0, nullptr));
}

TEST(GradientNoiseTest, RepeatingNoiseIsSmoothAcrossTheTileEdge)
{
    for (double y = 0.3; y < 4; y += 0.9) {
        const double atEdge = PerlinNoise(4 - 1e-9, y, 1.6, 4, nullptr);
        EXPECT_NEAR(atEdge, PerlinNoise(0, y, 1.6, 4, nullptr), 1e-6) << y;
        EXPECT_NEAR(PerlinNoise(2.5, 4 - 1e-9, 1.6, 4, nullptr), PerlinNoise(2.5, 0, 1.6, 4, nullptr), 1e-6);
    }
}

TEST(GradientNoiseTest, CallerTables)
{
    EXPECT_EQ(PerlinNoise(1.3, 2.7, 0.4, 0, GetPerlinTable()), PerlinNoise(1.3, 2.7, 0.4, 0, nullptr));

    std::vector<int32_t> identity(512);
    for (int i = 0; i < 512; ++i)
        identity[i] = i & 255;
    EXPECT_EQ(PerlinNoise(3, 5, 7, 0, identity.data()), 0.5);
    EXPECT_NE(PerlinNoise(1.3, 2.7, 0.4, 0, identity.data()), PerlinNoise(1.3, 2.7, 0.4, 0, nullptr));
}

// The last pair differs by 4 in x, which becomes 8 and 16 in the second and third octaves, still
// whole multiples of the period.
TEST(GradientNoiseTest, OctavesAreTheWeightedMeanOfNoiseLayers)
{
    const double x = 1.3, y = 2.6, z = 0.7;
    const double base = PerlinNoise(x, y, z, 0, nullptr);
    // One octave, a persistence of 0 and an octave count of 0 all reduce to the plain noise.
    EXPECT_EQ(PerlinOctaves(x, y, z, 1, 0.5, 0, nullptr), base);
    EXPECT_EQ(PerlinOctaves(x, y, z, 6, 0.0, 0, nullptr), base);
    EXPECT_EQ(PerlinOctaves(x, y, z, 0, 0.5, 0, nullptr), base);

    // The weights 1, 0.5 and 0.25 add up to 1.75, and the coordinates double with each octave.
    const double expected = (base + 0.5 * PerlinNoise(2 * x, 2 * y, 2 * z, 0, nullptr) +
                             0.25 * PerlinNoise(4 * x, 4 * y, 4 * z, 0, nullptr)) / 1.75;
    EXPECT_NEAR(PerlinOctaves(x, y, z, 3, 0.5, 0, nullptr), expected, 1e-15);

    // The period reaches every octave unchanged.
    EXPECT_EQ(PerlinOctaves(5.25, 2.625, 0.75, 3, 0.5, 4, nullptr),
              PerlinOctaves(1.25, 2.625, 0.75, 3, 0.5, 4, nullptr));
}

} // namespace
