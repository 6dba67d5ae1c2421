#include "_manga/core/bitmask.h"

namespace vask {

namespace {

constexpr int CountBits(int v)
{
    int n = 0;
    for (; v; v >>= 1)
        n += v & 1;
    return n;
}

constexpr TBitMaskTable MakeBitMaskTable()
{
    TBitMaskTable t{};
    for (int i = 0; i < 8; ++i) {
        t.m_entry[kBitMaskSingle + i] = 1 << i;
        t.m_entry[kBitMaskHigh + i] = (0xFF << i) & 0xFF;
        t.m_entry[kBitMaskLowFrom1 + i] = (1 << (i + 1)) - 1;
    }
    // Written after the high masks: entry 16 is both the 8-bit low mask and
    // the first high mask, 255 either way.
    for (int n = 0; n <= 8; ++n)
        t.m_entry[kBitMaskLow + n] = (1 << n) - 1;
    for (int v = 0; v < 256; ++v)
        t.m_entry[kBitCount8 + v] = CountBits(v);
    for (int v = 0; v < 16; ++v)
        t.m_entry[kBitCount4 + v] = CountBits(v);
    for (int v = 0; v < 4; ++v)
        t.m_entry[kBitCount2 + v] = CountBits(v);
    return t;
}

constexpr TBitMaskTable kBitMaskTable = MakeBitMaskTable();

// d with the op applied to the bits of mask only.
uint8_t ApplyBitOp(uint8_t d, uint8_t s, uint8_t mask, int op)
{
    uint8_t r;
    switch (op) {
    case kBitOpCopy:
        r = s;
        break;
    case kBitOpAnd:
        r = d & s;
        break;
    case kBitOpOr:
        r = d | s;
        break;
    case kBitOpClear:
        r = d & ~s;
        break;
    case kBitOpXor:
        r = d ^ s;
        break;
    default:
        return d;
    }
    return static_cast<uint8_t>((d & ~mask) | (r & mask));
}

int Min(int a, int b)
{
    return a < b ? a : b;
}

} // namespace

const TBitMaskTable& GetBitMaskTable()
{
    return kBitMaskTable;
}

bool GetBit(const uint8_t* row, int x)
{
    return (row[x >> 3] >> (x & 7)) & 1;
}

void SetBit(uint8_t* row, int x, bool value)
{
    const uint8_t mask = static_cast<uint8_t>(1 << (x & 7));
    if (value)
        row[x >> 3] |= mask;
    else
        row[x >> 3] &= static_cast<uint8_t>(~mask);
}

void ReverseBits(uint8_t& byte)
{
    uint32_t b = byte;
    b = (b & 0xF0) >> 4 | (b & 0x0F) << 4;
    b = (b & 0xCC) >> 2 | (b & 0x33) << 2;
    b = (b & 0xAA) >> 1 | (b & 0x55) << 1;
    byte = static_cast<uint8_t>(b);
}

void CopyBits8(uint8_t source, int sourceBit, int n, uint8_t* destination, int destinationBit, int op)
{
    n = Min(n, Min(8, 8 - sourceBit));
    if (n <= 0)
        return;
    const uint32_t low = static_cast<uint32_t>(kBitMaskTable[kBitMaskLow + n]);
    const uint32_t bits = ((static_cast<uint32_t>(source) >> sourceBit) & low) << destinationBit;
    const uint32_t mask = low << destinationBit;
    destination[0] = ApplyBitOp(destination[0], static_cast<uint8_t>(bits), static_cast<uint8_t>(mask), op);
    if (destinationBit + n > 8)
        destination[1] = ApplyBitOp(destination[1], static_cast<uint8_t>(bits >> 8),
                                    static_cast<uint8_t>(mask >> 8), op);
}

void CopyBitRow(const uint8_t* source, int sourceStart, int count, uint8_t* destination, int destinationStart,
                int op)
{
    if (count <= 0)
        return;
    const uint8_t* s = source + sourceStart / 8;
    uint8_t* d = destination + destinationStart / 8;
    const int sourceBit = sourceStart % 8;
    int destinationBit = destinationStart % 8;
    const int head = 8 - sourceBit;
    if (count < head) {
        CopyBits8(*s, sourceBit, count, d, destinationBit, op);
        return;
    }
    CopyBits8(*s++, sourceBit, head, d, destinationBit, op);
    destinationBit += head;
    if (destinationBit > 7) {
        destinationBit -= 8;
        ++d;
    }
    count -= head;
    for (int i = count / 8; i > 0; --i)
        CopyBits8(*s++, 0, 8, d++, destinationBit, op);
    // The last source byte is read only when part of it is in the run.
    if (count % 8)
        CopyBits8(*s, 0, count % 8, d, destinationBit, op);
}

void FillBits8(uint8_t* byte, int bit, int n, int value, int op)
{
    n = Min(n, 8 - bit);
    if (n <= 0)
        return;
    const uint8_t mask = static_cast<uint8_t>(kBitMaskTable[kBitMaskLow + n] << bit);
    *byte = ApplyBitOp(*byte, value ? 0xFF : 0x00, mask, op);
}

void FillBitRow(uint8_t* row, int start, int count, int value, int op)
{
    if (count <= 0)
        return;
    uint8_t* p = row + start / 8;
    const int bit = start % 8;
    const int head = Min(count, 8 - bit);
    FillBits8(p++, bit, head, value, op);
    count -= head;
    for (int i = count / 8; i > 0; --i)
        FillBits8(p++, 0, 8, value, op);
    FillBits8(p, 0, count % 8, value, op);
}

} // namespace vask
