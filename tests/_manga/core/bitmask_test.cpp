/*
 * Checks bit copies and fills on rows in which pixel 0 is the lowest bit of byte 0. Short cases
 * with results worked out by hand pin down the lookup table and the behaviour at byte edges. Two
 * sweeps then run CopyBitRow and FillBitRow over many starts, lengths and ops and compare whole
 * rows with ModelOp, applied one bit at a time. The expected row is built before the call, because
 * the operation changes its destination in place.
 */
#include "_manga/core/bitmask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vask {
namespace {

using Row = std::vector<uint8_t>;

// Bit-by-bit model of the operations, independent of the byte walk.
bool ModelOp(bool d, bool s, int op)
{
    // The sweeps pass six op values, 0 to 5, to these five labels, so at least one reaches the
    // default: an unknown op must leave the destination as it was.
    switch (op) {
    case kBitOpCopy: return s;
    case kBitOpAnd: return d && s;
    case kBitOpOr: return d || s;
    case kBitOpClear: return d && !s;
    case kBitOpXor: return d != s;
    default: return d;
    }
}

// The same seed gives the same bytes, so a failing case can be repeated. Bits 16 to 23 of the
// generator are taken because its low bits repeat after short periods.
Row Pattern(size_t bytes, uint32_t seed)
{
    Row r(bytes);
    for (uint8_t& b : r) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return r;
}

TEST(BitMaskTable, MasksAndCounts)
{
    const TBitMaskTable& t = GetBitMaskTable();
    const int single[] = {1, 2, 4, 8, 16, 32, 64, 128};
    const int low[] = {0, 1, 3, 7, 15, 31, 63, 127, 255};
    const int high[] = {255, 254, 252, 248, 240, 224, 192, 128};
    const int lowFrom1[] = {1, 3, 7, 15, 31, 63, 127, 255};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(t[i], single[i]) << i;
        EXPECT_EQ(t[16 + i], high[i]) << i;
        EXPECT_EQ(t[24 + i], lowFrom1[i]) << i;
    }
    // Index 16 belongs to two runs: it is low[8] here and high[0] above, and both are 255.
    for (int n = 0; n <= 8; ++n)
        EXPECT_EQ(t[8 + n], low[n]) << n;
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(t[32 + v], __builtin_popcount(v)) << v;
    for (int v = 0; v < 16; ++v)
        EXPECT_EQ(t[288 + v], __builtin_popcount(v)) << v;
    EXPECT_EQ(t[32 + 255], 8);
    // 11 is 0b1011, so three bits are set.
    EXPECT_EQ(t[288 + 11], 3);
    EXPECT_EQ(t[304], 0);
    EXPECT_EQ(t[305], 1);
    EXPECT_EQ(t[306], 1);
    EXPECT_EQ(t[307], 2);
}

TEST(BitRow, FirstPixelIsTheLowestBit)
{
    const uint8_t row[] = {0x01, 0x02};
    EXPECT_TRUE(GetBit(row, 0));
    EXPECT_FALSE(GetBit(row, 7));
    EXPECT_FALSE(GetBit(row, 8));
    EXPECT_TRUE(GetBit(row, 9));

    uint8_t out[2] = {0xFF, 0x00};
    SetBit(out, 3, false);
    SetBit(out, 15, true);
    // 0xFF without bit 3 is 0xF7; pixel 15 is bit 7 of the second byte, 0x80.
    EXPECT_EQ(out[0], 0xF7);
    EXPECT_EQ(out[1], 0x80);
}

TEST(BitRow, ReverseBits)
{
    uint8_t b = 0x01;
    ReverseBits(b);
    EXPECT_EQ(b, 0x80);
    b = 0xB0;
    ReverseBits(b);
    EXPECT_EQ(b, 0x0D);
    for (int v = 0; v < 256; ++v) {
        uint8_t r = static_cast<uint8_t>(v);
        ReverseBits(r);
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ((r >> i) & 1, (v >> (7 - i)) & 1) << v;
    }
}

TEST(CopyBits8, LimitsTheRunToTheSourceByte)
{
    uint8_t d[2] = {0, 0};
    // Only bits 6 and 7 are left in the source byte, so a run of 5 shrinks to 2 and fills bits 0
    // and 1.
    CopyBits8(0xFF, 6, 5, d, 0, kBitOpCopy);
    EXPECT_EQ(d[0], 0x03);
    EXPECT_EQ(d[1], 0x00);

    // A zero or negative count must write nothing.
    CopyBits8(0xFF, 0, 0, d, 0, kBitOpCopy);
    CopyBits8(0xFF, 0, -3, d, 0, kBitOpCopy);
    EXPECT_EQ(d[0], 0x03);
}

TEST(CopyBits8, SpillsIntoTheNextDestinationByte)
{
    uint8_t d[3] = {0x00, 0xFF, 0xAA};
    CopyBits8(0b10110101, 0, 8, d, 5, kBitOpCopy);
    EXPECT_EQ(d[0], 0b10100000);          // source bits 0..2 at 5..7
    EXPECT_EQ(d[1], 0b11110000 | 0b10110);  // source bits 3..7 at 0..4, bits 5..7 kept
    EXPECT_EQ(d[2], 0xAA);
}

