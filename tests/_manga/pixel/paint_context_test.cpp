/*
 * These tests pin down the tables and helpers that painting code relies on: the mapping from blend
 * mode to paint op, the ops that must run on an empty source, the raw row fills and the context
 * defaults. Most expectations are literal values, so a changed op id or default shows up here. The
 * span-call tests pass three small painters into the CallSpanFunc helpers, which turn a row and a
 * position into what the painter receives. No state is shared between the tests.
 */
#include "_manga/pixel/paint_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace vask {
namespace {

TEST(PaintContext, BlendModeToPaintOp)
{
    // Protect-alpha op for modes -1 .. 26; source-over is the same plus 24.
    const int32_t protect[] = {
        4,                                                             // -1
        4, 4, 8, 5, 6, 7, 27,                                          // 0 through .. 6 inverse
        9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, // 7 div .. 18 softlight
        25, 26, 4, 4,                                                  // .. 24 hardmix, 25, 26
    };
    // The table starts at mode -1, hence the index mode + 1. Mode 2 reads protect[3] = 8 with the
    // flag set and expects 8 + 24 = 32 without it. Modes -1, 25 and 26 lie outside the named modes
    // and fall back to the normal op, 4 or 28.
    for (int32_t mode = -1; mode <= 26; ++mode) {
        EXPECT_EQ(GetPaintOpForBlendMode(mode, 1), protect[mode + 1]) << "mode " << mode;
        EXPECT_EQ(GetPaintOpForBlendMode(mode, 0), protect[mode + 1] + 24) << "mode " << mode;
    }
    EXPECT_EQ(GetPaintOpForBlendMode(24, 1), PAINT_PROTECT_HARDMIX);
    EXPECT_EQ(GetPaintOpForBlendMode(6, 0), PAINT_INVERSE);
    // Only the low byte of the flag counts.
    EXPECT_EQ(GetPaintOpForBlendMode(1, 0x100), PAINT_NORMAL);
    // 0x101 has low byte 1 and -1 has low byte 0xFF, so both protect alpha: a non-zero low byte is
    // enough, it need not be exactly 1.
    EXPECT_EQ(GetPaintOpForBlendMode(1, 0x101), PAINT_PROTECT_NORMAL);
    EXPECT_EQ(GetPaintOpForBlendMode(2, -1), PAINT_PROTECT_MUL);
}

TEST(PaintContext, CanSkipEmptySourceExceptWhereEmptinessPaints)
{
    // For these ids a zero source can still change the destination, as with a copy writing the
    // zero or op 53 erasing where the source is 0. A new op of that sort has to join this set, or
    // its empty areas would be skipped.
    const std::set<int32_t> paints = {0, 1, 8, 53, 55, 59, 61, 66};
    // The range runs past both ends of the listed ids, so negative ids are also expected to be
    // skippable.
    for (int32_t op = -3; op <= 75; ++op)
        EXPECT_EQ(CanSkipEmptySource(op), paints.count(op) == 0) << "op " << op;
}

std::vector<uint8_t> FilledRow(size_t n)
{
    // The filler differs from the bytes the fills are expected to write, so a byte that still
    // reads 0xAB was not touched.
    return std::vector<uint8_t>(n, 0xAB);
}

TEST(PaintContext, RowFills)
{
    std::vector<uint8_t> row = FilledRow(7);
    // Lengths are in bytes. Seven bytes hold three 16-bit values, low byte first, and the odd
    // seventh byte stays as it was.
    FillRow16(row.data(), 7, 0x1234);
    EXPECT_EQ(row, (std::vector<uint8_t>{0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0xAB}));
    // Zero is a special case: it clears the full byte length, including the odd byte that a
    // non-zero value leaves alone.
    FillRow16(row.data(), 7, 0);
    EXPECT_EQ(row, std::vector<uint8_t>(7, 0));

    row = FilledRow(10);
    // The nine bytes from index 1 hold two values, so index 9 is the leftover and index 0 checks
    // that nothing is written before the start.
    FillRow32(row.data() + 1, 9, 0xA1B2C3D4); // unaligned start, one byte left over
    EXPECT_EQ(row, (std::vector<uint8_t>{0xAB, 0xD4, 0xC3, 0xB2, 0xA1, 0xD4, 0xC3, 0xB2, 0xA1, 0xAB}));
    FillRow32(row.data(), 10, 0);
    EXPECT_EQ(row, std::vector<uint8_t>(10, 0));

    row = FilledRow(12);
    FillRow64(row.data(), 12, 0x04030201, 0x08070605);
    EXPECT_EQ(row, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 0xAB, 0xAB, 0xAB, 0xAB}));
    // The first argument is the low half and lands first in memory. With halves 0 and 1 the row is
    // not cleared: one whole value is written and the last four bytes keep the filler.
    FillRow64(row.data(), 12, 0, 1); // only both halves zero clear
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0xAB, 0xAB, 0xAB, 0xAB}));
    FillRow64(row.data(), 12, 0, 0);
    EXPECT_EQ(row, std::vector<uint8_t>(12, 0));

    row = FilledRow(3);
    // Only the low byte of the value is used, so 0x1FF writes 0xFF, and the third byte lies past
    // the length of 2.
    FillRow8(row.data(), 2, 0x1FF);
    EXPECT_EQ(row, (std::vector<uint8_t>{0xFF, 0xFF, 0xAB}));
    // A 1-bit fill works on whole bytes: bit 0 of the value chooses between 0x00 and 0xFF, so 2
    // clears and 3 sets.
    FillRow1(row.data(), 3, 2); // bit 0 clear
    EXPECT_EQ(row, std::vector<uint8_t>(3, 0));
    FillRow1(row.data(), 2, 3);
    EXPECT_EQ(row, (std::vector<uint8_t>{0xFF, 0xFF, 0}));
}

