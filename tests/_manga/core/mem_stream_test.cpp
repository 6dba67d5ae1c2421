/*
 * Drives the byte and bit cursor of CMemStream and checks it through return values and the public
 * fields. Round trips write, call Rewind and read the same widths back in the same order, because
 * a reader has to name the width it wants. The cursor is m_bytePos plus m_bitPos, so 35 bits show
 * as byte 4, bit 3. The number given to the constructor is the step by which the buffer grows, and
 * a small one puts the end of the buffer within reach.
 */
#include "_manga/core/mem_stream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vask {
namespace {

TEST(CMemStream, GrowsByWholeStepsInOneReallocation)
{
    CMemStream stream(4096);
    EXPECT_EQ(0, stream.m_capacity);
    EXPECT_EQ(nullptr, stream.m_data);
    ASSERT_TRUE(stream.WriteInt32(7));
    EXPECT_EQ(4096, stream.m_capacity);
    const std::vector<uint8_t> block(10000, 0x5A);
    // Three steps are added, the number that 10,000 bytes fill when rounded up, although two would
    // already hold the 10,004 bytes in use.
    ASSERT_TRUE(stream.WriteBytes(block.data(), 10000));
    EXPECT_EQ(16384, stream.m_capacity); // 4,096 + 4,096 x 3
    EXPECT_EQ(10004, stream.m_bytePos);
    // 10,004 + 6,380 = 16,384 fills the buffer to its last byte, and a full buffer grows only when
    // the next byte arrives.
    ASSERT_TRUE(stream.WriteBytes(block.data(), 6380));
    EXPECT_EQ(16384, stream.m_capacity);
    ASSERT_TRUE(stream.WriteByte(1));
    EXPECT_EQ(20480, stream.m_capacity);
}

TEST(CMemStream, ValuesAreLittleEndianAndBitsLeastSignificantFirst)
{
    CMemStream stream(64);
    const uint8_t bits = 0x05; // 1, 0, 1
    ASSERT_TRUE(stream.WriteBits(&bits, 3));
    ASSERT_TRUE(stream.WriteInt32(0x11223344));
    EXPECT_EQ(4, stream.m_bytePos);
    EXPECT_EQ(3, stream.m_bitPos);
    // The cursor stands at bit 35. Zero padding fills the rest of byte 4 and bytes 5 to 7, which
    // is why the top bits of byte 4 can be compared below.
    ASSERT_TRUE(stream.Align4(false));
    EXPECT_EQ(8, stream.m_bytePos);
    EXPECT_EQ(0, stream.m_bitPos);
    // 0x11223344 shifted left by 3 bits, behind the bits 101.
    const uint64_t expected = (uint64_t{0x11223344} << 3) | 0x5;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<uint8_t>(expected >> (8 * i)), stream.m_data[i]) << "byte " << i;
    EXPECT_EQ(0, stream.m_data[5]);
    EXPECT_EQ(0, stream.m_data[7]);

    stream.Rewind();
    EXPECT_EQ(5, stream.ReadBitsValue(3));
    EXPECT_EQ(0x11223344, stream.ReadInt32());
}

TEST(CMemStream, ReadsBackWhatWasWrittenAtAnyBitPosition)
{
    CMemStream stream(16);
    const uint8_t block[5] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
    ASSERT_TRUE(stream.WriteByte(0x1FF)); // only the low byte is kept
    ASSERT_TRUE(stream.WriteInt16(0xBEEF));
    ASSERT_TRUE(stream.WriteBitsValue(0x2A, 7));
    ASSERT_TRUE(stream.WriteInt16(0x1234));
    ASSERT_TRUE(stream.WriteBytes(block, 5));
    ASSERT_TRUE(stream.WriteBitsValue(0xFFFFFFFFu, 32));
    ASSERT_TRUE(stream.WriteInt32(-2));
    // The widths so far add up to 151 bits, 18 bytes and 7 bits, so a single 1 bit is added here.
    // The reading half has to take that bit explicitly before the last byte.
    ASSERT_TRUE(stream.PadBits(true));
    ASSERT_TRUE(stream.WriteByte(0x80));
    const int written = stream.m_bytePos;

    stream.Rewind();
    EXPECT_EQ(0xFF, stream.ReadByte());
    EXPECT_EQ(0xBEEF, stream.ReadInt16());
    EXPECT_EQ(0x2A, stream.ReadBitsValue(7));
    EXPECT_EQ(0x1234, stream.ReadInt16());
    uint8_t read[5] = {};
    EXPECT_TRUE(stream.ReadBytes(read, 5));
    EXPECT_EQ(0, std::memcmp(block, read, 5));
    EXPECT_EQ(-1, stream.ReadBitsValue(32));
    EXPECT_EQ(-2, stream.ReadInt32());
    EXPECT_EQ(7, stream.m_bitPos);
    EXPECT_EQ(1, stream.ReadBitsValue(1)); // the padding bit
    EXPECT_EQ(0x80, stream.ReadByte());
    EXPECT_EQ(written, stream.m_bytePos);
}

