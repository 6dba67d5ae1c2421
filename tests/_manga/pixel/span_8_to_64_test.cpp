/*
 * Checks how an 8-bit source sample s is painted into a pixel of four 16-bit channels, with the
 * sample widened to the 16-bit scale on the way. Expected values are worked numbers, results of
 * the 64-bit blend kernels, or, for rows, the same pixels painted singly. Channels travel as
 * TChannels; P64 and Ch convert them for the paint calls, Pack and Unpack for the kernels, which
 * work on one uint64_t. Ctx, Paint and ExpectCases build a context, paint one pixel and run a
 * table, while the profile and row tests call PaintSpan8To64 directly.
 */
#include "_manga/pixel/paint_context.h"

#include "_manga/pixel/blend.h"
#include "_manga/pixel/dab_falloff.h"
#include "_manga/image/image.h"
#include "_manga/pixel/pixel_math.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace vask {
namespace {

// std::array brings the == that EXPECT_EQ needs, and gtest can print its elements when a case
// fails.
typedef std::array<uint32_t, 4> TChannels; // B, G, R, A

TPixel64 P64(TChannels c)
{
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(c[0]);
    p.m_g = static_cast<uint16_t>(c[1]);
    p.m_r = static_cast<uint16_t>(c[2]);
    p.m_a = static_cast<uint16_t>(c[3]);
    return p;
}

TChannels Ch(TPixel64 p)
{
    return {p.m_b, p.m_g, p.m_r, p.m_a};
}

// Blue sits in the lowest 16 bits and alpha in the highest. Each channel is widened before its
// shift, since shifting a 32-bit value by 32 or 48 is undefined. A channel over 65535 would spill
// into its neighbour.
uint64_t Pack(TChannels c)
{
    return uint64_t(c[0]) | uint64_t(c[1]) << 16 | uint64_t(c[2]) << 32 | uint64_t(c[3]) << 48;
}

TChannels Unpack(uint64_t v)
{
    return {uint32_t(v & 0xFFFF), uint32_t(v >> 16 & 0xFFFF), uint32_t(v >> 32 & 0xFFFF), uint32_t(v >> 48)};
}

TPaintContext64 Ctx(int32_t op, TChannels colour, uint32_t opacity = 65535)
{
    TPaintContext64 ctx;
    ctx.m_op = op;
    ctx.m_color = P64(colour);
    ctx.m_opacity = static_cast<uint16_t>(opacity);
    return ctx;
}

TChannels Paint(const TPaintContext64& ctx, TChannels d, uint8_t s)
{
    const TPixel64 dst = P64(d);
    const TPixel8 src{s};
    return Ch(PaintPixel8To64(ctx, &dst, &src));
}

struct TCase {
    int32_t op;
    uint32_t opacity;
    uint8_t s;
    TChannels d;
    TChannels expected;
};

void ExpectCases(TChannels colour, const std::vector<TCase>& cases)
{
    for (const TCase& t : cases) {
        EXPECT_EQ(Paint(Ctx(t.op, colour, t.opacity), t.d, t.s), t.expected)
            << "op " << t.op << " o " << t.opacity << " s " << int(t.s);
    }
}

const TChannels kWhite = {65535, 65535, 65535, 65535};

TEST(Span8To64, NormalPaint)
{
    // The sample is widened by 257, so 128 becomes 32896 and 255 becomes 65535. In the second case
    // sa is 32768, v is 32768 + 32768 - 16384 = 49151 after rounding, and white over black gives
    // two thirds of 65535.
    ExpectCases(kWhite, {
        // transparent: C's colour with the coverage as alpha
        {28, 65535, 128, {5, 6, 7, 0}, {65535, 65535, 65535, 32896}},
        // partial alpha: (sa C + u d) / v, alpha v
        {28, 32768, 255, {0, 0, 0, 32768}, {43690, 43690, 43690, 49151}},
    });
    // For s = 200 the coverage 51400 times the colour's alpha gives sa = 51400 * 40000 / 65535 =
    // 31372. Then v = 31372 + 20000 - 31372 * 20000 / 65535 = 41798, u = v - sa = 10426, and blue
    // is (31372 * 30000 + 10426 * 1000) / 41798 = 22766.
    const TChannels c = {30000, 50000, 0, 40000};
    ExpectCases(c, {
        // full coverage gives exactly C, whatever the destination
        {28, 65535, 255, {1, 2, 3, 40000}, c},
        {28, 65535, 200, {1000, 50000, 65535, 20000}, {22766, 50000, 16345, 41798}},
        // unlisted, negative and too large ids paint the same way
        {0, 65535, 200, {1000, 50000, 65535, 20000}, {22766, 50000, 16345, 41798}},
        {-1, 65535, 200, {1000, 50000, 65535, 20000}, {22766, 50000, 16345, 41798}},
        {71, 65535, 200, {1000, 50000, 65535, 20000}, {22766, 50000, 16345, 41798}},
    });
    // Opaque: lerp16 by Div65535(c Ca), alpha kept.
    ExpectCases({60000, 40000, 0, 65535}, {
        {28, 65535, 128, {10000, 40000, 50000, 65535}, {35098, 40000, 24901, 65535}},
    });
}

TEST(Span8To64, NormalPaintInGammaLeavesUntouchedChannels)
{
    TPaintContext64 ctx = Ctx(28, {60000, 40000, 0, 65535});
    ctx.m_gamma = true;
    // The channel equal to C keeps its value instead of passing the lossy round trip.
    EXPECT_EQ(Paint(ctx, {10000, 40000, 50000, 65535}, 128), (TChannels{41800, 40000, 33945, 65535}));
    // Zero coverage through a texture leaves every channel as it was.
    CImage8 tex(1, 1);
    // The source sample is 255, so the zero coverage comes from the texture alone.
    tex.SetPixel(0, 0, TPixel8{0});
    ctx.m_texture = &tex;
    EXPECT_EQ(Paint(ctx, {10001, 333, 50000, 65535}, 255), (TChannels{10001, 333, 50000, 65535}));
}

// The rim is exclusive: a pixel at exactly the radius gets nothing. Half coverage takes blue from
// 1000 to 1000 + 59000 / 2 = 30500, and green, equal to the colour's, stays.
TEST(Span8To64, NormalPaintWithProfile)
{
    // Centre (2, 0), radius 2; table entry 0 full, entry 2 half.
    CDabFalloff profile;
    profile.m_centerCol = 2;
    profile.m_centerRow = 0;
    profile.m_radiusInt = 2;
    profile.m_radiusSq = 4;
    profile.m_table = static_cast<int32_t*>(std::malloc(16 * sizeof(int32_t)));
    // Every entry but the first is half, so the expected values do not depend on which later entry
    // the distance r2 = 1 selects.
    for (int32_t k = 0; k < 16; ++k)
        profile.m_table[k] = k == 0 ? 65535 : 32768;
    TPaintContext64 ctx = Ctx(28, {60000, 40000, 0, 65535});
    ctx.m_profile = &profile;

    const TChannels opaque = {1000, 40000, 65535, 65535};
    std::vector<TPixel64> row(5, P64(opaque));
    const std::vector<TPixel8> src(5, TPixel8{255});
    PaintSpan8To64(ctx, src.data(), 0, row.data(), 0, 5);
    // r2 = 4, 1, 0, 1, 4: the two rim pixels are outside.
    EXPECT_EQ(Ch(row[0]), opaque);
    EXPECT_EQ(Ch(row[1]), (TChannels{30500, 40000, 32767, 65535}));
    EXPECT_EQ(Ch(row[2]), (TChannels{60000, 40000, 0, 65535}));
    EXPECT_EQ(Ch(row[3]), (TChannels{30500, 40000, 32767, 65535}));
    EXPECT_EQ(Ch(row[4]), opaque);

    // Outside the profile a transparent pixel takes C's colour with alpha 0.
    ctx.m_spanX = 10;
    // Column 10 lies 8 from the centre, far beyond radius 2. The opaque rim pixels above stayed as
    // they were, but a transparent pixel is still recoloured.
    EXPECT_EQ(Paint(ctx, {1, 2, 3, 0}, 255), (TChannels{60000, 40000, 0, 0}));
}

// The colour's alpha, 123, plays no part: full coverage gives C's channels exactly. In the second
// case the weight is 32896 * 32768 / 65535 = 16448, so blue is 10000 + 50000 * 16448 / 65535 =
// 22549. The 32-bit op 4 differs on both points: it applies the colour's alpha and recolours
// transparent pixels.
TEST(Span8To64, NormalKeepingAlpha)
{
    const TChannels c = {60000, 40000, 0, 123};
    ExpectCases(c, {
        {4, 65535, 255, {1, 2, 3, 500}, {60000, 40000, 0, 500}},
        {4, 32768, 128, {10000, 40000, 50000, 777}, {22549, 40000, 37450, 777}},
        {4, 65535, 255, {1, 2, 3, 0}, {1, 2, 3, 0}}, // transparent pixels are skipped
    });
}

TEST(Span8To64, ModeLoopsRunTheModeKernels)
{
    const TChannels c = {20000, 45000, 65535, 50000};
    const TChannels dests[] = {{40000, 20000, 10000, 65535}, {40000, 20000, 10000, 30000}, {1, 2, 3, 0}};
    const uint32_t opacity = 40000;
    const uint8_t s = 100;
    // The widened sample replaces the colour's alpha, so 50000 never reaches the kernel, and the
    // opacity is passed as the coverage. The 32-bit test splits them the other way, with the
    // opacity in the source alpha and s as the coverage.
    const uint64_t source = (Pack(c) & 0xFFFFFFFFFFFFull) | uint64_t(s * 257) << 48;
    for (int32_t mode = 2; mode <= 24; ++mode) {
        if (mode == BLEND_INVERSE)
            continue;
        const int32_t protectOp = GetPaintOpForBlendMode(mode, 1);
        const int32_t normalOp = GetPaintOpForBlendMode(mode, 0);
        for (const TChannels& d : dests) {
            uint64_t keep = Pack(d);
            GetBlendFunc64(mode, true)(keep, source, opacity);
            EXPECT_EQ(Paint(Ctx(protectOp, c, opacity), d, s), Unpack(keep)) << "op " << protectOp;

            uint64_t over = Pack(d);
            GetBlendFunc64(mode, d[3] == 65535)(over, source, opacity);
            // A transparent pixel takes C's channels with alpha 25700 * 40000 / 65535, about
            // 15686. The unsigned product fits in 32 bits even at the largest values, 65535 *
            // 65535.
            const TChannels expected = d[3] == 0 ? TChannels{c[0], c[1], c[2], Div65535(s * 257u * opacity)}
                                                 : Unpack(over);
            EXPECT_EQ(Paint(Ctx(normalOp, c, opacity), d, s), expected) << "op " << normalOp;
        }
    }
    // The inverse mode paints nothing into 64-bit pixels.
    for (int32_t op : {27, 51})
        EXPECT_EQ(Paint(Ctx(op, c), {1, 2, 3, 4}, 255), (TChannels{1, 2, 3, 4}));
}

// Ops 52 and 53 subtract steps of 256, full at 255: s = 100 takes 25600 from 30000, and s = 200 in
// op 53 takes 55 * 256 = 14080. Both keep the channels at alpha 0, whereas op 54 clears them when
// it erases fully. Op 54 scales by s / 255, so s = 128 leaves 19922 of 40000.
TEST(Span8To64, Erasing)
{
    ExpectCases(kWhite, {
        {52, 65535, 255, {1, 2, 3, 40000}, {1, 2, 3, 0}},
        {52, 65535, 100, {1, 2, 3, 30000}, {1, 2, 3, 4400}},
        {52, 65535, 200, {1, 2, 3, 30000}, {1, 2, 3, 0}},
        {52, 32768, 255, {1, 2, 3, 40000}, {1, 2, 3, 7232}},
        {52, 32768, 100, {1, 2, 3, 30000}, {1, 2, 3, 17200}},
        {53, 65535, 255, {1, 2, 3, 30000}, {1, 2, 3, 30000}},
        {53, 65535, 0, {1, 2, 3, 30000}, {1, 2, 3, 0}},
        {53, 65535, 200, {1, 2, 3, 30000}, {1, 2, 3, 15920}},
        {53, 32768, 0, {1, 2, 3, 40000}, {1, 2, 3, 7232}},
        {54, 65535, 255, {1, 2, 3, 40000}, {0, 0, 0, 0}},
        {54, 65535, 128, {1, 2, 3, 40000}, {1, 2, 3, 19922}},
        {54, 32768, 255, {1, 2, 3, 40000}, {1, 2, 3, 20079}},
    });
}

// In the last case of op 56 the channels mix as in normal painting, with weight 50000 / 54741,
// which takes blue from 1000 to 87. The alpha does not become 54741, though, but the colour's
// 50000.
TEST(Span8To64, ToolOps)
{
    const TChannels c = {1, 2, 3, 50000};
    ExpectCases(c, {
        // 56: equal pixels skipped; transparent ones take C at Div65535(Ca c)
        {56, 65535, 255, c, c},
        {56, 65535, 128, {9, 9, 9, 0}, {1, 2, 3, 25098}},
        {56, 65535, 255, {9, 9, 9, 0}, c},
        {56, 65535, 255, {1000, 2, 3000, 20000}, {87, 2, 262, 50000}},
        // 57: the same colour, alpha always kept
        {57, 65535, 128, {9, 9, 9, 0}, {1, 2, 3, 0}},
        {57, 65535, 255, {1000, 2, 3000, 20000}, {87, 2, 262, 20000}},
        // 66: the alpha is limited to s * 256
        {66, 65535, 255, {5, 5, 5, 300}, {5, 5, 5, 300}},
        {66, 65535, 0, {5, 5, 5, 300}, {5, 5, 5, 0}},
        {66, 65535, 100, {5, 5, 5, 30000}, {5, 5, 5, 25600}},
        {66, 65535, 100, {5, 5, 5, 20000}, {5, 5, 5, 20000}},
        // 70: where s >= 128 the opacity comes off the alpha
        {70, 1000, 128, {5, 5, 5, 30000}, {5, 5, 5, 29000}},
        {70, 40000, 128, {5, 5, 5, 30000}, {5, 5, 5, 0}},
        {70, 1000, 127, {5, 5, 5, 30000}, {5, 5, 5, 30000}},
    });
    // Alpha 40000 is above the coverage 32896, so the second case of op 58 mixes with weight 32896
    // / 52817, the normal compositing ratio, yet keeps alpha 40000. Over the opaque pixel the
    // weight is simply 32896 / 65535.
    const TChannels m = {60000, 2, 0, 65535};
    ExpectCases(m, {
        // 58: below the coverage the pixel becomes C with alpha c
        {58, 65535, 128, {9, 9, 9, 20000}, {60000, 2, 0, 32896}},
        {58, 65535, 128, {1000, 2, 30000, 40000}, {37746, 2, 11315, 40000}},
        {58, 65535, 128, {1000, 2, 30000, 65535}, {30615, 2, 14941, 65535}},
        {58, 65535, 255, {1000, 2, 30000, 65535}, m},
    });
}

// Sample 128 runs the kernel with the opacity 30000 as its coverage, however far s lies above the
// threshold; 127 leaves the pixel alone.
TEST(Span8To64, Thresholds)
{
    const TChannels c = {60000, 40000, 0, 65535};
    for (int32_t op : {68, 69}) {
        for (TChannels d : {TChannels{1000, 2000, 3000, 65535}, TChannels{1000, 2000, 3000, 20000}}) {
            uint64_t expected = Pack(d);
            (op == 68 ? BlendNormalProtect64 : BlendNormal64)(expected, Pack(c), 30000);
            EXPECT_EQ(Paint(Ctx(op, c, 30000), d, 128), Unpack(expected)) << op;
            EXPECT_EQ(Paint(Ctx(op, c, 30000), d, 127), d) << op;
        }
    }
}

// Ops 53 and 66 are absent: at s = 0 the first erases fully and the second limits the alpha to 0.
// The loop adds both groups of mode ops, 5 to 27 and 29 to 51.
TEST(Span8To64, ZeroSourceLeavesPixels)
{
    std::vector<int32_t> ops = {4, 28, 52, 54, 56, 57, 58, 68, 69, 70};
    for (int32_t op = 5; op <= 27; ++op) {
        ops.push_back(op);
        ops.push_back(op + 24);
    }
    for (int32_t op : ops) {
        for (TChannels d : {TChannels{10, 20, 30, 65535}, TChannels{10, 20, 30, 300}, TChannels{10, 20, 30, 0}})
            EXPECT_EQ(Paint(Ctx(op, {60000, 40000, 0, 65535}), d, 0), d) << "op " << op;
    }
}

// Whole rows (groups of eight through the vector pass) and single pixels
// (the pixel loop) paint every sample alike, over transparent, opaque and
// translucent pixels and at opacities whose products round differently.
TEST(Span8To64, NormalPaintOfRowsEqualsPixelByPixel)
{
    const TChannels kDestinations[] = {{10, 20, 30, 0}, {1000, 50000, 65535, 65535}, {40000, 300, 7, 30000}};
    // At opacity 1 the product s * 257 / 65535 stays below one for every sample but 255, so nearly
    // the whole row depends on how the coverage is rounded.
    for (uint32_t opacity : {65535u, 65534u, 40000u, 257u, 1u}) {
        const TPaintContext64 ctx = Ctx(28, {60000, 40000, 0, 65535}, opacity);
        for (const TChannels& d : kDestinations) {
            std::vector<TPixel8> src(256);
            for (int32_t s = 0; s < 256; ++s)
                src[s] = TPixel8{static_cast<uint8_t>(s)};
            std::vector<TPixel64> row(256, P64(d));
            PaintSpan8To64(ctx, src.data(), 0, row.data(), 0, 256);
            for (int32_t s = 0; s < 256; ++s)
                ASSERT_EQ(Ch(row[s]), Paint(ctx, d, static_cast<uint8_t>(s))) << "opacity " << opacity << " s " << s;
        }
    }
}

} // namespace
} // namespace vask
