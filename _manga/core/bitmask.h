// 1-bit rows: pixel x lies in byte x / 8 at bit x % 8, bit 0 being the least
// significant, so the first pixel of a byte is its lowest bit. Bitmaps of
// other programs and of the image file formats use the opposite order;
// ReverseBits converts a byte between the two.
#pragma once

#include <cstdint>

namespace vask {

// The shared table of bit masks and bit counts (read-only).
struct TBitMaskTable {
    int32_t m_entry[308];

    int32_t operator[](int i) const { return m_entry[i]; }
};

// Where each part of the table starts.
enum : int {
    kBitMaskSingle = 0,     // 8 entries: 1 << i
    kBitMaskLow = 8,        // 9 entries: the n lowest bits, n = 0..8
    kBitMaskHigh = 16,      // 8 entries: bits i..7
    kBitMaskLowFrom1 = 24,  // 8 entries: the n lowest bits, n = 1..8
    kBitCount8 = 32,        // 256 entries: set bits of each byte value
    kBitCount4 = 288,       // 16 entries: set bits of 0..15
    kBitCount2 = 304,       // 4 entries: set bits of 0..3
};

// How source bits combine with destination bits; other values change nothing.
enum TBitOp : int {
    kBitOpCopy = 0,   // s
    kBitOpAnd = 1,    // d & s
    kBitOpOr = 2,     // d | s
    kBitOpClear = 3,  // d & ~s
    kBitOpXor = 4,    // d ^ s
};

const TBitMaskTable& GetBitMaskTable();

bool GetBit(const uint8_t* row, int x);
void SetBit(uint8_t* row, int x, bool value);
void ReverseBits(uint8_t& byte);

// Combines n bits of the source byte from sourceBit (at most 8 and at most
// the bits left in the byte) into destination from destinationBit; the run
// may continue into the next destination byte. Nothing for n <= 0.
void CopyBits8(uint8_t source, int sourceBit, int n, uint8_t* destination, int destinationBit, int op);

// Combines count bits of the source row from bit sourceStart into the
// destination row from bit destinationStart. Bits outside the run are kept.
void CopyBitRow(const uint8_t* source, int sourceStart, int count, uint8_t* destination, int destinationStart,
                int op);

// Combines n bits of the value (0 or 1) into the byte from bit, the run
// ending within the byte. Nothing for n <= 0.
void FillBits8(uint8_t* byte, int bit, int n, int value, int op);

// Combines count bits of the value (0 or 1) into the row from bit start.
void FillBitRow(uint8_t* row, int start, int count, int value, int op);

} // namespace vask