// Long rows go in blocks: every start offset and length, with the partial
// value at the end and the bytes around the row left alone.
TEST(PaintContext, LongRowFillsWriteWholeValuesOnly)
{
    // The eight bytes are all different, so a swapped half or a block written out of phase cannot
    // go unnoticed. The three fill values below are the first 2, 4 and 8 of these bytes read as
    // little-endian numbers.
    const uint8_t value[8] = {0x01, 0x82, 0x03, 0x84, 0x05, 0x86, 0x07, 0x88};
    for (size_t width : {size_t(2), size_t(4), size_t(8)}) {
        for (int32_t offset = 0; offset < 8; ++offset) {
            // A step of 7 shares no factor with 8, so the lengths pass through every remainder
            // modulo 8 without trying all 300.
            for (int32_t length = 0; length < 300; length += 7) {
                // The eight extra bytes behind the span, and the offset bytes in front of it, keep
                // the filler and expose writes outside the span.
                std::vector<uint8_t> row = FilledRow(static_cast<size_t>(offset + length) + 8);
                std::vector<uint8_t> expected = row;
                // Rounds down to whole values: length 7 at width 4 gives 4, and the last three
                // bytes must stay 0xAB.
                const size_t whole = static_cast<size_t>(length) / width * width;
                for (size_t i = 0; i < whole; ++i)
                    expected[static_cast<size_t>(offset) + i] = value[i % width];
                uint8_t* start = row.data() + offset;
                if (width == 2)
                    FillRow16(start, length, 0x8201);
                else if (width == 4)
                    FillRow32(start, length, 0x84038201u);
                else
                    FillRow64(start, length, 0x84038201u, 0x88078605u);
                ASSERT_EQ(row, expected) << "width " << width << " offset " << offset << " length " << length;
            }
        }
    }
}

