
#include "_manga/pixel/paint_context.h"
#include "tests/_manga/pixel/span_painter_audit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vask {
namespace {

// ---- lookups ----

TEST(Span1, LookupsGiveEachIdItsPainter)
{
    ExpectPainterGroups<TPaintContext1>(GetSpanFunc1To1, {{1}, {2, 58}, {3}, {7}});
    ExpectPainterGroups<TPaintContext8>(GetSpanFunc1To8, {{2}});
    ExpectPainterGroups<TPaintContext16>(GetSpanFunc1To16, {});

    TPainterGroups to32;
    AddSingleGroups(to32, 2, 53);
    ExpectPainterGroups<TPaintContext32>(GetSpanFunc1To32, to32);

    TPainterGroups to64;
    AddSingleGroups(to64, 4, 27);
    AddSingleGroups(to64, 29, 51);
    AddSingleGroups(to64, 52, 53);
    ExpectPainterGroups<TPaintContext64>(GetSpanFunc1To64, to64);
    TPaintContext64 ctx64;
    ctx64.m_op = PAINT_NORMAL;
    const TSpanFunc1To64 normal = GetSpanFunc1To64(ctx64);
    ctx64.m_op = PAINT_COPY;
    EXPECT_EQ(GetSpanFunc1To64(ctx64), normal) << "the 1 -> 64 default is the normal painter";

    ExpectPainterGroups<TPaintContext1>(GetFillFunc1, {{0, 28}, {1}, {2}, {3}});
}

// ---- 1 -> 1 ----

TEST(Span1, MaskBitsCombineBitwiseWithinTheRun)
{
    // Source bits 2..9 (0, 0, 1, 1, 1, 1, 1, 1) into destination bits 3..10
    // of 0x55 0x55; the bits around the run keep their values.
    const uint8_t src[] = {0xF0, 0x0F};
    struct TCase {
        int32_t op;
        uint8_t b0, b1;
    } const cases[] = {
        {PAINT_COPY, 0xE5, 0x57}, {PAINT_NORMAL, 0xE5, 0x57}, {-1, 0xE5, 0x57},  {PAINT_AND, 0x45, 0x55},
        {PAINT_OR, 0xF5, 0x57},   {PAINT_MAX, 0xF5, 0x57},    {PAINT_INVERT, 0xB5, 0x52},
        {PAINT_PROTECT_SUB, 0x15, 0x50},
    };
    for (const TCase& c : cases) {
        TPaintContext1 ctx;
        ctx.m_op = c.op;
        uint8_t dst[] = {0x55, 0x55};
        PaintSpan1To1(ctx, src, 2, dst, 3, 8);
        EXPECT_EQ(dst[0], c.b0) << "op " << c.op;
        EXPECT_EQ(dst[1], c.b1) << "op " << c.op;
    }
}

// ---- 1 -> 8 and 1 -> 16 ----

TEST(Span1, MaskValuesInto8And16Bits)
{
    const uint8_t src[] = {0x0A}; // bits 1 and 3 set
    TPaintContext8 ctx8;
    for (int32_t op : {0, 28, 1, 70}) {
        ctx8.m_op = op;
        std::vector<TPixel8> dst(4, TPixel8{77});
        PaintSpan1To8(ctx8, src, 0, dst.data(), 0, 4);
        EXPECT_EQ(dst[0].m_v, 0) << "op " << op;
        EXPECT_EQ(dst[1].m_v, 255) << "op " << op;
        EXPECT_EQ(dst[2].m_v, 0) << "op " << op;
        EXPECT_EQ(dst[3].m_v, 255) << "op " << op;
    }
    ctx8.m_op = PAINT_OR;
    std::vector<TPixel8> dst8(4, TPixel8{77});
    PaintSpan1To8(ctx8, src, 1, dst8.data(), 0, 3); // source bits 1..3
    EXPECT_EQ(dst8[0].m_v, 255);
    EXPECT_EQ(dst8[1].m_v, 77);
    EXPECT_EQ(dst8[2].m_v, 255);
    EXPECT_EQ(dst8[3].m_v, 77) << "past the run";

    TPaintContext16 ctx16;
    ctx16.m_op = PAINT_OR;
    std::vector<TPixel16> dst16(5, TPixel16{1234});
    PaintSpan1To16(ctx16, src, 0, dst16.data(), 1, 3);
    EXPECT_EQ(dst16[0].m_v, 1234);
    EXPECT_EQ(dst16[1].m_v, 0);
    EXPECT_EQ(dst16[2].m_v, 0xFFFF);
    EXPECT_EQ(dst16[3].m_v, 0);
    EXPECT_EQ(dst16[4].m_v, 1234);
}

// ---- 1 -> 32 ----

struct TCase32 {
    int32_t op;
    uint32_t opacity;
    uint32_t colour;
    uint32_t before;
    bool set;
    uint32_t after;
};

void ExpectCases32(const std::vector<TCase32>& cases)
{
    for (const TCase32& c : cases) {
        TPaintContext32 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint8_t>(c.opacity);
        ctx.m_color = TPixel32{c.colour};
        // The pixel sits at destination 2 and source bit 9 (a second byte).
        const uint8_t src[] = {0, uint8_t(c.set ? 0x02 : 0)};
        TPixel32 dst[4] = {{0x11111111}, {0x22222222}, {c.before}, {0x33333333}};
        PaintSpan1To32(ctx, src, 9, dst, 2, 1);
        EXPECT_EQ(dst[2].m_v, c.after) << std::hex << "op " << std::dec << c.op << std::hex << " o " << c.opacity
                                       << " C " << c.colour << " d " << c.before << " set " << c.set;
        EXPECT_EQ(dst[1].m_v, 0x22222222u);
        EXPECT_EQ(dst[3].m_v, 0x33333333u);
    }
}

TEST(Span1, Into32CopyOrAndInvert)
{
    ExpectCases32({
        // Op 0, op 1 and unlisted ids: C where set, transparent black where clear.
        {PAINT_COPY, 255, 0x80C86432, 0xFFFFFFFF, true, 0x80C86432},
        {PAINT_COPY, 255, 0x80C86432, 0xFFFFFFFF, false, 0},
        {PAINT_AND, 255, 0x80C86432, 0xFFFFFFFF, false, 0},
        {PAINT_MAX, 10, 0x80C86432, 0xFFFFFFFF, true, 0x80C86432},
        {71, 10, 0x80C86432, 0xFFFFFFFF, false, 0},
        // Op 2 leaves clear pixels.
        {PAINT_OR, 255, 0x80C86432, 0xFFFFFFFF, true, 0x80C86432},
        {PAINT_OR, 255, 0x80C86432, 0xFFFFFFFF, false, 0xFFFFFFFF},
        // Op 3: the complement of all four bytes at full opacity; below it
        // opaque pixels stay and translucent ones mix with the complement.
        {PAINT_INVERT, 255, 0, 0xFF102030, true, 0x00EFDFCF},
        {PAINT_INVERT, 255, 0, 0xFF102030, false, 0xFF102030},
        {PAINT_INVERT, 128, 0, 0xFF102030, true, 0xFF102030},
        {PAINT_INVERT, 128, 0, 0x80102030, true, 0x80474F57},
    });
}

TEST(Span1, Into32ProtectOps)
{
    ExpectCases32({
        // Op 4: weight Scale256(Ca, o) = 128 with shifts; transparent pixels stay.
        {PAINT_PROTECT_NORMAL, 255, 0x80C86432, 0xFF000000, true, 0xFF643219},
        {PAINT_PROTECT_NORMAL, 255, 0x80C86432, 0x40000000, true, 0x40643219},
        {PAINT_PROTECT_NORMAL, 255, 0x80C86432, 0x00000000, true, 0x00000000},
        {PAINT_PROTECT_NORMAL, 127, 0x80C86432, 0xFF000000, true, 0xFF32190C}, // g = 64 (Div255 gives 63)
        {PAINT_PROTECT_NORMAL, 255, 0xFFC86432, 0x40000000, true, 0x40C86432},
        {PAINT_PROTECT_NORMAL, 255, 0xFFC86432, 0x40000000, false, 0x40000000},
        // Op 5: the keep-alpha add kernel.
        {PAINT_PROTECT_ADD, 255, 0x80C8C8C8, 0xFF646464, true, 0xFFB1B1B1},
        // Op 27: inverse by the colour's darkness, alpha of neither used.
        {PAINT_PROTECT_INVERSE, 255, 0x00000000, 0xFFFF6400, true, 0xFF009BFF},
        {PAINT_PROTECT_INVERSE, 128, 0x00000000, 0xFFFF6400, true, 0xFF7F7F80},
        {PAINT_PROTECT_INVERSE, 255, 0xFF000000, 0x00FF6400, true, 0x00009BFF},
        {PAINT_PROTECT_INVERSE, 255, 0x00FFFFFF, 0xFFFF6400, true, 0xFFFF6400},
    });
}

TEST(Span1, Into32NormalOps)
{
    ExpectCases32({
        // Op 28: onto transparent C (alpha Scale256(Ca, o) below full
        // opacity), onto opaque the shift mix, else the normal kernel.
        {PAINT_NORMAL, 255, 0x80C86432, 0x00000000, true, 0x80C86432},
        {PAINT_NORMAL, 128, 0x80C86432, 0x00123456, true, 0x40C86432},
        {PAINT_NORMAL, 127, 0x80C86432, 0x00123456, true, 0x40C86432}, // Scale256(128, 127) = 64
        {PAINT_NORMAL, 255, 0x80C86432, 0xFF000000, true, 0xFF643219},
        {PAINT_NORMAL, 127, 0x80C86432, 0xFF000000, true, 0xFF32190C},
        {PAINT_NORMAL, 255, 0xFFC86432, 0x80000000, true, 0xFFC86432},
        {PAINT_NORMAL, 255, 0x80C89664, 0x803264C8, true, 0xBF968585},
        {PAINT_NORMAL, 255, 0x80C89664, 0x803264C8, false, 0x803264C8},
        // Ops 29 .. 51: C with alpha o onto transparent, whatever Ca.
        {PAINT_ADD, 200, 0x80C89664, 0x00000000, true, 0xC8C89664},
        {PAINT_INVERSE, 200, 0x80C89664, 0x00FFFFFF, true, 0xC8C89664},
        // Keep-alpha kernel onto opaque, normal-alpha kernel onto translucent.
        {PAINT_ADD, 255, 0x80C8C8C8, 0xFF646464, true, 0xFFB1B1B1},
        {PAINT_MUL, 255, 0xFF808080, 0x803264C8, true, 0xFF4C5871},
        {PAINT_MUL, 255, 0xFF808080, 0x803264C8, false, 0x803264C8},
    });
}

TEST(Span1, Into32EraseInsideAndOutside)
{
    ExpectCases32({
        {PAINT_ERASE, 255, 0, 0xFF102030, true, 0x00102030},
        {PAINT_ERASE, 100, 0, 0x80102030, true, 0x1C102030},
        {PAINT_ERASE, 100, 0, 0x32102030, true, 0x00102030},
        {PAINT_ERASE, 100, 0, 0x80102030, false, 0x80102030},
        {PAINT_ERASE_OUTSIDE, 255, 0, 0xFF102030, false, 0x00102030},
        {PAINT_ERASE_OUTSIDE, 100, 0, 0x80102030, false, 0x1C102030},
        {PAINT_ERASE_OUTSIDE, 100, 0, 0x80102030, true, 0x80102030},
    });
}

TEST(Span1, Into32WalksBitsAcrossBytes)
{
    // Source bits 6..13 alternate clear/set starting from bit 6 of 0x80 0x2A.
    const uint8_t src[] = {0x80, 0x2A};
    TPaintContext32 ctx;
    ctx.m_op = PAINT_OR;
    ctx.m_color = TPixel32{0xFF0000FF};
    std::vector<TPixel32> dst(10, TPixel32{0});
    PaintSpan1To32(ctx, src, 6, dst.data(), 1, 8);
    const uint32_t expected[10] = {0, 0, 0xFF0000FF, 0, 0xFF0000FF, 0, 0xFF0000FF, 0, 0xFF0000FF, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dst[i].m_v, expected[i]) << "pixel " << i;
}

// ---- 1 -> 64 ----

TEST(Span1, Into64)
{
    const TPixel64 colour{1000, 2000, 3000, 65535};
    struct TCase {
        int32_t op;
        uint32_t opacity;
        TPixel64 before;
        TPixel64 after;
    } const cases[] = {
        // Op 28 and every id without a painter: the normal kernel.
        {PAINT_NORMAL, 65535, {0, 0, 0, 0}, {1000, 2000, 3000, 65535}},
        {PAINT_NORMAL, 32768, {0, 0, 0, 0}, {1000, 2000, 3000, 32768}},
        {PAINT_COPY, 32768, {0, 0, 0, 0}, {1000, 2000, 3000, 32768}},
        // Op 4 keeps the alpha.
        {PAINT_PROTECT_NORMAL, 65535, {0, 0, 0, 0}, {1000, 2000, 3000, 0}},
        // Op 52 takes the opacity off the alpha of set bits, the colour kept.
        {PAINT_ERASE, 32768, {10, 20, 30, 50000}, {10, 20, 30, 17232}},
        {PAINT_ERASE, 32768, {10, 20, 30, 20000}, {10, 20, 30, 0}},
        {PAINT_ERASE, 65535, {10, 20, 30, 65535}, {10, 20, 30, 0}},
        // Keep-alpha modes; the 64-bit inverse kernels change nothing.
        {PAINT_PROTECT_ADD, 65535, {100, 100, 100, 65535}, {1100, 2100, 3100, 65535}},
        {PAINT_PROTECT_INVERSE, 65535, {100, 100, 100, 65535}, {100, 100, 100, 65535}},
        // Ops 29 .. 51: C with alpha o onto transparent; kernels elsewhere.
        {PAINT_ADD, 40000, {5, 5, 5, 0}, {1000, 2000, 3000, 40000}},
        {PAINT_INVERSE, 40000, {5, 5, 5, 0}, {1000, 2000, 3000, 40000}},
        {PAINT_INVERSE, 40000, {5, 5, 5, 65535}, {5, 5, 5, 65535}},
        {PAINT_ADD, 65535, {100, 100, 100, 65535}, {1100, 2100, 3100, 65535}},
    };
    for (const TCase& c : cases) {
        TPaintContext64 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint16_t>(c.opacity);
        ctx.m_color = colour;
        const uint8_t src[] = {0x05}; // bits 0 and 2 set, bit 1 clear
        TPixel64 dst[3] = {c.before, c.before, c.before};
        PaintSpan1To64(ctx, src, 0, dst, 0, 3);
        for (int i : {0, 2}) {
            EXPECT_EQ(dst[i].m_b, c.after.m_b) << "op " << c.op;
            EXPECT_EQ(dst[i].m_g, c.after.m_g) << "op " << c.op;
            EXPECT_EQ(dst[i].m_r, c.after.m_r) << "op " << c.op;
            EXPECT_EQ(dst[i].m_a, c.after.m_a) << "op " << c.op;
        }
        EXPECT_EQ(dst[1].m_b, c.before.m_b) << "op " << c.op << ": clear bit";
        EXPECT_EQ(dst[1].m_a, c.before.m_a) << "op " << c.op << ": clear bit";
    }
}

// ---- fills ----

TEST(Span1, FillSpan1CombinesTheColourBit)
{
    // Bits 2..5 of 0xAA.
    struct TCase {
        int32_t op;
        uint8_t colour;
        uint8_t after;
    } const cases[] = {
        {PAINT_COPY, 1, 0xBE},   {PAINT_NORMAL, 1, 0xBE}, {PAINT_COPY, 0, 0x82}, {PAINT_AND, 1, 0xAA},
        {PAINT_AND, 0, 0x82},    {PAINT_OR, 1, 0xBE},     {PAINT_OR, 0, 0xAA},   {PAINT_INVERT, 1, 0x96},
        {PAINT_PROTECT_NORMAL, 1, 0xAA}, {PAINT_ERASE, 0, 0xAA}, {-1, 1, 0xAA},
        {PAINT_COPY, 3, 0xBE}, // only bit 0 of the colour counts
    };
    for (const TCase& c : cases) {
        TPaintContext1 ctx;
        ctx.m_op = c.op;
        ctx.m_color = TPixel1{c.colour};
        uint8_t row[] = {0xAA, 0xAA};
        FillSpan1(ctx, row, 2, 4);
        EXPECT_EQ(row[0], c.after) << "op " << c.op << " colour " << int(c.colour);
        EXPECT_EQ(row[1], 0xAA) << "op " << c.op;
    }
    TPaintContext1 ctx;
    FillSpan1(ctx, nullptr, 0, 8); // a null row is ignored
}

TEST(Span1, FillSpanAA1SetsTheTruncatedRun)
{
    struct TCase {
        double x0, x1;
        uint8_t b0, b1;
    } const cases[] = {
        {5.9, 2.2, 0x3C, 0x00},  // trunc(4.7) = 4 bits from bit 2
        {2.2, 5.9, 0x3C, 0x00},
        {2.9, 3.1, 0x04, 0x00},  // trunc(1.2) = 1 bit: the run does not reach bit 3
        {7.0, 8.0, 0x80, 0x01},
        {-3.2, 1.5, 0x03, 0x00}, // bits -3 .. 1 clipped to the row
        {14.5, 20.0, 0x00, 0xC0}, // bits 14 .. 19 clipped to the row
        {-9.0, -2.5, 0x00, 0x00},
        {16.0, 30.0, 0x00, 0x00},
        {NAN, 3.0, 0x00, 0x00},
        {-1e300, 1e300, 0xFF, 0xFF},
    };
    for (const TCase& c : cases) {
        TPaintContext1 ctx;
        ctx.m_op = PAINT_AND; // the op is not used
        uint8_t buffer[4] = {0, 0, 0, 0};
        FillSpanAA1(ctx, buffer + 1, 16, c.x0, c.x1);
        EXPECT_EQ(buffer[1], c.b0) << c.x0 << " .. " << c.x1;
        EXPECT_EQ(buffer[2], c.b1) << c.x0 << " .. " << c.x1;
        EXPECT_EQ(buffer[0], 0) << "nothing before the row";
        EXPECT_EQ(buffer[3], 0) << "nothing after the row";
    }
    TPaintContext1 clear;
    clear.m_color = TPixel1{0};
    uint8_t row[] = {0xFF, 0xFF};
    FillSpanAA1(clear, row, 16, 3.5, 9.5);
    EXPECT_EQ(row[0], 0x07);
    EXPECT_EQ(row[1], 0xFC);
}

} // namespace
} // namespace vask