TEST(CMemStream, ReadBitsKeepsOtherDestinationBits)
{
    CMemStream stream(16);
    ASSERT_TRUE(stream.WriteBitsValue(0x0, 4));
    stream.Rewind();
    // Prefilled with ones so that a bit cleared by mistake would show. Only the low four bits are
    // replaced, so a caller that wants the bare value must zero its destination first.
    uint8_t destination[2] = {0xFF, 0xFF};
    EXPECT_TRUE(stream.ReadBits(destination, 4));
    EXPECT_EQ(0xF0, destination[0]);
    EXPECT_EQ(0xFF, destination[1]);
}

TEST(CMemStream, ReadSignedBitsExtendsTheTopBit)
{
    struct Case { uint32_t bits; int count; int expected; };
    // 0x8 in 4 bits has its top bit set and reads as 8 - 16 = -8, while 0x7 stays 7. Width 32 is
    // the edge case, as there is no higher bit left to fill.
    const Case cases[] = {
        {0xF, 4, -1}, {0x7, 4, 7}, {0x8, 4, -8}, {0x1, 1, -1}, {0x80000000u, 32, INT_MIN}, {0x7FFF, 16, 32767},
    };
    for (const Case& c : cases) {
        CMemStream stream(8);
        ASSERT_TRUE(stream.WriteBitsValue(c.bits, c.count));
        stream.Rewind();
        EXPECT_EQ(c.expected, stream.ReadSignedBits(c.count)) << c.bits << " in " << c.count << " bits";
    }
}

TEST(CMemStream, ReadsBeyondTheCapacityFailWithoutMoving)
{
    // Nothing was written, so the capacity is 0 and there is no buffer to read. ReadByte answers
    // 0, which looks the same as a stored 0; the bool results tell them apart.
    CMemStream empty(8);
    EXPECT_EQ(0, empty.ReadByte());
    uint8_t byte = 0;
    EXPECT_FALSE(empty.ReadBits(&byte, 1));
    EXPECT_FALSE(empty.ReadBytes(&byte, 1));

    CMemStream stream(8);
    // Seeking forward grows the buffer by one step of 8, which leaves 3 bytes or 24 bits. Four
    // bytes and 25 bits therefore fail, while exactly 24 bits succeed at the end.
    ASSERT_TRUE(stream.SeekBytes(5));
    EXPECT_EQ(8, stream.m_capacity);
    EXPECT_EQ(0, stream.ReadInt32()); // 3 bytes left
    EXPECT_EQ(5, stream.m_bytePos);
    uint8_t block[4] = {};
    EXPECT_FALSE(stream.ReadBytes(block, 4));
    EXPECT_FALSE(stream.ReadBits(block, 25));
    EXPECT_EQ(5, stream.m_bytePos);
    EXPECT_EQ(0, stream.m_bitPos);
    // A count of 0 is refused although there is room, and so is a value wider than 32 bits.
    EXPECT_FALSE(stream.ReadBits(block, 0));
    EXPECT_FALSE(stream.ReadBytes(block, 0));
    EXPECT_EQ(0, stream.ReadBitsValue(33));

    // Reading up to the very end does not grow the stream.
    EXPECT_TRUE(stream.ReadBits(block, 24));
    EXPECT_EQ(8, stream.m_bytePos);
    EXPECT_EQ(8, stream.m_capacity);
}

