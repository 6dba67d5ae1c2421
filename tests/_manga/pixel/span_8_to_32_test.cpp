/*
 * Checks how an 8-bit source sample s is painted into a 32-bit pixel under the different paint
 * ops, against worked numbers or against the blend kernels as reference. Ctx builds a context from
 * op, colour and opacity, Paint sends one pixel through PaintPixel8To32, and ExpectCases runs a
 * table of such pixels. Tests that need a texture or gamma set it on the context Ctx returns. The
 * texture test paints a row through PaintSpan8To32, because the texture sample depends on the
 * pixel's column.
 */
#include "_manga/pixel/paint_context.h"

#include "_manga/pixel/blend.h"
#include "_manga/image/image.h"
#include "_manga/pixel/pixel_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Arguments run from the lowest byte up, so alpha comes last. Nothing is masked: a value over 255
// would spill into the next channel.
uint32_t Argb(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    return a << 24 | r << 16 | g << 8 | b;
}

TPaintContext32 Ctx(int32_t op, uint32_t colour, uint32_t opacity = 255)
{
    TPaintContext32 ctx;
    ctx.m_op = op;
    ctx.m_color = TPixel32{colour};
    ctx.m_opacity = static_cast<uint8_t>(opacity);
    return ctx;
}

uint32_t Paint(const TPaintContext32& ctx, uint32_t d, uint8_t s)
{
    const TPixel32 dst{d};
    const TPixel8 src{s};
    return PaintPixel8To32(ctx, &dst, &src).m_v;
}

struct TCase {
    int32_t op;
    uint32_t opacity;
    uint8_t s;
    uint32_t d;
    uint32_t expected;
};

void ExpectCases(uint32_t colour, const std::vector<TCase>& cases)
{
    for (const TCase& t : cases) {
        EXPECT_EQ(Paint(Ctx(t.op, colour, t.opacity), t.d, t.s), t.expected)
            << std::hex << "op " << std::dec << t.op << " o " << t.opacity << " s " << int(t.s) << std::hex << " d "
            << t.d;
    }
}

// Alpha 200 shows whether an op applies the colour's own alpha. Green 100 equals the green of many
// destinations below, so there that channel must come out unchanged.
const uint32_t kColour = Argb(10, 100, 250, 200);
const uint32_t kOpaqueColour = Argb(10, 100, 250, 255);

TEST(Span8To32, ColourWithSourceAsAlpha)
{
    ExpectCases(kColour, {
        {0, 7, 77, Argb(1, 2, 3, 4), Argb(10, 100, 250, 77)},
        {0, 7, 0, Argb(1, 2, 3, 4), Argb(10, 100, 250, 0)},
    });
}

// With an opaque colour, opacity 128 and s = 255 give coverage 128: over the opaque pixel blue
// becomes 200 - 190 * 128 / 255 = 104.
TEST(Span8To32, NormalPaint)
{
    ExpectCases(kOpaqueColour, {
        {28, 128, 255, Argb(1, 2, 3, 0), Argb(10, 100, 250, 128)},
        {28, 128, 255, Argb(200, 100, 50, 255), Argb(104, 100, 150, 255)},
        {28, 255, 255, Argb(200, 100, 50, 77), kOpaqueColour},
    });
    // Over alpha 128 the coverage is about 200 * 200 / 255 = 157, and the new alpha 157 + 128 -
    // 157 * 128 / 255 = 206.
    ExpectCases(kColour, {
        // Ca is not applied to a transparent pixel
        {28, 255, 200, Argb(1, 2, 3, 0), Argb(10, 100, 250, 200)},
        {28, 255, 200, Argb(200, 100, 50, 128), Argb(55, 100, 201, 206)},
    });
}