TEST(PaintContext, Defaults)
{
    // The default context paints opaque black at full opacity with op copy. Code that sets just a
    // few fields depends on the rest having these values.
    const TPaintContext32 c32;
    EXPECT_EQ(c32.m_thread, -1);
    EXPECT_EQ(c32.m_op, PAINT_COPY);
    EXPECT_EQ(c32.m_opacity, 255);
    EXPECT_FALSE(c32.m_gamma);
    EXPECT_EQ(c32.m_color.m_v, 0xFF000000u);
    EXPECT_EQ(c32.m_keyColor.m_v, 0u);
    EXPECT_EQ(c32.m_refColor.m_v, 0u);
    EXPECT_EQ(c32.m_tolerance, 1);
    EXPECT_EQ(c32.m_texture, nullptr);
    EXPECT_EQ(c32.m_textureMode, 1);
    EXPECT_EQ(c32.m_textureStrength, 255);
    EXPECT_EQ(c32.m_textureX, 0);
    EXPECT_EQ(c32.m_textureY, 0);
    EXPECT_TRUE(c32.m_textureFirst);
    EXPECT_EQ(c32.m_profile, nullptr);
    EXPECT_EQ(c32.m_spanX, 0);
    EXPECT_EQ(c32.m_spanY, 0);
    EXPECT_TRUE(c32.m_dirty.IsEmpty());

    const TPaintContext64 c64;
    EXPECT_EQ(c64.m_opacity, 65535);
    EXPECT_EQ(c64.m_color.m_a, 0xFFFF);
    // The OR of several channels is 0 only when each of them is 0, so one check covers them all.
    EXPECT_EQ(c64.m_color.m_r | c64.m_color.m_g | c64.m_color.m_b, 0);
    EXPECT_EQ(c64.m_keyColor.m_a | c64.m_keyColor.m_r | c64.m_keyColor.m_g | c64.m_keyColor.m_b, 0);

    EXPECT_EQ(TPaintContext16().m_opacity, 65535);
    EXPECT_EQ(TPaintContext16().m_color.m_v, 0xFFFF);
    EXPECT_EQ(TPaintContext16().m_keyColor.m_v, 0);
    EXPECT_EQ(TPaintContext8().m_opacity, 255);
    EXPECT_EQ(TPaintContext8().m_color.m_v, 255);
    // The 1-bit context keeps an opacity range of 0 to 255, although its colour is a single bit.
    EXPECT_EQ(TPaintContext1().m_opacity, 255);
    EXPECT_EQ(TPaintContext1().m_color.m_v, 1);
    EXPECT_EQ(TPaintContext1().m_keyColor.m_v, 0);
}

TEST(PaintContext, OpConstructorKeepsEveryOtherDefault)
{
    // Each width gets a different op, and the checks below compare the other fields with the
    // values a default-constructed context has.
    const TPaintContext1 c1(PAINT_OR);
    const TPaintContext8 c8(PAINT_NORMAL);
    const TPaintContext16 c16(PAINT_MAX);
    const TPaintContext32 c32(PAINT_ERASE);
    const TPaintContext64 c64(PAINT_PROTECT_NORMAL);
    EXPECT_EQ(PAINT_OR, c1.m_op);
    EXPECT_EQ(PAINT_NORMAL, c8.m_op);
    EXPECT_EQ(PAINT_MAX, c16.m_op);
    EXPECT_EQ(PAINT_ERASE, c32.m_op);
    EXPECT_EQ(PAINT_PROTECT_NORMAL, c64.m_op);
    EXPECT_EQ(1, c1.m_color.m_v);
    EXPECT_EQ(255, c8.m_color.m_v);
    EXPECT_EQ(0xFFFF, c16.m_color.m_v);
    EXPECT_EQ(0xFF000000u, c32.m_color.m_v);
    EXPECT_EQ(0, c64.m_color.m_b | c64.m_color.m_g | c64.m_color.m_r);
    EXPECT_EQ(0xFFFF, c64.m_color.m_a);
    EXPECT_EQ(-1, c32.m_thread);
    EXPECT_EQ(255, c32.m_opacity);
    EXPECT_EQ(255, c1.m_opacity);
    EXPECT_EQ(65535, c64.m_opacity);
    EXPECT_FALSE(c8.m_gamma);
    EXPECT_EQ(nullptr, c16.m_texture);
    EXPECT_EQ(0, c32.m_dirty.x | c32.m_dirty.y | c32.m_dirty.w | c32.m_dirty.h);
}

// Test painters: write each source value, tagged by the context's op, into the destination.
void TagCopy32To32(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    // Adding the op makes the result depend on the context, which proves that it reached the
    // painter.
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = src[i].m_v + static_cast<uint32_t>(ctx.m_op);
}

// A bit has no address of its own, so this painter takes the row start and a bit index for the
// source, and a row with a position for the destination too.
void BitsTo8(const TPaintContext8&, TPixel8* dstRow, int32_t dstX, const uint8_t* srcRow, int32_t srcBitX, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t bit = srcBitX + i;
        // Bits are numbered from the lowest of each byte: bit 9 is bit 1 of byte 1.
        dstRow[dstX + i].m_v = ((srcRow[bit >> 3] >> (bit & 7)) & 1) != 0 ? 255 : 0;
    }
}

