// Growable in-memory byte stream with a bit-level cursor. Writers append values,
// blocks and padding; the same stream is rewound and read back in the same order.
// Bits are stored least significant first (stream bit k is bit k % 8 of byte k / 8);
// multi-byte values are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vask {

// The reallocation behind every stream's growth, replaceable so that a
// stream that cannot grow can be provoked; its blocks must be releasable
// with free. Null restores realloc.
typedef void* (*TStreamReallocator)(void* block, size_t size);
void SetStreamReallocator(TStreamReallocator reallocator);

class CMemStream {
public:
    explicit CMemStream(int step);
    ~CMemStream();
    CMemStream(const CMemStream&) = delete;
    CMemStream& operator=(const CMemStream&) = delete;

    void Free();
    bool Reserve(int n);
    void Rewind();
    bool SeekBytes(int delta);
    bool SeekBits(int delta);

    bool WriteByte(int value);
    bool WriteInt16(int value);
    bool WriteInt32(int value);
    bool WriteBytes(const void* source, int n);
    bool WriteBits(const void* source, int count);
    bool WriteBitsValue(uint32_t value, int count);
    bool PadBits(bool fill);
    bool Align2(bool fill);
    bool Align4(bool fill);

    // Reads beyond the capacity give 0 / false and leave the cursor in place.
    // ReadInt16 gives the unsigned 16-bit value.
    int ReadByte();
    int ReadInt16();
    int ReadInt32();
    bool ReadBytes(void* destination, int n);
    bool ReadBits(void* destination, int count);
    int ReadBitsValue(int count); // count 1..32
    int ReadSignedBits(int count); // count 1..32, two's complement
    bool SkipAlign(int n);

    // Owners read these directly: the byte position is the number of bytes
    // written when writing byte-wise from the start.
    int m_initialStep;
    int m_step;
    int m_capacity = 0;
    bool m_failed = false;
    int m_bytePos = 0;
    int m_bitPos = 0;
    uint8_t* m_data = nullptr;

private:
    bool WriteValue(uint32_t value, int byteCount);
    int ReadValue(int byteCount);
    bool Align(int n, bool fill);
    bool HasBits(int64_t count) const;
    void Advance(int count);
};

} // namespace vask