TEST(FillBitRow, SetsExactlyTheRun)
{
    uint8_t row[4] = {0, 0, 0, 0};
    // The run covers bits 3 to 22: five bits of the first byte, the whole second byte and seven
    // bits of the third.
    FillBitRow(row, 3, 20, 1, kBitOpCopy);
    EXPECT_EQ(row[0], 0xF8);
    EXPECT_EQ(row[1], 0xFF);
    EXPECT_EQ(row[2], 0x7F);
    EXPECT_EQ(row[3], 0x00);
}

TEST(FillBits8, StopsAtTheEndOfTheByte)
{
    uint8_t b[2] = {0xFF, 0xFF};
    FillBits8(b, 6, 5, 0, kBitOpCopy);
    EXPECT_EQ(b[0], 0x3F);
    EXPECT_EQ(b[1], 0xFF);
    FillBits8(b, 0, 0, 0, kBitOpCopy);
    EXPECT_EQ(b[0], 0x3F);
}

// Every op over a spread of starts and lengths, against the bit model; the
// bits around the run must keep their values.
TEST(CopyBitRow, MatchesBitModel)
{
    const Row source = Pattern(8, 7);
    for (int op = 0; op <= 5; ++op)
        for (int srcStart = 0; srcStart < 16; ++srcStart)
            for (int dstStart = 0; dstStart < 16; ++dstStart)
                for (int count = 0; count <= 40; ++count) {
                    // The seed changes with the count, so lengths are tried on different
                    // backgrounds. The furthest bit touched is 15 + 40 - 1 = 54, inside the 64
                    // bits of the row.
                    Row dst = Pattern(8, 99 + count);
                    Row expected = dst;
                    for (int i = 0; i < count; ++i)
                        SetBit(expected.data(), dstStart + i,
                               ModelOp(GetBit(dst.data(), dstStart + i), GetBit(source.data(), srcStart + i), op));
                    CopyBitRow(source.data(), srcStart, count, dst.data(), dstStart, op);
                    ASSERT_EQ(dst, expected)
                        << "op " << op << " src " << srcStart << " dst " << dstStart << " count " << count;
                }
}

TEST(FillBitRow, MatchesBitModel)
{
    for (int op = 0; op <= 5; ++op)
        for (int value = 0; value <= 1; ++value)
            for (int start = 0; start < 16; ++start)
                for (int count = 0; count <= 40; ++count) {
                    Row row = Pattern(8, 3 + count);
                    Row expected = row;
                    for (int i = 0; i < count; ++i)
                        SetBit(expected.data(), start + i, ModelOp(GetBit(row.data(), start + i), value != 0, op));
                    FillBitRow(row.data(), start, count, value, op);
                    ASSERT_EQ(row, expected)
                        << "op " << op << " value " << value << " start " << start << " count " << count;
                }
}

TEST(CopyBitRow, ClearAndXorSemantics)
{
    const uint8_t src[2] = {0b11110000, 0b00001111};
    uint8_t d[2] = {0b10101010, 0b10101010};
    CopyBitRow(src, 0, 16, d, 0, kBitOpClear);
    EXPECT_EQ(d[0], 0b00001010);
    EXPECT_EQ(d[1], 0b10100000);

    // A row combined with itself by xor clears just the run. Bits 5 to 16 go to zero: 0xDE keeps
    // its low five bits as 0x1E, and 0xBF loses only bit 0.
    uint8_t self[3] = {0xDE, 0xAD, 0xBF};
    CopyBitRow(self, 5, 12, self, 5, kBitOpXor);
    EXPECT_EQ(self[0], 0x1E);
    EXPECT_EQ(self[1], 0x00);
    EXPECT_EQ(self[2], 0xBE);
}

// The source is read only where the run lies: no byte past its end.
TEST(CopyBitRow, ReadsNoSourceBytePastTheRun)
{
    // The heap block is exactly two bytes long, so a memory checker can notice a read of a third
    // one. Starting at bit 3 makes the 16 bits span three destination bytes, which tempts a byte
    // walk to fetch one source byte too many.
    const std::unique_ptr<uint8_t[]> two(new uint8_t[2]{0xFF, 0xFF});
    uint8_t d[4] = {0, 0, 0, 0};
    CopyBitRow(two.get(), 0, 16, d, 3, kBitOpCopy);
    EXPECT_EQ(d[0], 0xF8);
    EXPECT_EQ(d[1], 0xFF);
    EXPECT_EQ(d[2], 0x07);
    // The start lies just past the source, which is allowed because the run is empty.
    CopyBitRow(two.get(), 16, 0, d, 0, kBitOpCopy);
    EXPECT_EQ(d[0], 0xF8);
}

} // namespace
} // namespace vask
