// The shared last step of the source-over mode kernels, on hand-worked pixels.
#include "_manga/pixel/blend_kernels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

using kernel::BlendFinish32;
using kernel::BlendFinish64;

struct TFinish32Case {
    uint32_t da, sa, ws, t;
    uint32_t mr, mg, mb;
    uint32_t dst, src;
    uint32_t expected;
};

TEST(BlendFinish, EightBitPixels)
{
    const TFinish32Case cases[] = {
        // Opaque destination, t = 65025: the mode colour stands, alpha 255.
        {255, 255, 65025, 65025, 10, 200, 77, 0xFF102030, 0xFFFAFBFC, 0xFF0AC84D},
        // Transparent destination: the source colour at alpha div255(ws) = 100.
        {0, 100, 25600, 25600, 10, 200, 77, 0x00123456, 0xC8FA0064, 0x64FA0064},
        // Half-covered destination under an opaque source: div255(128 M + 127 S).
        {128, 255, 65025, 65025, 10, 200, 77, 0x801E2832, 0xFFFA0064,
         0xFF000000 | Div255(128 * 10 + 127 * 250) << 16 | Div255(128 * 200) << 8 | Div255(128 * 77 + 127 * 100)},
        // Both half covered: c = 96, the source-over colour 4145280 / 48896 = 84
        // is mixed in at 159 / 255, alpha div255(48896) = 191.
        {128, 128, 32640, 48896, 0, 0, 0, 0x80FFFFFF, 0x80000000, 0xBF343434},
    };
    for (const TFinish32Case& c : cases) {
        uint32_t t = c.t, mr = c.mr, mg = c.mg, mb = c.mb, dst = c.dst;
        EXPECT_EQ(BlendFinish32(c.da, c.sa, c.ws, t, mr, mg, mb, dst, c.src), c.expected);
        EXPECT_EQ(dst, c.expected);
        EXPECT_EQ(t, c.expected >> 24);
        EXPECT_EQ(mr << 16 | mg << 8 | mb, c.expected & 0xFFFFFF);
    }
}

TEST(BlendFinish, ZeroResultAlphaLeavesThePixel)
{
    uint32_t t = 0, mr = 1, mg = 2, mb = 3, dst = 0x00ABCDEF;
    EXPECT_EQ(BlendFinish32(0, 0, 0, t, mr, mg, mb, dst, 0x00FFFFFF), 0x00ABCDEFu);
    EXPECT_EQ(dst, 0x00ABCDEFu);
    uint64_t dst64 = 0x0000123456789ABCull;
    BlendFinish64(1, 0, 0, 0, mr, mg, mb, dst64, 0);
    EXPECT_EQ(dst64, 0x0000123456789ABCull);
}

// With a white mode colour over a black source and destination every channel
// comes out as the mode colour's weight c.
TEST(BlendFinish, SixteenBitWeightOfTheModeColour)
{
    struct {
        uint32_t da, expectedWeight;
    } const cases[] = {{65535, 40000}, {32768, 20000}};
    for (const auto& c : cases) {
        uint32_t mr = 65535, mg = 65535, mb = 65535;
        uint64_t dst = uint64_t(c.da) << 48;
        BlendFinish64(c.da, 40000, 40000, 40000, mr, mg, mb, dst, 0x9C40000000000000ull);
        const uint64_t w = c.expectedWeight;
        EXPECT_EQ(dst, uint64_t(40000) << 48 | w << 32 | w << 16 | w) << c.da;
        EXPECT_EQ(mr, w);
    }
}

TEST(BlendFinish, SixteenBitOpaqueResultKeepsTheModeColour)
{
    uint32_t mr = 1000, mg = 2000, mb = 3000;
    uint64_t dst = 0xFFFF111122223333ull;
    BlendFinish64(65535, 65535, 65535, 65535, mr, mg, mb, dst, 0xFFFF444455556666ull);
    EXPECT_EQ(dst, 0xFFFF03E807D00BB8ull);
}

} // namespace
} // namespace vask
