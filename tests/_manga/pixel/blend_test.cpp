/*
 * Pins the blend mode names, the kernel lookup and the one-pixel kernels at 8 and 16 bits per
 * channel to exact results. Pixels are packed by P32 or P64, run through a kernel on a copy by
 * Apply32 or Apply64, and split into B, G, R, A again for comparison. Most mode tests look their
 * kernels up by mode and alpha rule, so they exercise the lookup too. Fixed numbers come first,
 * then properties that relate kernels to one another on random pixels, and last the row functions,
 * which are held to the one-pixel kernels. Expected values include the truncation of each
 * division, so a change of rounding shows up as a failure.
 */
#include "_manga/pixel/blend.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace vask {
namespace {

using TChannels = std::array<uint32_t, 4>; // B, G, R, A

// The channels are not masked: a value above 255 would run into the channel above it, so callers
// must pass values in range.
uint32_t P32(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// The parameters are 64 bits wide because the shifts by 32 and 48 would be undefined on 32-bit
// values.
uint64_t P64(uint64_t b, uint64_t g, uint64_t r, uint64_t a)
{
    return a << 48 | r << 32 | g << 16 | b;
}

TChannels Channels32(uint32_t p)
{
    return {p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24};
}

TChannels Channels64(uint64_t p)
{
    return {uint32_t(p & 0xFFFF), uint32_t((p >> 16) & 0xFFFF), uint32_t((p >> 32) & 0xFFFF), uint32_t(p >> 48)};
}

// The kernel writes through its reference to the local copy of dst, so one destination can be
// passed to several kernels and still serve as the expected value.
uint32_t Apply32(TBlendFunc32 kernel, uint32_t dst, uint32_t src, uint32_t opacity)
{
    kernel(dst, src, opacity);
    return dst;
}

uint64_t Apply64(TBlendFunc64 kernel, uint64_t dst, uint64_t src, uint32_t opacity)
{
    kernel(dst, src, opacity);
    return dst;
}

// ---- names ----

TEST(BlendModeNames, EveryNameReadsBackAsItsMode)
{
    // The order must be that of the mode values, since the loop reads names[mode] up to
    // BLEND_MODE_COUNT. A new mode needs its name at the same position here, or the loop reads
    // past the end.
    const char* names[] = {"through", "normal",    "mul",       "add",       "add2",  "sub",        "inverse",
                           "div",     "overlay",   "screen",    "light",     "dark",  "diff",       "exclusion",
                           "dodge",   "burn",      "ldodge",    "lburn",     "softlight", "hardlight", "hue",
                           "saturation", "color",  "luminosity", "hardmix"};
    for (int32_t mode = 0; mode < BLEND_MODE_COUNT; ++mode) {
        EXPECT_STREQ(GetBlendModeName(mode), names[mode]);
        EXPECT_EQ(GetBlendModeFromName(names[mode]), mode) << names[mode];
    }
}

TEST(BlendModeNames, OutsideTheTableIsNormal)
{
    // The last valid mode is 24, so 25 is the first value past the table. Adding a mode makes 25
    // valid, and this list and the one in the kernel lookup test must then move on.
    for (int32_t mode : {-1, 25, 1000})
        EXPECT_STREQ(GetBlendModeName(mode), "normal") << mode;
    // Names match exactly: a capital letter, a trailing space or a shortened name falls back to
    // normal, as the empty name and a null pointer do.
    for (const char* name : {"Normal", "", "MUL", "hardmix ", "thru"})
        EXPECT_EQ(GetBlendModeFromName(name), BLEND_NORMAL) << name;
    EXPECT_EQ(GetBlendModeFromName(nullptr), BLEND_NORMAL);
}

TEST(BlendKernelLookup, PassThroughAndUnknownModesPaintNormal)
{
    // Mode 0 is a named mode, "through", yet it has no mixing of its own: it yields the same
    // function pointers as normal under both alpha rules.
    for (int32_t mode : {0, -1, 25}) {
        for (bool keep : {false, true}) {
            EXPECT_EQ(GetBlendFunc32(mode, keep), keep ? &BlendNormalProtect32 : &BlendNormal32) << mode;
            EXPECT_EQ(GetBlendFunc64(mode, keep), keep ? &BlendNormalProtect64 : &BlendNormal64) << mode;
            EXPECT_EQ(GetBlendRowFunc32(mode, keep), GetBlendRowFunc32(BLEND_NORMAL, keep)) << mode;
            EXPECT_EQ(GetBlendRowFunc64(mode, keep), GetBlendRowFunc64(BLEND_NORMAL, keep)) << mode;
        }
    }
    // The fallback checks would also pass if the lookup returned normal for everything, so two
    // entries are pinned to their own kernels.
    EXPECT_EQ(GetBlendFunc32(BLEND_ADD2, false), &BlendAdd2_32);
    EXPECT_EQ(GetBlendFunc64(BLEND_LDODGE, true), &BlendLDodgeProtect64);
}

// ---- normal kernels ----

TEST(BlendNormal, EightBitChannels)
{
    // At opacity 255 the effective alpha e equals the source alpha, 128. Over destination alpha
    // 128 the blue is (100 * 128 * 255 + 200 * 128 * 127) / 48896 = 133, and the alpha is 48896 /
    // 255 = 191. The protect kernel mixes by e alone, whatever the destination alpha: Div255(200 *
    // 127 + 100 * 128) = 149.
    const uint32_t src = P32(100, 150, 200, 128);
    EXPECT_EQ(Channels32(Apply32(BlendNormal32, 0, src, 255)), (TChannels{100, 150, 200, 128}));
    EXPECT_EQ(Channels32(Apply32(BlendNormal32, P32(200, 100, 50, 128), src, 255)), (TChannels{133, 133, 150, 191}));
    EXPECT_EQ(Channels32(Apply32(BlendNormalProtect32, P32(200, 100, 50, 77), src, 255)),
              (TChannels{149, 125, 125, 77}));
    // Opaque source at full opacity: a plain copy (alpha kept by the protect kernel).
    EXPECT_EQ(Apply32(BlendNormal32, P32(1, 2, 3, 40), P32(9, 8, 7, 255), 255), P32(9, 8, 7, 255));
    EXPECT_EQ(Apply32(BlendNormalProtect32, P32(1, 2, 3, 40), P32(9, 8, 7, 255), 255), P32(9, 8, 7, 40));
    // Nothing to paint.
    EXPECT_EQ(Apply32(BlendNormal32, P32(1, 2, 3, 40), src, 0), P32(1, 2, 3, 40));
    EXPECT_EQ(Apply32(BlendNormalProtect32, P32(1, 2, 3, 40), P32(9, 8, 7, 0), 255), P32(1, 2, 3, 40));
    // With both alphas 0 there is no weight to divide by; the destination keeps even its invisible
    // colour.
    EXPECT_EQ(Apply32(BlendNormal32, P32(1, 2, 3, 0), P32(9, 8, 7, 0), 255), P32(1, 2, 3, 0));
}

TEST(BlendNormal, SixteenBitChannels)
{
    // At opacity 50000 the effective alpha is 40000 * 50000 / 65535 = 30518. Over destination
    // alpha 30000 the result alpha is 30518 + 30000 * 35017 / 65535 = 30518 + 16029 = 46547, each
    // quotient cut to a whole number.
    const uint64_t src = P64(50000, 20000, 12000, 40000);
    EXPECT_EQ(Channels64(Apply64(BlendNormalProtect64, P64(10000, 43000, 60000, 50000), src, 50000)),
              (TChannels{28626, 32289, 37647, 50000}));
    EXPECT_EQ(Channels64(Apply64(BlendNormal64, P64(10000, 43000, 60000, 30000), src, 50000)),
              (TChannels{36225, 27920, 28529, 46547}));
    EXPECT_EQ(Channels64(Apply64(BlendNormal64, P64(10000, 43000, 60000, 0), src, 50000)),
              (TChannels{50000, 20000, 12000, 30518}));
    // The destination weight rounds to 0 but the output alpha exceeds e: the colour is
    // scaled by e / ao (channels equal to the source stay).
    EXPECT_EQ(Channels64(Apply64(BlendNormal64, P64(1000, 20000, 60000, 1), src, 40000)),
              (TChannels{49997, 20000, 11999, 24415}));
    EXPECT_EQ(Apply64(BlendNormalProtect64, P64(1, 2, 3, 4), P64(9, 8, 7, 65535), 65535), P64(9, 8, 7, 4));
    EXPECT_EQ(Apply64(BlendNormalProtect64, P64(1, 2, 3, 4), src, 0), P64(1, 2, 3, 4));
    // The effective alpha 40000 * 1 / 65535 cuts to 0, so the transparent pixel is not replaced by
    // the source colour.
    EXPECT_EQ(Apply64(BlendNormal64, P64(1, 2, 3, 0), src, 1), P64(1, 2, 3, 0));
}

// ---- the 23 mixing modes ----

// One destination and one source pixel blended by every mode. The three colour
// channels carry three (d, s) pairs: 32-bit (40, 200), (170, 90), (220, 60);
// 64-bit (10000, 50000), (43000, 20000), (60000, 12000).
struct TModeCase {
    // Read back through GetBlendModeFromName, so it must be spelt as in the name table.
    const char* mode;
    // The keep-alpha columns list three channels; the fourth is zero-initialised and the test puts
    // the destination alpha there through WithAlpha.
    TChannels keep32Full;    // keep alpha, dst alpha 200, src alpha 255, opacity 255 (e = 255)
    // Here e = Div255(180 * 200) = 141. For mul the blue 40 * 200 gives 31, and Div255(141 * 31 +
    // 114 * 40) = 35.
    TChannels keep32Partial; // keep alpha, dst alpha 200, src alpha 180, opacity 200
    // The result alpha is (141 * 255 + 100 * 114) / 255 = 185. The blue of mul works out as the 35
    // of keep32Partial mixed with the source-over colour 161 at weights 73 and 182: Div255(73 * 35
    // + 182 * 161) = 124.
    TChannels normal32;      // normal alpha, dst alpha 100, src alpha 180, opacity 200
    TChannels keep64Full;    // keep alpha, dst alpha 50000, src alpha 65535, opacity 65535
    TChannels keep64Partial; // keep alpha, dst alpha 50000, src alpha 40000, opacity 50000
    TChannels normal64;      // normal alpha, dst alpha 30000, src alpha 40000, opacity 50000
};

// Two rows differ from the rest in kind. inverse changes 32-bit pixels only, so its 64-bit columns
// repeat the destination, alpha 30000 included. add2 scales the source by e before adding and
// clamps last, where add clamps first and mixes by e afterwards: the partial red of 220 and 60 is
// 220 + 33 = 253 in add2, but Div255(141 * 255 + 114 * 220) = 239 in add.
const TModeCase kModeCases[] = {
    {"mul", {31, 60, 51}, {35, 109, 126}, {124, 109, 106, 185}, {7629, 13122, 10986}, {8895, 29086, 37175}, {27339, 28299, 31340, 46547}},
    {"add", {240, 255, 255}, {150, 217, 239}, {157, 139, 138, 185}, {60000, 63000, 65535}, {33283, 52313, 62577}, {35268, 35850, 39598, 46547}},
    {"add2", {240, 255, 255}, {150, 219, 253}, {157, 140, 142, 185}, {60000, 63000, 65535}, {33283, 52313, 65535}, {35268, 35850, 40560, 46547}},
    {"sub", {0, 80, 160}, {17, 120, 186}, {119, 112, 123, 185}, {0, 23000, 48000}, {5343, 33686, 54411}, {26184, 29794, 36943, 46547}},
    {"inverse", {77, 115, 78}, {60, 139, 142}, {132, 116, 110, 185}, {10000, 43000, 60000}, {10000, 43000, 60000}, {10000, 43000, 60000, 30000}},
    {"div", {50, 255, 255}, {45, 217, 239}, {127, 139, 138, 185}, {13106, 65535, 65535}, {11446, 53493, 62577}, {28168, 36234, 39598, 46547}},
    {"overlay", {62, 145, 201}, {52, 156, 209}, {129, 122, 129, 185}, {15259, 34219, 56492}, {12448, 38910, 58366}, {28494, 31493, 38229, 46547}},
    {"screen", {209, 200, 229}, {133, 186, 224}, {152, 131, 134, 185}, {52371, 49878, 61014}, {29731, 46202, 60472}, {34113, 33863, 38914, 46547}},
    {"light", {200, 170, 220}, {128, 170, 220}, {151, 126, 132, 185}, {50000, 43000, 60000}, {28626, 43000, 60000}, {33754, 32822, 38760, 46547}},
    {"dark", {40, 90, 60}, {40, 125, 131}, {126, 113, 107, 185}, {10000, 20000, 12000}, {10000, 32289, 37647}, {27698, 29340, 31493, 46547}},
    {"diff", {160, 80, 160}, {106, 120, 186}, {145, 112, 123, 185}, {40000, 23000, 48000}, {23970, 33686, 54411}, {32240, 29794, 36943, 46547}},
    {"exclusion", {178, 140, 177}, {116, 153, 196}, {148, 121, 126, 185}, {44741, 36755, 50028}, {26178, 40091, 55356}, {32958, 31877, 37251, 46547}},
    {"dodge", {182, 255, 255}, {118, 217, 239}, {148, 139, 138, 185}, {42183, 61886, 65535}, {24986, 51794, 62577}, {32570, 35682, 39598, 46547}},
    {"burn", {0, 16, 109}, {17, 84, 158}, {119, 101, 115, 185}, {0, 0, 35310}, {5343, 22975, 48502}, {26184, 26312, 35022, 46547}},
    {"ldodge", {240, 255, 255}, {150, 217, 239}, {157, 139, 138, 185}, {60000, 63000, 65535}, {33283, 52313, 62577}, {35268, 35850, 39598, 46547}},
    {"lburn", {0, 5, 25}, {17, 78, 112}, {119, 100, 102, 185}, {0, 0, 6465}, {5343, 22975, 35070}, {26184, 26312, 30655, 46547}},
    {"softlight", {73, 153, 203}, {58, 160, 210}, {131, 123, 130, 185}, {18203, 37238, 56788}, {13819, 40316, 58504}, {28940, 31950, 38274, 46547}},
    {"hardlight", {163, 120, 103}, {108, 142, 155}, {145, 118, 114, 185}, {39205, 26245, 21972}, {23600, 35197, 42291}, {32120, 30285, 33003, 46547}},
    {"hue", {255, 168, 144}, {158, 168, 177}, {160, 125, 120, 185}, {65535, 43818, 38027}, {35861, 43380, 49767}, {36106, 32946, 35433, 46547}},
    {"saturation", {69, 170, 209}, {56, 170, 213}, {130, 126, 130, 185}, {18272, 43352, 56272}, {13852, 43163, 58263}, {28951, 32875, 38196, 46547}},
    {"color", {255, 168, 144}, {158, 168, 177}, {160, 125, 120, 185}, {65535, 43818, 38027}, {35861, 43380, 49767}, {36106, 32946, 35433, 46547}},
    {"luminosity", {0, 92, 128}, {17, 126, 169}, {119, 113, 118, 185}, {0, 20008, 30316}, {5343, 32293, 46176}, {26184, 29341, 34266, 46547}},
    {"hardmix", {0, 255, 255}, {17, 217, 239}, {119, 139, 138, 185}, {0, 0, 65535}, {5343, 22975, 62577}, {26184, 26312, 39598, 46547}},
};

TChannels WithAlpha(const TChannels& c, uint32_t a)
{
    return {c[0], c[1], c[2], a};
}

TEST(BlendModes, HandComputedPixelsAtBothWidthsAndBothAlphaRules)
{
    for (const TModeCase& c : kModeCases) {
        SCOPED_TRACE(c.mode);
        const int32_t mode = GetBlendModeFromName(c.mode);
        // An unknown name reads back as normal, which lies below BLEND_MUL, so a misspelt row
        // stops here instead of being compared with the wrong kernel.
        ASSERT_GE(mode, BLEND_MUL);
        const TBlendFunc32 keep32 = GetBlendFunc32(mode, true);
        const TBlendFunc32 normal32 = GetBlendFunc32(mode, false);
        const TBlendFunc64 keep64 = GetBlendFunc64(mode, true);
        const TBlendFunc64 normal64 = GetBlendFunc64(mode, false);

        EXPECT_EQ(Channels32(Apply32(keep32, P32(40, 170, 220, 200), P32(200, 90, 60, 255), 255)),
                  WithAlpha(c.keep32Full, 200));
        EXPECT_EQ(Channels32(Apply32(keep32, P32(40, 170, 220, 200), P32(200, 90, 60, 180), 200)),
                  WithAlpha(c.keep32Partial, 200));
        EXPECT_EQ(Channels32(Apply32(normal32, P32(40, 170, 220, 100), P32(200, 90, 60, 180), 200)), c.normal32);

        EXPECT_EQ(Channels64(Apply64(keep64, P64(10000, 43000, 60000, 50000), P64(50000, 20000, 12000, 65535), 65535)),
                  WithAlpha(c.keep64Full, 50000));
        EXPECT_EQ(Channels64(Apply64(keep64, P64(10000, 43000, 60000, 50000), P64(50000, 20000, 12000, 40000), 50000)),
                  WithAlpha(c.keep64Partial, 50000));
        EXPECT_EQ(Channels64(Apply64(normal64, P64(10000, 43000, 60000, 30000), P64(50000, 20000, 12000, 40000), 50000)),
                  c.normal64);
    }
}

// Mode function B(d, s) seen through the keep-alpha kernel at full source alpha.
struct TChannelCase {
    // The same struct serves both widths: d, s and expected run to 255 in the 8-bit test and to
    // 65535 in the 16-bit one.
    const char* mode;
    uint32_t d;
    uint32_t s;
    uint32_t expected;
};

TEST(BlendModes, EightBitModeFunctionEdges)
{
    // Many cases sit on both sides of a branch. overlay with source 77 gives Div255(2 * 127 * 77)
    // = 76 at d = 127, while at 128 it screens 77 with 2 * (128 - 128) = 0 and gives 77. hardmix
    // turns to 255 once d + s reaches 255. Divisions by zero have fixed answers: div gives 0 for 0
    // / 0 and 255 for 1 / 0, burn by 0 gives 0 unless d is 255, and dodge leaves d = 0 at 0 even
    // under a full source.
    const TChannelCase cases[] = {
        {"overlay", 255, 0, 254},  {"overlay", 128, 77, 77},  {"overlay", 127, 77, 76},
        {"burn", 255, 0, 255},     {"burn", 254, 0, 0},       {"burn", 0, 0, 0},
        {"burn", 128, 255, 128},   {"dodge", 0, 255, 0},      {"dodge", 1, 255, 255},
        {"dodge", 128, 0, 128},    {"div", 0, 0, 0},          {"div", 1, 0, 255},
        {"div", 255, 255, 255},    {"hardmix", 100, 155, 255}, {"hardmix", 100, 154, 0},
        {"softlight", 128, 255, 180}, {"softlight", 128, 0, 64}, {"softlight", 128, 128, 127},
        {"softlight", 255, 127, 255}, {"hardlight", 100, 127, 99}, {"hardlight", 100, 128, 101},
        // Div255 keeps its formula above 65789: Div255(130050) is 509, not 510.
        {"exclusion", 255, 255, 1}, {"exclusion", 255, 0, 255}, {"screen", 0, 0, 0},
        {"screen", 255, 0, 255},   {"lburn", 100, 155, 0},    {"lburn", 100, 156, 1},
        {"sub", 10, 20, 0},        {"add", 200, 100, 255},    {"mul", 255, 255, 255},
    };
    for (const TChannelCase& c : cases) {
        // With all colour channels equal, both alphas at 255 and full opacity, the mix by e
        // returns the mode function's value itself.
        const uint32_t out = Apply32(GetBlendFunc32(GetBlendModeFromName(c.mode), true), P32(c.d, c.d, c.d, 255),
                                     P32(c.s, c.s, c.s, 255), 255);
        EXPECT_EQ(out, P32(c.expected, c.expected, c.expected, 255)) << c.mode << " d=" << c.d << " s=" << c.s;
    }
}

TEST(BlendModes, SixteenBitModeFunctionEdges)
{
    // The exclusion of 50000 and 60000 doubles their product to 6000000000, which does not fit 32
    // bits; divided by 65535 it is 91554, and 110000 - 91554 = 18446. A 32-bit intermediate would
    // wrap and fail here.
    const TChannelCase cases[] = {
        {"overlay", 65535, 0, 65534}, {"overlay", 32768, 0, 0},     {"overlay", 32767, 65535, 65534},
        {"burn", 65535, 0, 65535},    {"burn", 65534, 0, 0},        {"dodge", 0, 65535, 0},
        {"dodge", 1, 65535, 65535},   {"div", 0, 0, 0},             {"div", 1, 0, 65535},
        {"hardmix", 30000, 35535, 65535}, {"hardmix", 30000, 35534, 0},
        // The exclusion product needs 33 bits; Div65535 keeps its formula there.
        {"exclusion", 65535, 65535, 1}, {"exclusion", 65535, 0, 65535}, {"exclusion", 50000, 60000, 18446},
        {"softlight", 65535, 0, 65535}, {"softlight", 0, 65535, 0},  {"softlight", 16384, 65535, 32767},
        {"hardlight", 65535, 16384, 32768}, {"hardlight", 0, 65535, 65535}, {"hardlight", 32768, 32768, 32768},
    };
    for (const TChannelCase& c : cases) {
        const uint64_t out = Apply64(GetBlendFunc64(GetBlendModeFromName(c.mode), true), P64(c.d, c.d, c.d, 65535),
                                     P64(c.s, c.s, c.s, 65535), 65535);
        EXPECT_EQ(out, P64(c.expected, c.expected, c.expected, 65535)) << c.mode << " d=" << c.d << " s=" << c.s;
    }
}

TEST(BlendModes, EffectiveAlphaZeroLeavesThePixel)
{
    // Source alphas 254 and 65534 are the largest that still give e = 0 at opacity 1; one more
    // would give e = 1. The colours are far apart, so a kernel that mixed at the wrong weight
    // would show.
    for (int32_t mode = BLEND_MUL; mode < BLEND_MODE_COUNT; ++mode) {
        SCOPED_TRACE(GetBlendModeName(mode));
        // e = Div255(1 * 254) = 0; inverse runs its formula, which then changes nothing.
        EXPECT_EQ(Apply32(GetBlendFunc32(mode, true), P32(40, 170, 220, 200), P32(200, 90, 60, 254), 1),
                  P32(40, 170, 220, 200));
        EXPECT_EQ(Apply64(GetBlendFunc64(mode, true), P64(10, 43000, 60000, 5), P64(50000, 2, 12000, 65534), 1),
                  P64(10, 43000, 60000, 5));
    }
}

TEST(BlendModes, MultiplyByWhiteKeepsTheDestination)
{
    for (uint32_t sa : {1u, 128u, 255u})
        EXPECT_EQ(Apply32(BlendMulProtect32, P32(10, 20, 30, 40), P32(255, 255, 255, sa), 255), P32(10, 20, 30, 40));
    // Div255(200 * 128) = 100. In the next check the opaque source makes the result opaque, and
    // the destination alpha 128 weighs the multiplied colour against the plain source: Div255(128
    // * 100 + 127 * 128) = 113.
    EXPECT_EQ(Channels32(Apply32(BlendMulProtect32, P32(200, 100, 50, 255), P32(128, 128, 128, 255), 255)),
              (TChannels{100, 50, 25, 255}));
    EXPECT_EQ(Channels32(Apply32(BlendMul32, P32(200, 100, 50, 128), P32(128, 128, 128, 255), 255)),
              (TChannels{113, 88, 76, 255}));
}

TEST(BlendModes, AddAndEmission)
{
    // add clamps 100 + 200 to 255 and then mixes by 128: Div255(255 * 128 + 100 * 127) = 177. add2
    // adds the scaled source, 100 + Div255(200 * 128) = 200, and needs no clamp.
    EXPECT_EQ(Apply32(BlendAddProtect32, P32(100, 100, 100, 255), P32(200, 200, 200, 128), 255),
              P32(177, 177, 177, 255));
    EXPECT_EQ(Apply32(BlendAdd2Protect32, P32(100, 100, 100, 255), P32(200, 200, 200, 128), 255),
              P32(200, 200, 200, 255));
}

TEST(BlendModes, InverseEightBit)
{
    // A black source turns d into 255 - d, a white one leaves it. At opacity 128 each channel goes
    // about halfway: 100 becomes Div255(100 * 127 + 155 * 128) = 127.
    EXPECT_EQ(Channels32(Apply32(BlendInverseProtect32, P32(0, 100, 255, 9), P32(0, 0, 0, 255), 255)),
              (TChannels{255, 155, 0, 9}));
    EXPECT_EQ(Channels32(Apply32(BlendInverseProtect32, P32(0, 100, 255, 9), P32(0, 0, 0, 255), 128)),
              (TChannels{128, 127, 127, 9}));
    EXPECT_EQ(Apply32(BlendInverseProtect32, P32(0, 100, 255, 9), P32(255, 255, 255, 255), 255), P32(0, 100, 255, 9));
    // Normal alpha over a transparent pixel: the plain source.
    EXPECT_EQ(Apply32(BlendInverse32, P32(0, 100, 255, 0), P32(7, 8, 9, 255), 255), P32(7, 8, 9, 255));
}

TEST(BlendModes, InverseSixteenBitLeavesThePixel)
{
    // Both 64-bit inverse kernels return the pixel whole, alpha included. The inverse row of
    // kModeCases and the skip in the transparent-destination test rest on the same rule and must
    // change with it.
    const uint64_t dst = P64(0, 30000, 65535, 40000);
    EXPECT_EQ(Apply64(BlendInverseProtect64, dst, P64(0, 0, 0, 65535), 65535), dst);
    EXPECT_EQ(Apply64(BlendInverse64, dst, P64(0, 0, 0, 65535), 65535), dst);
}

TEST(BlendModes, HueLeavesGreyDestinationsExceptEightBitNormalAlpha)
{
    const uint64_t grey64 = P64(30000, 30000, 30000, 20000);
    const uint64_t red64 = P64(0, 0, 65535, 65535);
    EXPECT_EQ(Apply64(BlendHueProtect64, grey64, red64, 65535), grey64);
    EXPECT_EQ(Apply64(BlendHue64, grey64, red64, 65535), grey64);
    // Under the opaque source the result alpha is 255 and the grey weighs 128, its own alpha: blue
    // is Div255(128 * 100 + 127 * 200) = 149.
    const uint32_t grey32 = P32(100, 100, 100, 128);
    const uint32_t src32 = P32(200, 90, 60, 255);
    EXPECT_EQ(Apply32(BlendHueProtect32, grey32, src32, 255), grey32);
    // BlendHue32 composites: the grey keeps its luma under the mode and mixes with the source.
    EXPECT_EQ(Channels32(Apply32(BlendHue32, grey32, src32, 255)), (TChannels{149, 95, 80, 255}));
}

// ---- properties across every mode ----

class CRandomPixels {
public:
    uint32_t Channel32() { return m_rng() & 0xFF; }
    uint32_t Channel64() { return m_rng() & 0xFFFF; }
    // The order in which the three draws are evaluated is left to the compiler, so the colour of a
    // given pixel may differ between builds; the tests must not depend on particular values.
    uint32_t Pixel32(uint32_t alpha) { return P32(Channel32(), Channel32(), Channel32(), alpha); }
    uint64_t Pixel64(uint32_t alpha) { return P64(Channel64(), Channel64(), Channel64(), alpha); }

private:
    // The fixed seed repeats the same number sequence on each run, so a failure can be reproduced
    // with the same build.
    std::mt19937 m_rng{20240611};
};

bool IsGrey32(uint32_t p)
{
    const TChannels c = Channels32(p);
    return c[0] == c[1] && c[1] == c[2];
}

bool IsGrey64(uint64_t p)
{
    const TChannels c = Channels64(p);
    return c[0] == c[1] && c[1] == c[2];
}

// The mixing modes only: the two 8-bit normal kernels round differently by design
// (Div255 mix against an exact weighted mean).
TEST(BlendModes, OverAnOpaqueDestinationBothAlphaRulesAgree)
{
    CRandomPixels rnd;
    for (int32_t mode = BLEND_MUL; mode < BLEND_MODE_COUNT; ++mode) {
        SCOPED_TRACE(GetBlendModeName(mode));
        for (int i = 0; i < 3000; ++i) {
            const uint32_t dst32 = rnd.Pixel32(255);
            const uint32_t src32 = rnd.Pixel32(rnd.Channel32());
            const uint32_t op32 = i % 3 == 0 ? 255 : rnd.Channel32();
            // Over a grey destination the keep-alpha hue kernel returns the pixel untouched while
            // BlendHue32 goes through its composite, so the two are not held to agree. The 64-bit
            // kernels both leave greys and need no exception.
            if (!(mode == BLEND_HUE && IsGrey32(dst32))) {
                ASSERT_EQ(Apply32(GetBlendFunc32(mode, true), dst32, src32, op32),
                          Apply32(GetBlendFunc32(mode, false), dst32, src32, op32))
                    << std::hex << dst32 << " " << src32 << " " << op32;
            }
            const uint64_t dst64 = rnd.Pixel64(65535);
            const uint64_t src64 = rnd.Pixel64(rnd.Channel64());
            const uint32_t op64 = i % 3 == 0 ? 65535 : rnd.Channel64();
            ASSERT_EQ(Apply64(GetBlendFunc64(mode, true), dst64, src64, op64),
                      Apply64(GetBlendFunc64(mode, false), dst64, src64, op64))
                << std::hex << dst64 << " " << src64 << " " << op64;
        }
    }
}

TEST(BlendModes, OverATransparentDestinationTheSourceStandsWithAlphaE)
{
    CRandomPixels rnd;
    for (int32_t mode = BLEND_NORMAL; mode < BLEND_MODE_COUNT; ++mode) {
        SCOPED_TRACE(GetBlendModeName(mode));
        for (int i = 0; i < 2000; ++i) {
            // Alpha and opacity start at 1, because a source with nothing to paint leaves the
            // destination.
            const uint32_t sa32 = 1 + rnd.Channel32() % 255;
            const uint32_t op32 = 1 + rnd.Channel32() % 255;
            const uint32_t src32 = rnd.Pixel32(sa32);
            // The kernels' Div255 written out, so the expectation does not come from the code
            // under test. Products below 255 give 0, for example 10 * 20; the expected pixel is
            // then still the source colour, with alpha 0.
            const uint32_t e32 = (op32 * sa32 + 1 + ((op32 * sa32 + 1) >> 8)) >> 8;
            ASSERT_EQ(Apply32(GetBlendFunc32(mode, false), rnd.Pixel32(0), src32, op32),
                      (src32 & 0xFFFFFF) | e32 << 24);
            if (mode == BLEND_INVERSE)
                continue;
            const uint64_t dst64 = rnd.Pixel64(0);
            // BlendHue64 leaves a grey pixel as it is, even a transparent one, so the source would
            // not stand there.
            if (IsGrey64(dst64))
                continue;
            const uint32_t sa64 = 1 + rnd.Channel64() % 65535;
            const uint32_t op64 = 65535 - rnd.Channel64() % 1000;
            const uint64_t src64 = rnd.Pixel64(sa64);
            // At most 65535 * 65535 = 4294836225, and the rounding terms added below bring it to
            // 4294901760, which still fits 32 bits.
            const uint32_t product = op64 * sa64;
            const uint64_t e64 = (product + 1 + ((product + 1) >> 16)) >> 16;
            // Unlike the 32-bit check above, an effective alpha of 0 must leave the old pixel,
            // colour included.
            const uint64_t expected = e64 == 0 ? dst64 : (src64 & 0xFFFFFFFFFFFFull) | e64 << 48;
            ASSERT_EQ(Apply64(GetBlendFunc64(mode, false), dst64, src64, op64), expected);
        }
    }
}

TEST(BlendModes, KeepAlphaKernelsNeverWriteTheAlpha)
{
    // Every (d, s) channel pair at full effective alpha: a result above MAX would
    // spill into the alpha.
    for (int32_t mode = BLEND_NORMAL; mode < BLEND_MODE_COUNT; ++mode) {
        SCOPED_TRACE(GetBlendModeName(mode));
        const TBlendFunc32 kernel = GetBlendFunc32(mode, true);
        // Red lies next to the alpha. It carries d ^ 0x5A and 255 - s, which over both loops still
        // meet in every pair, and the three channels differ so that the modes working on whole
        // colours get varied input.
        for (uint32_t d = 0; d < 256; ++d)
            for (uint32_t s = 0; s < 256; ++s)
                ASSERT_EQ(Apply32(kernel, P32(d, 255 - d, d ^ 0x5A, 77), P32(s, s ^ 0x33, 255 - s, 255), 255) >> 24,
                          77u)
                    << d << " " << s;
    }
    CRandomPixels rnd;
    for (int32_t mode = BLEND_NORMAL; mode < BLEND_MODE_COUNT; ++mode) {
        SCOPED_TRACE(GetBlendModeName(mode));
        const TBlendFunc64 kernel = GetBlendFunc64(mode, true);
        for (int i = 0; i < 20000; ++i) {
            // Drawn in its own statement because the expected value needs it after the kernel has
            // run.
            const uint32_t da = rnd.Channel64();
            ASSERT_EQ(Apply64(kernel, rnd.Pixel64(da), rnd.Pixel64(rnd.Channel64()), i % 2 ? 65535 : rnd.Channel64()) >> 48,
                      da);
        }
    }
}

TEST(BlendModes, RowFunctionsMatchTheKernels)
{
    CRandomPixels rnd;
    // Not a multiple of 4 or 8, the group lengths of the vector rows, so three pixels remain after
    // the last full group and must be painted too.
    const int32_t count = 67;
    for (int32_t mode = 0; mode < BLEND_MODE_COUNT; ++mode) {
        for (bool keep : {false, true}) {
            SCOPED_TRACE(std::string(GetBlendModeName(mode)) + (keep ? " keep" : " normal"));
            std::vector<uint32_t> dst32(count), src32(count), expected32(count);
            std::vector<uint64_t> dst64(count), src64(count), expected64(count);
            for (int32_t i = 0; i < count; ++i) {
                dst32[i] = rnd.Pixel32(rnd.Channel32());
                src32[i] = rnd.Pixel32(rnd.Channel32());
                // The expected pixels are taken before the row calls below, which paint dst32 and
                // dst64 in place.
                expected32[i] = Apply32(GetBlendFunc32(mode, keep), dst32[i], src32[i], 200);
                dst64[i] = rnd.Pixel64(rnd.Channel64());
                src64[i] = rnd.Pixel64(rnd.Channel64());
                expected64[i] = Apply64(GetBlendFunc64(mode, keep), dst64[i], src64[i], 50000);
            }
            GetBlendRowFunc32(mode, keep)(dst32.data(), src32.data(), count, 200);
            GetBlendRowFunc64(mode, keep)(dst64.data(), src64.data(), count, 50000);
            EXPECT_EQ(dst32, expected32);
            EXPECT_EQ(dst64, expected64);
        }
    }
}

TEST(BlendModes, RowFunctionsPaintNothingForEmptyCounts)
{
    // The source is opaque and differs in every channel, so painting even one pixel for a count of
    // 0 or -5 would show.
    uint32_t dst32 = P32(1, 2, 3, 4);
    const uint32_t src32 = P32(9, 9, 9, 255);
    GetBlendRowFunc32(BLEND_NORMAL, false)(&dst32, &src32, 0, 255);
    GetBlendRowFunc32(BLEND_NORMAL, false)(&dst32, &src32, -5, 255);
    EXPECT_EQ(dst32, P32(1, 2, 3, 4));
}

} // namespace
} // namespace vask
