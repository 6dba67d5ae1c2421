#include "_manga/pixel/span_coverage.h"

#include "_manga/pixel/dab_falloff.h"
#include "_manga/image/image.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vask {
namespace {

// A 4 x 2 texture whose pixel (x, y) holds 10 * (y * 4 + x) + 5.
void FillTexture(CImage8& tex)
{
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
            tex.SetPixel(x, y, TPixel8{static_cast<uint8_t>(10 * (y * 4 + x) + 5)});
}

// A profile around (cx, cy) with a hand-made table: entry k holds 65535 - 1000 k.
void SetProfile(CDabFalloff& p, int32_t cx, int32_t cy, int32_t radius)
{
    p.m_centerCol = cx;
    p.m_centerRow = cy;
    p.m_radiusInt = radius;
    p.m_radiusSq = radius * radius;
    p.m_table = static_cast<int32_t*>(std::malloc(64 * sizeof(int32_t)));
    for (int32_t k = 0; k < 64; ++k)
        p.m_table[k] = 65535 - 1000 * k;
}

TEST(SpanCoverage, TextureSampleWrapsBothAxesFromTheSpanPosition)
{
    CImage8 tex(4, 2);
    FillTexture(tex);
    TPaintContext32 ctx;
    ctx.m_texture = &tex;
    ctx.m_spanX = 3;
    ctx.m_spanY = 5;
    ctx.m_textureX = -1;
    ctx.m_textureY = 2;
    const CSpanCoverage cov(ctx);
    // Row (5 + 2) mod 2 = 1; columns (3 + i - 1) mod 4 = 2, 3, 0, 1, 2.
    const uint8_t expected[] = {65, 75, 45, 55, 65};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(cov.TextureSample(i), expected[i]) << i;

    ctx.m_spanX = -7; // negative positions wrap too: (-7 + 0 - 1) mod 4 = 0
    ctx.m_spanY = -3;
    EXPECT_EQ(CSpanCoverage(ctx).TextureSample(0), 45);
}

TEST(SpanCoverage, TextureCombinesByModeAndStrength)
{
    CImage8 tex(1, 1);
    tex.SetPixel(0, 0, TPixel8{155}); // inverted: 100
    TPaintContext64 ctx;
    ctx.m_texture = &tex;
    struct Case { int32_t mode, strength; uint32_t c8, out8, c16, out16; } cases[] = {
        {0, 255, 200, 121, 51400, 31241},  // towards Div255(m c)
        {0, 0, 200, 200, 51400, 51399},    // no strength: unchanged, but Div255 of a
                                           // 16-bit value times 255 binds as written
        {1, 255, 200, 100, 51400, 25700},  // minus (255 - m), widened by 257 for 16 bits
        {1, 255, 100, 0, 25700, 0},        // equal amounts give 0
        {1, 128, 200, 150, 51400, 38550},  // amount Div255(100 * 128) = 50
        {2, 255, 200, 121, 51400, 31242},
        {2, 128, 200, 60, 51400, 15682},
        {3, 255, 200, 200, 51400, 51400},  // unknown mode
    };
    for (const Case& t : cases) {
        ctx.m_textureMode = t.mode;
        ctx.m_textureStrength = t.strength;
        const CSpanCoverage cov(ctx);
        EXPECT_EQ(cov.ApplyTexture8(t.c8, 0), t.out8) << t.mode << "/" << t.strength;
        EXPECT_EQ(cov.ApplyTexture16(t.c16, 0), t.out16) << t.mode << "/" << t.strength;
    }
}

TEST(SpanCoverage, NothingSetLeavesTheCoverage)
{
    const CSpanCoverage cov{TPaintContext16()};
    EXPECT_FALSE(cov.HasTexture());
    EXPECT_FALSE(cov.HasProfile());
    EXPECT_EQ(cov.Modulate8(200, 3), 200u);
    EXPECT_EQ(cov.Modulate16(51400, 3), 51400u);
}

TEST(SpanCoverage, ProfileIndexesTheTableBySquaredDistance)
{
    CDabFalloff profile;
    SetProfile(profile, 10, 5, 3);
    TPaintContext64 ctx;
    ctx.m_profile = &profile;
    ctx.m_spanX = 8;
    ctx.m_spanY = 4;
    const CSpanCoverage cov(ctx);
    // Pixels x = 8..13 on row 4: dx = -2..3, dy = -1, r2 = 5, 2, 1, 2, 5, 10.
    // Entries (r2 * 4) / 3 = 6, 2, 1, 2, 6; r2 = 10 is outside the radius squared 9.
    const uint32_t expected16[] = {59535, 63535, 64535, 63535, 59535, 0};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(cov.ApplyProfile16(65535, i), expected16[i]) << i;
    // At exactly the radius squared the coverage is 0 too.
    ctx.m_spanX = 7;
    ctx.m_spanY = 5;
    EXPECT_EQ(CSpanCoverage(ctx).ApplyProfile16(65535, 0), 0u);
}

TEST(SpanCoverage, OrderOfTextureAndProfile)
{
    // Subtracting the texture before or after the profile scaling differs.
    CImage8 tex(1, 1);
    tex.SetPixel(0, 0, TPixel8{155});
    CDabFalloff profile;
    SetProfile(profile, 0, 0, 8);
    for (int32_t k = 0; k < 64; ++k)
        profile.m_table[k] = 128; // an 8-bit table
    TPaintContext32 ctx;
    ctx.m_texture = &tex;
    ctx.m_profile = &profile;
    ctx.m_textureFirst = true;
    EXPECT_EQ(CSpanCoverage(ctx).Modulate8(255, 0), 77u);  // (255 - 100) * 128 / 255
    ctx.m_textureFirst = false;
    EXPECT_EQ(CSpanCoverage(ctx).Modulate8(255, 0), 28u);  // 255 * 128 / 255 - 100

    // The 16-bit form with a 16-bit table.
    for (int32_t k = 0; k < 64; ++k)
        profile.m_table[k] = 32768;
    ctx.m_textureFirst = true;
    EXPECT_EQ(CSpanCoverage(ctx).Modulate16(65535, 0), 19917u);
    ctx.m_textureFirst = false;
    EXPECT_EQ(CSpanCoverage(ctx).Modulate16(65535, 0), 7068u);
}

TEST(SpanCoverage, DegenerateProfilesCoverNothing)
{
    // A negative integer radius would index before the table; none gives a
    // division by zero; a missing table has nothing to read.
    TPaintContext16 ctx;
    CDabFalloff profile;
    ctx.m_profile = &profile;
    SetProfile(profile, 0, 0, 3);
    profile.m_radiusInt = -3;
    EXPECT_EQ(CSpanCoverage(ctx).ApplyProfile16(65535, 1), 0u);
    EXPECT_EQ(CSpanCoverage(ctx).ApplyProfile8(255, 1), 0u);
    profile.m_radiusInt = 0;
    EXPECT_EQ(CSpanCoverage(ctx).ApplyProfile16(65535, 1), 0u);
    profile.Reset(); // unit radius, no table
    EXPECT_EQ(CSpanCoverage(ctx).ApplyProfile16(65535, 0), 0u);
}

} // namespace
} // namespace vask
