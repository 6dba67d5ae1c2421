
#include "_manga/pixel/paint_context.h"
#include "tests/_manga/pixel/span_painter_audit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vask {
namespace {

// ---- lookups ----

TEST(Span16, LookupsGiveEachIdItsPainter)
{
    ExpectPainterGroups<TPaintContext1>(GetSpanFunc16To1, {{7, 52, 70}, {59}});
    ExpectPainterGroups<TPaintContext8>(GetSpanFunc16To8, {{4, 28}, {7, 52}, {54, 60}});
    ExpectPainterGroups<TPaintContext16>(GetSpanFunc16To16, {{2}, {4, 28}, {7, 52}, {54, 60}});

    TPainterGroups to32;
    AddSingleGroups(to32, 4, 55);
    ExpectPainterGroups<TPaintContext32>(GetSpanFunc16To32, to32);

    TPainterGroups to64;
    AddSingleGroups(to64, 4, 52);
    to64.push_back({54});
    ExpectPainterGroups<TPaintContext64>(GetSpanFunc16To64, to64);

    ExpectPainterGroups<TPaintContext16>(GetFillFunc16, {{4}, {58}});
}

// ---- 16 -> 32 ----

struct TCase32 {
    int32_t op;
    uint32_t opacity;
    uint32_t colour;
    uint16_t s;
    uint32_t before;
    uint32_t after;
};

void ExpectCases32(const std::vector<TCase32>& cases, bool gamma = false)
{
    for (const TCase32& c : cases) {
        TPaintContext32 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint8_t>(c.opacity);
        ctx.m_color = TPixel32{c.colour};
        ctx.m_gamma = gamma;
        // The pixel is the second of the span; the source value of the first is 0.
        const TPixel16 src[3] = {{0}, {c.s}, {0xFFFF}};
        TPixel32 dst[3] = {{0x11111111}, {c.before}, {0x22222222}};
        PaintSpan16To32(ctx, src, 0, dst, 0, 2);
        EXPECT_EQ(dst[1].m_v, c.after) << std::hex << "op " << std::dec << c.op << std::hex << " o " << c.opacity
                                       << " C " << c.colour << " s " << c.s << " d " << c.before;
        EXPECT_EQ(dst[2].m_v, 0x22222222u) << "past the span";
    }
}

TEST(Span16, Into32CopyAndProtectNormal)
{
    ExpectCases32({
        // Op 0 and ids without a painter: C with alpha hi(s), s = 0 included.
        {PAINT_COPY, 255, 0xFFC86432, 0x80FF, 0x12345678, 0x80C86432},
        {PAINT_COPY, 255, 0xFFC86432, 0x0000, 0x12345678, 0x00C86432},
        {PAINT_MAX, 9, 0xFFC86432, 0x80FF, 0x12345678, 0x80C86432},
        // Op 4: Ca unused, transparent pixels painted too.
        {PAINT_PROTECT_NORMAL, 255, 0x10C86432, 0xFF00, 0x40000000, 0x40C86432},
        {PAINT_PROTECT_NORMAL, 255, 0x10C86432, 0xFF00, 0x00000000, 0x00C86432},
        {PAINT_PROTECT_NORMAL, 255, 0x10C86432, 0xFEFF, 0x40000000, 0x40C76331},
        {PAINT_PROTECT_NORMAL, 128, 0x10C86432, 0xFFFF, 0x40000000, 0x40643219},
        {PAINT_PROTECT_NORMAL, 255, 0x10C86432, 0x0000, 0x40000000, 0x40000000},
    });
}

TEST(Span16, Into32Normal)
{
    ExpectCases32({
        // Onto transparent: C with alpha hi(s), or (o x s) >> 16; Ca unused.
        {PAINT_NORMAL, 255, 0x10C86432, 0x80FF, 0x00123456, 0x80C86432},
        {PAINT_NORMAL, 128, 0x10C86432, 0x80FF, 0x00123456, 0x40C86432},
        // Full coverage at full opacity: C, opaque.
        {PAINT_NORMAL, 255, 0x10C86432, 0xFFFF, 0x80000000, 0xFFC86432},
        // Opaque: a mix at e = Div255(hi(s) x o), alpha kept.
        {PAINT_NORMAL, 255, 0xFFC86432, 0x80FF, 0xFF000000, 0xFF643219},
        // Translucent: source-over.
        {PAINT_NORMAL, 255, 0xFFC89664, 0x80FF, 0x803264C8, 0xBF968585},
        {PAINT_NORMAL, 255, 0xFFC89664, 0x0000, 0x803264C8, 0x803264C8},
    });
}

TEST(Span16, Into32ModeOps)
{
    ExpectCases32({
        // Keep-alpha add at opacity hi(s), the colour alpha scaled by o.
        {PAINT_PROTECT_ADD, 255, 0xFFC8C8C8, 0x80FF, 0xFF646464, 0xFFB1B1B1},
        {PAINT_PROTECT_ADD, 128, 0xFFC8C8C8, 0x80FF, 0xFF646464, 0xFF8A8A8A},
        // Normal group: onto transparent C' with its alpha scaled by s.
        {PAINT_ADD, 255, 0x80C89664, 0x8000, 0x00000000, 0x40C89664},
        {PAINT_ADD, 255, 0x80C89664, 0xFFFF, 0x00000000, 0x80C89664},
        {PAINT_ADD, 255, 0xFFC8C8C8, 0x80FF, 0xFF646464, 0xFFB1B1B1},
        {PAINT_MUL, 255, 0xFF808080, 0xFFFF, 0x803264C8, 0xFF4C5871},
    });
}

TEST(Span16, Into32Erase)
{
    ExpectCases32({
        // Op 52: alpha minus hi(s) x o; a full erase clears all four bytes.
        {PAINT_ERASE, 255, 0, 0xFF00, 0xFF102030, 0x00000000},
        {PAINT_ERASE, 255, 0, 0x4000, 0x80102030, 0x40102030},
        {PAINT_ERASE, 255, 0, 0x4000, 0x30102030, 0x00000000},
        {PAINT_ERASE, 128, 0, 0xFFFF, 0xFF102030, 0x7F102030},
        {PAINT_ERASE, 255, 0, 0x00FF, 0xFF102030, 0xFF102030},
        // Op 53: by 255 - hi(s); s = 0 erases.
        {PAINT_ERASE_OUTSIDE, 255, 0, 0x0000, 0xFF102030, 0x00000000},
        {PAINT_ERASE_OUTSIDE, 255, 0, 0xFF80, 0xFF102030, 0xFF102030},
        {PAINT_ERASE_OUTSIDE, 255, 0, 0xC000, 0x80102030, 0x41102030},
        {PAINT_ERASE_OUTSIDE, 255, 0, 0xC000, 0x20102030, 0x00000000},
        {PAINT_ERASE_OUTSIDE, 128, 0, 0x0000, 0xFF102030, 0x7F102030},
        // Ops 54 and 55: the alpha scaled down.
        {PAINT_ERASE_SCALE, 255, 0, 0x8000, 0x80102030, 0x40102030},
        {PAINT_ERASE_SCALE, 255, 0, 0xFF00, 0x80102030, 0x00000000},
        {PAINT_ERASE_OUTSIDE_SCALE, 255, 0, 0x4000, 0x80102030, 0x21102030},
        {PAINT_ERASE_OUTSIDE_SCALE, 255, 0, 0x0000, 0x80102030, 0x00000000},
    });
}

TEST(Span16, Into32GammaMixesInLinearLight)
{
    ExpectCases32(
        {
            // Black to white at weight 128: inverse[128] = 173 instead of 128.
            {PAINT_PROTECT_NORMAL, 255, 0xFFFFFFFF, 0x80FF, 0xFF000000, 0xFFADADAD},
            {PAINT_NORMAL, 255, 0xFFFFFFFF, 0x80FF, 0xFF000000, 0xFFADADAD},
            // A channel the mix leaves at its own linear value keeps its stored
            // byte: dark values would otherwise fall to 0.
            {PAINT_PROTECT_NORMAL, 255, 0xFF0B0B0B, 0x80FF, 0xFF0B0B0B, 0xFF0B0B0B},
            {PAINT_PROTECT_NORMAL, 255, 0xFFFFFFFF, 0x00FF, 0xFF050A01, 0xFF050A01},
            {PAINT_NORMAL, 255, 0xFF0B0B0B, 0x80FF, 0xFF0B0B0B, 0xFF0B0B0B},
        },
        true);
    // Without the flag the same mix is plain.
    ExpectCases32({{PAINT_NORMAL, 255, 0xFFFFFFFF, 0x80FF, 0xFF000000, 0xFF808080}});
}

// ---- 16 -> 64 ----

struct TCase64 {
    int32_t op;
    uint32_t opacity;
    TPixel64 colour;
    uint16_t s;
    TPixel64 before;
    TPixel64 after;
};

void ExpectCases64(const std::vector<TCase64>& cases, bool gamma = false)
{
    for (const TCase64& c : cases) {
        TPaintContext64 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint16_t>(c.opacity);
        ctx.m_color = c.colour;
        ctx.m_gamma = gamma;
        const TPixel16 src[2] = {{c.s}, {0xFFFF}};
        TPixel64 dst[2] = {c.before, {7, 7, 7, 7}};
        PaintSpan16To64(ctx, src, 0, dst, 0, 1);
        const TPixel64 got = dst[0];
        EXPECT_EQ(got.m_b, c.after.m_b) << "op " << c.op << " s " << c.s;
        EXPECT_EQ(got.m_g, c.after.m_g) << "op " << c.op << " s " << c.s;
        EXPECT_EQ(got.m_r, c.after.m_r) << "op " << c.op << " s " << c.s;
        EXPECT_EQ(got.m_a, c.after.m_a) << "op " << c.op << " s " << c.s;
        EXPECT_EQ(dst[1].m_a, 7) << "past the span";
    }
}

const TPixel64 kColour64{1000, 2000, 3000, 65535};

TEST(Span16, Into64CopyAndNormal)
{
    const TPixel64 faint{1000, 2000, 3000, 30000};
    ExpectCases64({
        // Op 0 and ids without a painter: C with alpha s.
        {PAINT_COPY, 65535, kColour64, 0x1234, {9, 9, 9, 9}, {1000, 2000, 3000, 0x1234}},
        {PAINT_ERASE_OUTSIDE, 65535, kColour64, 0, {9, 9, 9, 9}, {1000, 2000, 3000, 0}},
        // Op 28 onto an all-zero pixel: C with alpha w, whatever Ca; onto
        // alpha 0 with colour: the general path, alpha Div65535(Ca x w).
        {PAINT_NORMAL, 65535, faint, 0x8000, {0, 0, 0, 0}, {1000, 2000, 3000, 32768}},
        {PAINT_NORMAL, 65535, faint, 0x8000, {5, 5, 5, 0}, {1000, 2000, 3000, 15000}},
        // Full coverage at full opacity: C, its alpha included.
        {PAINT_NORMAL, 65535, faint, 0xFFFF, {5, 5, 5, 65535}, {1000, 2000, 3000, 30000}},
        // Opaque: a mix, alpha kept; translucent: source-over.
        {PAINT_NORMAL, 65535, kColour64, 0x8000, {0, 0, 0, 65535}, {500, 1000, 1500, 65535}},
        {PAINT_NORMAL, 32768, kColour64, 0xFFFF, {0, 0, 0, 32768}, {666, 1333, 2000, 49151}},
        {PAINT_NORMAL, 32768, kColour64, 0, {0, 0, 0, 32768}, {0, 0, 0, 32768}},
        // Op 4: the keep-alpha normal kernel at Div65535(o x s).
        {PAINT_PROTECT_NORMAL, 65535, kColour64, 0xFFFF, {0, 0, 0, 0}, {1000, 2000, 3000, 0}},
        {PAINT_PROTECT_NORMAL, 65535, kColour64, 0x8000, {0, 0, 0, 0}, {500, 1000, 1500, 0}},
    });
}

TEST(Span16, Into64ModeOpsAndErase)
{
    ExpectCases64({
        // Keep-alpha add at opacity s, the colour alpha scaled by o.
        {PAINT_PROTECT_ADD, 65535, kColour64, 0xFFFF, {100, 100, 100, 65535}, {1100, 2100, 3100, 65535}},
        {PAINT_PROTECT_ADD, 32768, kColour64, 0xFFFF, {100, 100, 100, 65535}, {600, 1100, 1600, 65535}},
        {PAINT_PROTECT_INVERSE, 65535, kColour64, 0xFFFF, {100, 100, 100, 65535}, {100, 100, 100, 65535}},
        // Normal group: onto transparent C' with its alpha scaled by s.
        {PAINT_ADD, 65535, kColour64, 0x8000, {5, 5, 5, 0}, {1000, 2000, 3000, 32768}},
        {PAINT_ADD, 65535, kColour64, 0xFFFF, {5, 5, 5, 0}, {1000, 2000, 3000, 65535}},
        {PAINT_ADD, 65535, kColour64, 0xFFFF, {100, 100, 100, 65535}, {1100, 2100, 3100, 65535}},
        {PAINT_INVERSE, 65535, kColour64, 0xFFFF, {100, 100, 100, 65535}, {100, 100, 100, 65535}},
        // Op 52: alpha minus s, the opacity unused.
        {PAINT_ERASE, 1, kColour64, 20000, {1, 2, 3, 50000}, {1, 2, 3, 30000}},
        {PAINT_ERASE, 1, kColour64, 60000, {1, 2, 3, 50000}, {1, 2, 3, 0}},
        // Op 54: alpha scaled down; a full erase clears all four channels.
        {PAINT_ERASE_SCALE, 65535, kColour64, 0xFFFF, {1, 2, 3, 50000}, {0, 0, 0, 0}},
        {PAINT_ERASE_SCALE, 65535, kColour64, 0x8000, {1, 2, 3, 50000}, {1, 2, 3, 25000}},
        {PAINT_ERASE_SCALE, 32768, kColour64, 0xFFFF, {1, 2, 3, 50000}, {1, 2, 3, 25000}},
    });
}

TEST(Span16, Into64GammaMixesInLinearLight)
{
    const TPixel64 white{65535, 65535, 65535, 65535};
    const TPixel64 dark{1, 2, 3, 65535};
    ExpectCases64(
        {
            // Black to white at weight 32768: inverse[32768] = 44590.
            {PAINT_PROTECT_NORMAL, 65535, white, 0x8000, {0, 0, 0, 65535}, {44590, 44590, 44590, 65535}},
            {PAINT_NORMAL, 65535, white, 0x8000, {0, 0, 0, 65535}, {44590, 44590, 44590, 65535}},
            {PAINT_PROTECT_LIGHT, 65535, white, 0x8000, {0, 0, 0, 65535}, {44590, 44590, 44590, 65535}},
            // Channels the mix leaves at their own linear value keep their values.
            {PAINT_PROTECT_NORMAL, 65535, dark, 0x8000, dark, dark},
            {PAINT_NORMAL, 65535, dark, 0x8000, dark, dark},
            {PAINT_PROTECT_INVERSE, 65535, white, 0xFFFF, dark, dark},
        },
        true);
}

// ---- 16 -> 16, 16 -> 8 and 16 -> 1 ----

TEST(Span16, Into16)
{
    struct TCase {
        int32_t op;
        uint32_t opacity;
        uint16_t s, before, after;
    } const cases[] = {
        {PAINT_COPY, 1, 0x1234, 999, 0x1234},
        {PAINT_MAX, 1, 0x1234, 999, 0x1234},
        {PAINT_OR, 1, 0x00FF, 0x0F0F, 0x0FFF},
        // Ops 4 and 28 mix the colour (60000) in by s.
        {PAINT_NORMAL, 65535, 0xFFFF, 1000, 60000},
        {PAINT_PROTECT_NORMAL, 100, 0xFFFF, 1000, 60000},
        {PAINT_NORMAL, 100, 32768, 1000, 30500},
        {PAINT_NORMAL, 65535, 0, 1000, 1000},
        // Ops 7 and 52 subtract s, scaled by o below full opacity.
        {PAINT_PROTECT_SUB, 65535, 300, 1000, 700},
        {PAINT_ERASE, 65535, 1000, 1000, 0},
        {PAINT_ERASE, 65535, 2000, 1000, 0},
        {PAINT_ERASE, 32768, 2000, 1500, 500},
        // Ops 54 and 60 leave the destination.
        {PAINT_ERASE_SCALE, 65535, 0xFFFF, 1000, 1000},
        {PAINT_SCALE_DOWN, 65535, 0xFFFF, 1000, 1000},
    };
    for (const TCase& c : cases) {
        TPaintContext16 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint16_t>(c.opacity);
        ctx.m_color = TPixel16{60000};
        const TPixel16 src[] = {{c.s}};
        TPixel16 dst[] = {{c.before}, {4321}};
        PaintSpan16To16(ctx, src, 0, dst, 0, 1);
        EXPECT_EQ(dst[0].m_v, c.after) << "op " << c.op << " s " << c.s;
        EXPECT_EQ(dst[1].m_v, 4321);
    }
}

TEST(Span16, Into8)
{
    struct TCase {
        int32_t op;
        uint32_t opacity;
        uint16_t s;
        uint8_t before, after;
    } const cases[] = {
        {PAINT_COPY, 1, 0x80FF, 9, 0x80},
        {PAINT_OR, 1, 0x80FF, 9, 0x80},
        // Ops 4 and 28: the colour (200) mixed in by w.
        {PAINT_NORMAL, 255, 0xFFFF, 9, 200},
        {PAINT_NORMAL, 128, 0xFFFF, 0, 99},
        {PAINT_PROTECT_NORMAL, 255, 0x8000, 0, 100},
        {PAINT_NORMAL, 128, 0x8000, 0, 50},
        {PAINT_NORMAL, 128, 0, 9, 9},
        // Ops 7 and 52: the opacity enters twice.
        {PAINT_ERASE, 255, 0xFFFF, 200, 0},
        {PAINT_ERASE, 255, 0x8000, 200, 73},
        {PAINT_PROTECT_SUB, 128, 0xFFFF, 200, 137},
        // Ops 54 and 60: scaled down by hi(s) x o.
        {PAINT_ERASE_SCALE, 255, 0x8000, 200, 100},
        {PAINT_SCALE_DOWN, 255, 0xFF00, 200, 0},
        {PAINT_SCALE_DOWN, 128, 0xFF00, 200, 100},
        {PAINT_SCALE_DOWN, 255, 0x00FF, 200, 200},
    };
    for (const TCase& c : cases) {
        TPaintContext8 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint8_t>(c.opacity);
        ctx.m_color = TPixel8{200};
        const TPixel16 src[] = {{c.s}};
        TPixel8 dst[] = {{c.before}, {77}};
        PaintSpan16To8(ctx, src, 0, dst, 0, 1);
        EXPECT_EQ(dst[0].m_v, c.after) << "op " << c.op << " o " << c.opacity << " s " << c.s;
        EXPECT_EQ(dst[1].m_v, 77);
    }
}

TEST(Span16, Into1FollowsTheTopBit)
{
    // Values 0x7FFF, 0x8000, 0, 0xFFFF into bits 6..9.
    const TPixel16 src[] = {{0x7FFF}, {0x8000}, {0}, {0xFFFF}};
    struct TCase {
        int32_t op;
        uint8_t fill;
        uint8_t b0, b1;
    } const cases[] = {
        {PAINT_COPY, 0x00, 0x80, 0x02},          {PAINT_OR, 0x00, 0x80, 0x02},
        {PAINT_THRESHOLD_PROTECT, 0x00, 0x80, 0x02}, {PAINT_PROTECT_SUB, 0xFF, 0x7F, 0xFD},
        {PAINT_ERASE, 0xFF, 0x7F, 0xFD},         {PAINT_THRESHOLD_ERASE, 0xFF, 0x7F, 0xFD},
        {PAINT_CLEAR_OUTSIDE, 0xFF, 0xBF, 0xFE},
    };
    for (const TCase& c : cases) {
        TPaintContext1 ctx;
        ctx.m_op = c.op;
        uint8_t dst[] = {c.fill, c.fill};
        PaintSpan16To1(ctx, src, 0, dst, 6, 4);
        EXPECT_EQ(dst[0], c.b0) << "op " << c.op;
        EXPECT_EQ(dst[1], c.b1) << "op " << c.op;
    }
}

TEST(Span16, PaintPixelWorksOnACopy)
{
    const TPixel16 s{0x80FF};
    TPaintContext32 ctx32;
    ctx32.m_color = TPixel32{0xFFC86432};
    const TPixel32 d32{0x12345678};
    EXPECT_EQ(PaintPixel16To32(ctx32, &d32, &s).m_v, 0x80C86432u);
    EXPECT_EQ(d32.m_v, 0x12345678u);

    TPaintContext64 ctx64;
    ctx64.m_color = kColour64;
    const TPixel64 d64{1, 2, 3, 4};
    const TPixel64 p64 = PaintPixel16To64(ctx64, &d64, &s);
    EXPECT_EQ(p64.m_r, 3000);
    EXPECT_EQ(p64.m_a, 0x80FF);
    EXPECT_EQ(d64.m_a, 4);

    TPaintContext16 ctx16;
    const TPixel16 d16{5};
    EXPECT_EQ(PaintPixel16To16(ctx16, &d16, &s).m_v, 0x80FF);

    TPaintContext8 ctx8;
    const TPixel8 d8{5};
    EXPECT_EQ(PaintPixel16To8(ctx8, &d8, &s).m_v, 0x80);

    TPaintContext1 ctx1;
    const uint8_t d1 = 0xF0;
    EXPECT_EQ(PaintPixel16To1(ctx1, &d1, &s), 0xF1);
    ctx1.m_op = PAINT_CLEAR_OUTSIDE;
    const TPixel16 low{0x7FFF};
    EXPECT_EQ(PaintPixel16To1(ctx1, &d1, &low), 0xF0);
}

// ---- fills ----

TEST(Span16, FillSpan16)
{
    struct TCase {
        int32_t op;
        uint32_t opacity;
        uint16_t colour, before, after;
    } const cases[] = {
        {PAINT_COPY, 1, 60000, 1000, 60000},
        {PAINT_NORMAL, 1, 60000, 1000, 60000}, // 28 has no fill of its own
        {PAINT_PROTECT_NORMAL, 65535, 60000, 1000, 60000},
        {PAINT_PROTECT_NORMAL, 32768, 60000, 1000, 30500},
        {PAINT_MAX, 65535, 500, 1000, 1000},
        {PAINT_MAX, 65535, 500, 100, 500},
        {PAINT_MAX, 32768, 500, 100, 250},
    };
    for (const TCase& c : cases) {
        TPaintContext16 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint16_t>(c.opacity);
        ctx.m_color = TPixel16{c.colour};
        std::vector<TPixel16> row(5, TPixel16{c.before});
        FillSpan16(ctx, row.data(), 1, 3);
        EXPECT_EQ(row[0].m_v, c.before) << "op " << c.op;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(row[i].m_v, c.after) << "op " << c.op << " o " << c.opacity;
        EXPECT_EQ(row[4].m_v, c.before) << "op " << c.op;
    }
    TPaintContext16 ctx;
    FillSpan16(ctx, nullptr, 0, 4);
}

TEST(Span16, FillSpanAA16CoversTheIntervalFractionally)
{
    // Colour 60000 over 1000 in a row of 8 between guards; weights
    // Div255(o x 127) = 32638 -> 30382, Div255(o x 128) = 32895 -> 30614,
    // Div255(o x 63) = 16190 -> 15575.
    struct TCase {
        double x0, x1;
        uint32_t opacity;
        uint16_t after[8];
    } const cases[] = {
        {2.25, 2.75, 65535, {1000, 1000, 30382, 1000, 1000, 1000, 1000, 1000}},
        {-3.0, 1.5, 65535, {60000, 30382, 1000, 1000, 1000, 1000, 1000, 1000}},
        {1.5, 4.25, 65535, {1000, 30614, 60000, 60000, 15575, 1000, 1000, 1000}},
        {4.25, 1.5, 65535, {1000, 30614, 60000, 60000, 15575, 1000, 1000, 1000}},
        {5.5, 20.0, 65535, {1000, 1000, 1000, 1000, 1000, 30614, 60000, 60000}},
        {-0.5, 0.25, 65535, {15575, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
        {2.0, 4.0, 32768, {1000, 1000, 30499, 30499, 1000, 1000, 1000, 1000}},
        {-2.0, -0.5, 65535, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
        {8.0, 9.0, 65535, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
        {NAN, 3.0, 65535, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
    };
    for (const TCase& c : cases) {
        TPaintContext16 ctx;
        ctx.m_op = PAINT_ERASE; // the op is not used
        ctx.m_opacity = static_cast<uint16_t>(c.opacity);
        ctx.m_color = TPixel16{60000};
        std::vector<TPixel16> buffer(10, TPixel16{1000});
        buffer[0].m_v = buffer[9].m_v = 7;
        FillSpanAA16(ctx, buffer.data() + 1, 8, c.x0, c.x1);
        EXPECT_EQ(buffer[0].m_v, 7) << c.x0 << " .. " << c.x1;
        EXPECT_EQ(buffer[9].m_v, 7) << c.x0 << " .. " << c.x1;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(buffer[i + 1].m_v, c.after[i]) << c.x0 << " .. " << c.x1 << " pixel " << i;
    }
    // An empty row takes nothing, not even the pixel under a short run at 0.
    TPaintContext16 ctx;
    TPixel16 guard{7};
    FillSpanAA16(ctx, &guard, 0, -0.5, 0.3);
    EXPECT_EQ(guard.m_v, 7);
}

} // namespace
} // namespace vask
