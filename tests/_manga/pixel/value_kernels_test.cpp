/*
 * Checks the blending, averaging and colour-test kernels against fixed expected numbers.
 * One-channel kernels go through a shared table runner that puts a case's start value into a
 * pixel, lets the kernel change it in place and compares the result. 64-bit pixels are compared
 * channel by channel through one helper, 32-bit pixels as packed words. The tests share no state,
 * so their order does not matter. Many inputs are picked so that truncation, clamping, zero alpha
 * or a wide sum shows in the result.
 */
#include "_manga/pixel/value_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vask {
namespace {

struct TValueCase {
    uint32_t d;
    uint32_t s;
    uint32_t w;
    uint32_t expected;
};

// TPixel appears in no parameter, so callers must name it, while TKernel is deduced. Case values
// are narrowed to the type of m_v without a check, so they have to fit that pixel's width.
template <class TPixel, class TKernel>
void ExpectValueKernel(const char* name, TKernel kernel, std::initializer_list<TValueCase> cases)
{
    for (const TValueCase& c : cases) {
        TPixel d{static_cast<decltype(d.m_v)>(c.d)};
        kernel(d, TPixel{static_cast<decltype(d.m_v)>(c.s)}, c.w);
        EXPECT_EQ(d.m_v, c.expected) << name << " d=" << c.d << " s=" << c.s << " w=" << c.w;
    }
}

TEST(ValueKernels, EightBitKernels)
{
    // Results truncate: 200 towards 50 at weight 100 is 200 - 150 * 100 / 255 = 141.2, kept as
    // 141.
    ExpectValueKernel<TPixel8>("Lerp8", Lerp8, {
        {0, 255, 128, 128},
        {200, 50, 100, 141},
        {100, 200, 0, 100},
        {10, 250, 255, 250},
    });
    ExpectValueKernel<TPixel8>("AddScaled8", AddScaled8, {
        {200, 255, 255, 255}, // clamps
        {10, 100, 128, 60},
        {10, 255, 0, 10},
    });
    ExpectValueKernel<TPixel8>("SubScaled8", SubScaled8, {
        {10, 255, 255, 0}, // floors at 0
        {100, 100, 128, 50},
        {100, 255, 0, 100},
    });
}

TEST(ValueKernels, SixteenBitKernels)
{
    // The 1499 is (1000 * 49151 + 3000 * 16384) >> 16, just short of 1500. The same shift would
    // turn 1234 at weight 0 into 1233 and 4321 at full weight into 4320, so the last two rows pin
    // that both end weights return their input exactly.
    ExpectValueKernel<TPixel16>("Lerp16", Lerp16, {
        {0, 65535, 32768, 32767},
        {1000, 3000, 16384, 1499}, // a plain shift, not Div65535
        {1234, 65535, 0, 1234},
        {1234, 4321, 65535, 4321},
    });
    // The same mix as in the Lerp16 table, 98303000, divided by 65535 instead of shifted by 16
    // gives 1500.
    ExpectValueKernel<TPixel16>("LerpMax16", LerpMax16, {
        {1000, 3000, 16384, 1500}, // Div65535 here
        {60000, 0, 0, 60000},
        {60000, 0, 30000, 60000},  // never lowers
        {60000, 0, 65535, 60000},
        {100, 65535, 65535, 65535},
        {100, 200, 0, 100},
    });
}

TPixel64 P64(uint16_t b, uint16_t g, uint16_t r, uint16_t a)
{
    return TPixel64{b, g, r, a};
}

void ExpectPixel64(const TPixel64& p, const TPixel64& q, const char* what)
{
    EXPECT_EQ(p.m_b, q.m_b) << what;
    EXPECT_EQ(p.m_g, q.m_g) << what;
    EXPECT_EQ(p.m_r, q.m_r) << what;
    EXPECT_EQ(p.m_a, q.m_a) << what;
}

TEST(ValueKernels, BlendMax64Steps)
{
    struct TCase {
        const char* what;
        TPixel64 d;
        TPixel64 s;
        uint32_t o;
        TPixel64 expected;
    };
    // The general case scales the opacity by the source alpha: 50000 * 30000 / 65535 = 22888. Its
    // union with the destination alpha 40000 is about 48918, so the source share is about 0.4679
    // and the first channel becomes 1000 + 59000 * 0.4679 = 28605. The alpha stays 40000 because
    // the opacity 30000 is below it.
    const TCase cases[] = {
        {"alpha below opacity takes the opacity", P64(1, 2, 3, 1000), P64(10, 20, 30, 5), 2000, P64(10, 20, 30, 2000)},
        {"transparent at opacity 0 keeps alpha 0", P64(1, 2, 3, 0), P64(10, 20, 30, 999), 0, P64(10, 20, 30, 0)},
        {"opaque source at full opacity copies colour", P64(1, 2, 3, 65535), P64(10, 20, 30, 65535), 65535, P64(10, 20, 30, 65535)},
        {"opacity not above alpha keeps alpha", P64(1000, 2000, 3000, 50000), P64(1000, 2000, 3000, 65535), 40000, P64(1000, 2000, 3000, 50000)},
        {"opaque destination mixes", P64(1000, 2000, 3000, 65535), P64(60000, 500, 3000, 65535), 32768, P64(30500, 1249, 3000, 65535)},
        {"general case", P64(1000, 2000, 3000, 40000), P64(60000, 500, 3000, 50000), 30000, P64(28605, 1298, 3000, 40000)},
        {"alpha union beyond 32 bits", P64(0, 65535, 30000, 65534), P64(65535, 0, 30000, 65535), 65534, P64(65535, 0, 30000, 65534)},
    };
    for (const TCase& c : cases) {
        TPixel64 d = c.d;
        BlendMax64(d, c.s, c.o);
        ExpectPixel64(d, c.expected, c.what);
    }
}

TEST(ValueKernels, BlendNormalProtect64To32KeepsAlpha)
{
    const TPixel64 s = P64(0xFFFF, 0x8000, 0, 0xFFFF);
    TPixel32 d{0x80102030};
    BlendNormalProtect64To32(d, s, 255);
    EXPECT_EQ(d.m_v, 0x800080FFu);

    d.m_v = 0x80102030;
    BlendNormalProtect64To32(d, s, 128);
    EXPECT_EQ(d.m_v, 0x80075097u);

    d.m_v = 0x80102030;
    // Source alpha and opacity multiply: 0x4000 is about 64 of 255, and 64 * 200 / 255 leaves a
    // weight of about 50. The low byte becomes (48 * 205 + 255 * 50) / 255 = 88, or 0x58, and the
    // top byte stays 0x80.
    BlendNormalProtect64To32(d, P64(0xFFFF, 0x8000, 0, 0x4000), 200);
    EXPECT_EQ(d.m_v, 0x800C3258u);
}

TEST(ValueKernels, Average2x2Values)
{
    // A 2x2 block inside rows three elements wide.
    const TPixel8 v8[] = {{1}, {2}, {99}, {3}, {4}, {99}};
    // The second argument is the row stride in elements, so the 99s must be skipped. The sum 10
    // over 4 truncates to 2.
    EXPECT_EQ(Average2x2Value8(v8, 3).m_v, 2);
    const TPixel8 full8[] = {{255}, {255}, {255}, {255}};
    EXPECT_EQ(Average2x2Value8(full8, 2).m_v, 255);

    // Four full values add up to 262140, which a 16-bit sum could not hold.
    const TPixel16 full16[] = {{65535}, {65535}, {7}, {65535}, {65535}, {7}};
    EXPECT_EQ(Average2x2Value16(full16, 3).m_v, 65535);
    const TPixel16 v16[] = {{1}, {2}, {3}, {5}};
    EXPECT_EQ(Average2x2Value16(v16, 2).m_v, 2);
}

// With a stride of 2, a and b form the upper row and c and d the lower one.
std::vector<TPixel32> Block32(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return {TPixel32{a}, TPixel32{b}, TPixel32{c}, TPixel32{d}};
}

TEST(ValueKernels, Average2x2Pixel32)
{
    struct TCase {
        std::vector<TPixel32> block;
        uint32_t weighted;
        uint32_t opaque;
    };
    // The weighted form scales colours by alpha, the opaque form ignores alpha and returns 0xFF
    // for it. In the third row the alphas 255, 128, 64 and 0 sum to 447, so alpha is 447 / 4 =
    // 0x6F and red is (16 * 255 + 240 * 128) / 447 = 77, or 0x4D.
    const TCase cases[] = {
        {Block32(0xFF123456, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF), 0x3F123456, 0xFFC3CCD4},
        {Block32(0x00123456, 0x00FFFFFF, 0x00000000, 0x00ABCDEF), 0x00000000, 0xFF6F8091},
        {Block32(0xFF102030, 0x80F0E0D0, 0x40000000, 0x00FFFFFF), 0x6F4D5256, 0xFF7F7F7F},
        {Block32(0xFF102030, 0xFFF0E0D1, 0xFF000000, 0xFFFFFFFF), 0xFF7F7F80, 0xFF7F7F80},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Average2x2Pixel32(c.block.data(), 2).m_v, c.weighted);
        EXPECT_EQ(Average2x2Pixel32Opaque(c.block.data(), 2).m_v, c.opaque);
    }
}