// Here the source pointer already stands at the first pixel, while the destination stays a row
// start with a bit index.
void ValuesToBits(const TPaintContext1&, uint8_t* dstRow, int32_t dstBitX, const TPixel8* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t bit = dstBitX + i;
        // Bits are set but not cleared, so the destination must start at zero for the result to be
        // exact.
        if (src[i].m_v >= 128)
            dstRow[bit >> 3] |= static_cast<uint8_t>(1 << (bit & 7));
    }
}

TEST(PaintContext, CallSpanFuncAddressesEachPair)
{
    TPaintContext32 ctx;
    ctx.m_op = 5;
    const TPixel32 src[] = {{10}, {20}, {30}, {40}};
    TPixel32 dst[] = {{0}, {0}, {0}, {0}};
    // Source position 1 and destination position 2 differ, so mixing them up would show: dst[2] =
    // 20 + 5 and dst[3] = 30 + 5.
    CallSpanFunc32To32(ctx, TagCopy32To32, src, 1, dst, 2, 2);
    EXPECT_EQ(dst[0].m_v, 0u);
    EXPECT_EQ(dst[1].m_v, 0u);
    EXPECT_EQ(dst[2].m_v, 25u);
    EXPECT_EQ(dst[3].m_v, 35u);

    // 1-bit source: bits 9..11 of the row into pixels 1..3.
    const uint8_t bits[] = {0x00, 0x0A};
    TPixel8 values[] = {{7}, {7}, {7}, {7}, {7}};
    // 0x0A has bits 1 and 3 set, so row bits 9, 10 and 11 read 1, 0, 1.
    CallSpanFunc1To8(TPaintContext8(), BitsTo8, bits, 9, values, 1, 3);
    EXPECT_EQ(values[0].m_v, 7);
    EXPECT_EQ(values[1].m_v, 255);
    EXPECT_EQ(values[2].m_v, 0);
    EXPECT_EQ(values[3].m_v, 255);
    EXPECT_EQ(values[4].m_v, 7);

    // 1-bit destination: source pixels 1..3 onto bits 7..9.
    const TPixel8 grey[] = {{255}, {200}, {0}, {128}};
    uint8_t mask[] = {0, 0};
    // The span crosses a byte boundary: 200 sets bit 7 of the first byte, 0 leaves bit 8 clear,
    // and 128, the lowest value that counts as set, gives bit 9.
    CallSpanFunc8To1(TPaintContext1(), ValuesToBits, grey, 1, mask, 7, 3);
    EXPECT_EQ(mask[0], 0x80);
    EXPECT_EQ(mask[1], 0x02);
}

TEST(PaintContext, CallSpanFuncIgnoresNullRowsAndPainters)
{
    const TPaintContext32 ctx;
    const TPixel32 src[] = {{10}, {20}};
    TPixel32 dst[] = {{1}, {2}};
    // Each call leaves out one thing: the source, the destination, then the painter. Had the
    // painter run on dst, the 1 and 2 would be overwritten.
    CallSpanFunc32To32(ctx, TagCopy32To32, nullptr, 0, dst, 0, 2);
    CallSpanFunc32To32(ctx, TagCopy32To32, src, 0, nullptr, 0, 2);
    CallSpanFunc32To32(ctx, nullptr, src, 0, dst, 0, 2);
    EXPECT_EQ(dst[0].m_v, 1u);
    EXPECT_EQ(dst[1].m_v, 2u);

    TPixel8 values[] = {{7}};
    CallSpanFunc1To8(TPaintContext8(), BitsTo8, nullptr, 0, values, 0, 1);
    EXPECT_EQ(values[0].m_v, 7);
    uint8_t mask[] = {0};
    CallSpanFunc8To1(TPaintContext1(), ValuesToBits, nullptr, 0, mask, 0, 1);
    EXPECT_EQ(mask[0], 0);

    // The one-shot forms ignore null rows too.
    PaintSpan32To32(ctx, src, 0, nullptr, 0, 2);
    PaintSpan32To32(ctx, nullptr, 0, dst, 0, 2);
    // With no row to inspect, returning normally is the whole check.
    FillSpan32(ctx, nullptr, 0, 2);
    FillSpan1(TPaintContext1(), nullptr, 0, 2);
    EXPECT_EQ(dst[0].m_v, 1u);
    EXPECT_EQ(dst[1].m_v, 2u);
}

} // namespace
} // namespace vask