TEST(CMemStream, CursorMoves)
{
    CMemStream stream(16);
    ASSERT_TRUE(stream.SeekBytes(10));
    // Seeks are relative to the cursor. Going below the start stops at 0 and still counts as
    // success.
    EXPECT_TRUE(stream.SeekBytes(-100));
    EXPECT_EQ(0, stream.m_bytePos);
    EXPECT_EQ(0, stream.m_bitPos);

    ASSERT_TRUE(stream.SeekBits(43));
    EXPECT_EQ(5, stream.m_bytePos);
    EXPECT_EQ(3, stream.m_bitPos);
    EXPECT_TRUE(stream.SeekBits(-6)); // borrows from the byte
    EXPECT_EQ(4, stream.m_bytePos);
    EXPECT_EQ(5, stream.m_bitPos);
    EXPECT_TRUE(stream.SeekBits(-1000));
    EXPECT_EQ(0, stream.m_bytePos);
    EXPECT_EQ(0, stream.m_bitPos);

    ASSERT_TRUE(stream.SeekBits(43));
    // Byte 5, bit 3 rounds up to byte 8. A cursor already on a multiple of 4 stays, and so does
    // one given an alignment of 0.
    EXPECT_TRUE(stream.SkipAlign(4));
    EXPECT_EQ(8, stream.m_bytePos);
    EXPECT_EQ(0, stream.m_bitPos);
    EXPECT_TRUE(stream.SkipAlign(4));
    EXPECT_EQ(8, stream.m_bytePos);
    EXPECT_TRUE(stream.SkipAlign(0));
    EXPECT_EQ(8, stream.m_bytePos);
}

TEST(CMemStream, AlignmentPadding)
{
    CMemStream stream(16);
    ASSERT_TRUE(stream.WriteBytes("abcde", 5));
    ASSERT_TRUE(stream.Align4(true));
    EXPECT_EQ(8, stream.m_bytePos);
    EXPECT_EQ(0xFF, stream.m_data[5]);
    EXPECT_EQ(0xFF, stream.m_data[6]);
    EXPECT_EQ(0xFF, stream.m_data[7]);

    ASSERT_TRUE(stream.WriteBitsValue(0x1, 1));
    // One bit sits in byte 8. Closing that byte leads to 9, which is odd, so byte 9 is padded as
    // well.
    ASSERT_TRUE(stream.Align2(false));
    EXPECT_EQ(10, stream.m_bytePos);
    EXPECT_EQ(0x01, stream.m_data[8]);
    EXPECT_EQ(0x00, stream.m_data[9]);
    EXPECT_TRUE(stream.Align4(true));
    EXPECT_EQ(12, stream.m_bytePos);

    EXPECT_TRUE(stream.PadBits(true)); // on a byte boundary: nothing
    EXPECT_EQ(12, stream.m_bytePos);
    // Empty writes differ: zero bytes succeed, zero bits are refused, and neither moves the
    // cursor.
    EXPECT_TRUE(stream.WriteBytes(nullptr, 0));
    EXPECT_FALSE(stream.WriteBits(nullptr, 0));
    EXPECT_EQ(12, stream.m_bytePos);
}

TEST(CMemStream, FailedGrowthIsStickyAndFreeResets)
{
    CMemStream stream(4096);
    ASSERT_TRUE(stream.WriteInt32(1));
    EXPECT_FALSE(stream.Reserve(INT_MAX)); // would exceed the int capacity
    EXPECT_TRUE(stream.m_failed);
    EXPECT_EQ(4096, stream.m_capacity);
    EXPECT_EQ(1, stream.m_data[0]); // what was written stays reachable
    EXPECT_FALSE(stream.WriteByte(2)); // even with room left, a failed stream takes nothing
    EXPECT_FALSE(stream.SeekBytes(1));
    EXPECT_EQ(4, stream.m_bytePos);

    // Free drops the buffer and the cursor but keeps the failure flag, so it does not make a
    // failed stream writable again.
    stream.Free();
    EXPECT_EQ(nullptr, stream.m_data);
    EXPECT_EQ(0, stream.m_capacity);
    EXPECT_EQ(0, stream.m_bytePos);
    EXPECT_TRUE(stream.m_failed);
    EXPECT_FALSE(stream.WriteByte(3));
}

} // namespace
} // namespace vask