TEST(ValueKernels, Average2x2Pixel32GammaUsesBothTables)
{
    uint8_t forward[256];
    uint8_t inverse[256];
    for (int i = 0; i < 256; ++i) {
        forward[i] = static_cast<uint8_t>(i * i / 255);
        inverse[i] = static_cast<uint8_t>(std::sqrt(double(i * 255)));
    }
    const std::vector<TPixel32> mixed = Block32(0xFF102030, 0x80F0E0D0, 0x40000000, 0x00FFFFFF);
    // Colours pass through forward, are averaged by alpha, then go through inverse. Red 16 and 240
    // become 1 and 225, (1 * 255 + 225 * 128) / 447 = 65, and inverse[65] = 128, or 0x80. Alpha
    // uses neither table.
    EXPECT_EQ(Average2x2Pixel32Gamma(mixed.data(), 2, forward, inverse).m_v, 0x6F807974u);
    const std::vector<TPixel32> opaque = Block32(0xFF102030, 0xFFF0E0D1, 0xFF000000, 0xFFFFFFFF);
    EXPECT_EQ(Average2x2Pixel32Gamma(opaque.data(), 2, forward, inverse).m_v, 0xFFAEA9A5u);
    const std::vector<TPixel32> clear = Block32(0x00102030, 0, 0, 0);
    EXPECT_EQ(Average2x2Pixel32Gamma(clear.data(), 2, forward, inverse).m_v, 0u);
}