TEST(Span8To32, NormalPaintTextureOfZeroCoversNothing)
{
    CImage8 tex(2, 1);
    tex.SetPixel(0, 0, TPixel8{0});
    tex.SetPixel(1, 0, TPixel8{255});
    TPaintContext32 ctx = Ctx(28, kColour);
    ctx.m_texture = &tex; // mode 1, strength 255
    const uint32_t dests[] = {Argb(200, 100, 50, 255), Argb(200, 100, 50, 128), Argb(200, 100, 50, 0)};
    // The transparent pixel still takes the colour's channels when the texture removes the
    // coverage; only its alpha stays 0.
    const uint32_t sampleZero[] = {dests[0], dests[1], Argb(10, 100, 250, 0)};
    for (int k = 0; k < 3; ++k) {
        TPixel32 row[2] = {TPixel32{dests[k]}, TPixel32{dests[k]}};
        const TPixel8 src[2] = {TPixel8{255}, TPixel8{255}};
        PaintSpan8To32(ctx, src, 0, row, 0, 2);
        EXPECT_EQ(row[0].m_v, sampleZero[k]) << k;
        EXPECT_EQ(row[1].m_v, Paint(Ctx(28, kColour), dests[k], 255)) << k; // sample 255: untouched coverage
    }
}

TEST(Span8To32, GammaFormLeavesUntouchedChannels)
{
    TPaintContext32 ctx = Ctx(28, kOpaqueColour);
    ctx.m_gamma = true;
    EXPECT_EQ(Paint(ctx, Argb(200, 100, 50, 255), 128), Argb(134, 100, 174, 255));
    ctx.m_op = 4;
    EXPECT_EQ(Paint(ctx, Argb(200, 100, 50, 9), 128), Argb(134, 100, 174, 9));
    // Light mode over an opaque pixel: the brighter channel stays exactly,
    // the others take the colour through the round trip.
    ctx = Ctx(36, Argb(100, 100, 100, 255));
    ctx.m_gamma = true;
    EXPECT_EQ(Paint(ctx, Argb(200, 50, 10, 255), 255), Argb(200, 99, 99, 255));
}

// The weight includes the colour's alpha: s = 128 gives 128 * 200 / 255 = 100, and blue 200 - 190
// * 100 / 255 = 125. Even a transparent pixel takes the colour here, with its alpha left at 0.
TEST(Span8To32, NormalKeepingAlphaIsTheDefault)
{
    ExpectCases(kColour, {
        {4, 255, 255, Argb(200, 100, 50, 0), Argb(10, 100, 250, 0)},
        {4, 255, 128, Argb(200, 100, 50, 9), Argb(125, 100, 128, 9)},
        {4, 100, 255, Argb(200, 100, 50, 9), Argb(141, 100, 111, 9)},
    });
    for (int32_t op : {-1, 1, 2, 3, 55, 56, 57, 58, 59, 60, 63, 64, 65, 66, 67, 71})
        EXPECT_EQ(Paint(Ctx(op, kColour), Argb(200, 100, 50, 9), 128), Argb(125, 100, 128, 9)) << op;
}

// The opacity is folded into the source alpha, 200 * 128 / 255 = 100, and s goes to the kernel as
// the coverage.
TEST(Span8To32, ModeLoopsRunTheModeKernels)
{
    const uint32_t opacity = 128;
    const uint32_t sourceAlpha = 200 * opacity / 255;
    const uint32_t source = (kColour & 0xFFFFFF) | sourceAlpha << 24;
    const uint32_t dests[] = {Argb(40, 200, 90, 255), Argb(40, 200, 90, 100), Argb(1, 2, 3, 0)};
    const uint8_t s = 180;
    for (int32_t mode = 2; mode <= 24; ++mode) {
        const int32_t protectOp = GetPaintOpForBlendMode(mode, 1);
        const int32_t normalOp = GetPaintOpForBlendMode(mode, 0);
        for (uint32_t d : dests) {
            uint32_t keep = d;
            GetBlendFunc32(mode, true)(keep, source, s);
            EXPECT_EQ(Paint(Ctx(protectOp, kColour, opacity), d, s), keep) << "op " << protectOp;

            uint32_t over = d;
            GetBlendFunc32(mode, d >> 24 == 255)(over, source, s);
            // At alpha 0 the kernel's result is not the reference: the pixel takes the source
            // channels, with the product of s and the source alpha as its alpha.
            const uint32_t expected = d >> 24 == 0 ? (source & 0xFFFFFF) | Div255(s * sourceAlpha) << 24 : over;
            EXPECT_EQ(Paint(Ctx(normalOp, kColour, opacity), d, s), expected) << "op " << normalOp;
        }
    }
}