TEST(ValueKernels, Average2x2Pixel64)
{
    const TPixel64 mixed[] = {P64(1000, 2000, 60000, 65535), P64(50000, 40000, 30000, 30001),
                              P64(7, 8, 9, 3), P64(0, 0, 0, 0)};
    // Alphas are quartered before weighting, to 16383, 7500, 0 and 0. The third channel is (60000
    // * 16383 + 30000 * 7500) / 23884 = 50576, where unquartered alphas would give 50577.
    ExpectPixel64(Average2x2Pixel64(mixed, 2), P64(16386, 13932, 50576, 23884), "quarter weights");

    // An alpha sum of 3 quarters to 0, which leaves no weight to divide by, so the whole pixel
    // must come out as 0.
    const TPixel64 nearlyClear[] = {P64(9, 9, 9, 1), P64(9, 9, 9, 1), P64(9, 9, 9, 1), P64(9, 9, 9, 0)};
    ExpectPixel64(Average2x2Pixel64(nearlyClear, 2), P64(0, 0, 0, 0), "alpha sum 3");

    const TPixel64 opaque[] = {P64(1, 2, 3, 65535), P64(4, 5, 6, 65535), P64(65535, 65535, 65535, 65535),
                               P64(0, 0, 1, 65535)};
    // Four opaque pixels give the plain mean, 65540 / 4 = 16385. Quartered weights would lose a
    // little and give 16384.
    ExpectPixel64(Average2x2Pixel64(opaque, 2), P64(16385, 16385, 16386, 65535), "opaque");
    ExpectPixel64(Average2x2Pixel64Opaque(mixed, 2), P64(12751, 10502, 22502, 65535), "opaque form");
}

TEST(ValueKernels, Average2x2Pixel64GammaKeepsLow16BitsOfInverse)
{
    std::vector<uint32_t> forward(65536);
    std::vector<int32_t> inverse(65536);
    for (int i = 0; i < 65536; ++i) {
        forward[i] = static_cast<uint32_t>(i / 3);
        inverse[i] = 0x70000 + 3 * i; // the high bits must be dropped
    }
    const TPixel64 mixed[] = {P64(1000, 2000, 60000, 65535), P64(50000, 40000, 30000, 30001),
                              P64(7, 8, 9, 3), P64(0, 0, 0, 0)};
    ExpectPixel64(Average2x2Pixel64Gamma(mixed, 2, forward.data(), inverse.data()),
                  P64(16383, 13929, 50574, 23884), "weighted");
    // The second channel maps to 0, 1, 20000 and 0, whose mean truncates to 5000. The inverse
    // entry is 0x70000 + 15000, and 15000 remains.
    const TPixel64 opaque[] = {P64(1, 2, 3, 65535), P64(4, 5, 6, 65535), P64(65535, 60001, 65535, 65535),
                               P64(0, 0, 1, 65535)};
    ExpectPixel64(Average2x2Pixel64Gamma(opaque, 2, forward.data(), inverse.data()),
                  P64(16383, 15000, 16386, 65535), "opaque");
}

TEST(ValueKernels, AveragePixels)
{
    EXPECT_EQ(AveragePixels32(TPixel32{0xFF0000FF}, TPixel32{0x00FFFFFF}).m_v, 0x7F0000FFu);
    // The alphas 192 and 64 weight red as (32 * 192 + 255 * 64) / 256 = 87, or 0x57, and alpha is
    // their mean, 0x80.
    EXPECT_EQ(AveragePixels32(TPixel32{0xC0204060}, TPixel32{0x40FF0080}).m_v, 0x80573068u);
    EXPECT_EQ(AveragePixels32(TPixel32{0x00FFFFFF}, TPixel32{0x00123456}).m_v, 0u);

    // The weighted sum here is 2 * 65535 * 65535, which overflows 32 bits.
    ExpectPixel64(AveragePixels64(P64(65535, 65535, 65535, 65535), P64(65535, 65535, 65535, 65535)),
                  P64(65535, 65535, 65535, 65535), "opaque white");
    ExpectPixel64(AveragePixels64(P64(100, 200, 300, 65535), P64(9, 9, 9, 0)), P64(100, 200, 300, 32767),
                  "opaque and transparent");
    ExpectPixel64(AveragePixels64(P64(65535, 0, 1000, 40000), P64(0, 65535, 3000, 30000)),
                  P64(37448, 28086, 1857, 35000), "64-bit weighted sums");
    ExpectPixel64(AveragePixels64(P64(5, 5, 5, 0), P64(6, 6, 6, 0)), P64(0, 0, 0, 0), "both transparent");
}

TEST(ValueKernels, ColourTests)
{
    struct TCase {
        uint32_t v;
        bool black;
        bool white;
    };
    // Only the low 24 bits decide, so a fully transparent zero counts as black and 0x12FFFFFF as
    // white.
    const TCase cases[] = {
        {0xFF000000, true, false},
        {0x00000000, true, false},
        {0x12FFFFFF, false, true},
        {0xFFFFFFFE, false, false},
        {0xFF010000, false, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsBlack32(TPixel32{c.v}), c.black) << std::hex << c.v;
        EXPECT_EQ(IsWhite32(TPixel32{c.v}), c.white) << std::hex << c.v;
        EXPECT_EQ(IsBlackOrWhite32(TPixel32{c.v}), c.black || c.white) << std::hex << c.v;
    }

    // The third pixel is off grey by one in a single channel, so it fails the row only when the
    // count reaches it. Starting on that pixel with a count of 0 or -1 must still give true, which
    // shows that nothing is tested then.
    const TPixel32 row[] = {{0xFF808080}, {0x00121212}, {0xFF808180}};
    EXPECT_TRUE(IsGreyRow32(row, 2));
    EXPECT_FALSE(IsGreyRow32(row, 3));
    EXPECT_TRUE(IsGreyRow32(row + 2, 0));
    EXPECT_TRUE(IsGreyRow32(row + 2, -1));
}

} // namespace
} // namespace vask