// Op 52 subtracts s scaled by the opacity, 200 * 128 / 255 = 100, and a pixel that reaches alpha 0
// loses its channels too. Op 53 does the same with 255 - s. Op 54 removes a share of the alpha
// instead: 200 - 200 * 128 / 255 = 100.
TEST(Span8To32, Erasing)
{
    ExpectCases(kColour, {
        {52, 255, 255, Argb(1, 2, 3, 200), 0},
        {52, 255, 100, Argb(1, 2, 3, 100), 0},
        {52, 255, 100, Argb(1, 2, 3, 150), Argb(1, 2, 3, 50)},
        {52, 128, 200, Argb(1, 2, 3, 150), Argb(1, 2, 3, 50)},
        {53, 255, 255, Argb(1, 2, 3, 150), Argb(1, 2, 3, 150)},
        {53, 255, 0, Argb(1, 2, 3, 255), 0},
        {53, 128, 55, Argb(1, 2, 3, 150), Argb(1, 2, 3, 50)},
        {53, 255, 55, Argb(1, 2, 3, 150), 0},
        {54, 255, 255, Argb(1, 2, 3, 200), 0},
        {54, 255, 128, Argb(1, 2, 3, 200), Argb(1, 2, 3, 100)},
        {54, 128, 255, Argb(1, 2, 3, 200), Argb(1, 2, 3, 100)},
    });
}

// In op 62 e is about half of s: s = 128 gives 63, so 127 rises to 190, 128 falls to 65 and alpha
// 255 falls to 192. Op 70 stops at alpha 0 and, unlike op 52, keeps the channels.
TEST(Span8To32, ToolOps)
{
    ExpectCases(kColour, {
        // 61: the inverse coverage, alpha kept
        {61, 255, 255, Argb(200, 100, 50, 9), Argb(200, 100, 50, 9)},
        {61, 255, 0, Argb(200, 100, 50, 9), kColour},
        {61, 255, 55, Argb(200, 100, 50, 9), Argb(83, 100, 172, 9)},
        // 62: bytes move by e towards the middle and may pass it
        {62, 255, 255, Argb(127, 128, 0, 255), Argb(254, 1, 127, 128)},
        {62, 255, 128, Argb(127, 128, 0, 255), Argb(190, 65, 63, 192)},
        // 70: the opacity comes off the alpha where s >= 128
        {70, 100, 128, Argb(1, 2, 3, 150), Argb(1, 2, 3, 50)},
        {70, 200, 128, Argb(1, 2, 3, 150), Argb(1, 2, 3, 0)},
        {70, 100, 127, Argb(1, 2, 3, 150), Argb(1, 2, 3, 150)},
    });
    // Here s is a switch, not a weight: from 128 up the kernel runs with the opacity as its
    // coverage, below that the pixel stays.
    for (int32_t op : {68, 69}) {
        for (uint32_t d : {Argb(200, 100, 50, 255), Argb(200, 100, 50, 100)}) {
            uint32_t expected = d;
            (op == 68 ? BlendNormalProtect32 : BlendNormal32)(expected, kColour, 100);
            EXPECT_EQ(Paint(Ctx(op, kColour, 100), d, 128), expected) << op;
            EXPECT_EQ(Paint(Ctx(op, kColour, 100), d, 127), d) << op;
        }
    }
}

// Ops 53 and 61 are absent because they work on the inverse of s and act fully at 0. The
// transparent destination matters: s = 0 must not recolour it, although a texture sample of 0
// does.
TEST(Span8To32, ZeroSourceLeavesPixels)
{
    std::vector<int32_t> ops = {4, 28, 52, 54, 62, 68, 69, 70};
    for (int32_t op = 5; op <= 27; ++op) {
        ops.push_back(op);
        ops.push_back(op + 24);
    }
    for (int32_t op : ops) {
        for (uint32_t d : {Argb(10, 20, 30, 255), Argb(10, 20, 30, 100), Argb(10, 20, 30, 0)})
            EXPECT_EQ(Paint(Ctx(op, kColour, 100), d, 0), d) << "op " << op;
    }
}

} // namespace
} // namespace vask
