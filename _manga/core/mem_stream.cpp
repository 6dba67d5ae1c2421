/*
 * Keeps a growable byte buffer with one cursor, a byte position plus a bit offset of 0..7, shared
 * by reading and writing. Writers call Reserve before they store, and it enlarges the block in
 * whole steps. Readers are checked against the capacity, not against how much was written, so the
 * caller has to know the length of its data. To read back what was written, the cursor must first
 * be moved back, for instance with Rewind. Multi-byte values are stored lowest byte first on any
 * machine.
 */
#include "_manga/core/mem_stream.h"

#include "_manga/core/bitmask.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vask {

namespace {

// Relaxed ordering is enough for the pointer itself: no other data is published through it.
std::atomic<TStreamReallocator> g_streamReallocator{nullptr};

void* GrowBlock(void* block, size_t size)
{
    // Free releases the block with std::free, so a replacement reallocator must return memory that
    // std::free accepts.
    const TStreamReallocator reallocator = g_streamReallocator.load(std::memory_order_relaxed);
    return reallocator != nullptr ? reallocator(block, size) : std::realloc(block, size);
}

void StoreLittleEndian(uint32_t value, uint8_t* bytes, int byteCount)
{
    // The shift limits byteCount to 4, the width of value.
    for (int i = 0; i < byteCount; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t LoadLittleEndian(const uint8_t* bytes, int byteCount)
{
    uint32_t value = 0;
    for (int i = 0; i < byteCount; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

} // namespace

void SetStreamReallocator(TStreamReallocator reallocator)
{
    g_streamReallocator.store(reallocator, std::memory_order_relaxed);
}

// The step is at least 1 because Reserve divides by it. No block is allocated until the first
// reservation.
CMemStream::CMemStream(int step)
    : m_initialStep(std::max(step, 1))
    , m_step(m_initialStep)
{
}

CMemStream::~CMemStream()
{
    Free();
}

void CMemStream::Free()
{
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_bytePos = 0;
    m_bitPos = 0;
    m_step = m_initialStep;
}

bool CMemStream::Reserve(int n)
{
    // A failed growth is remembered, so later reservations are refused even if they would fit.
    if (m_failed)
        return false;
    // Away from a byte boundary, n bytes of data touch n + 1 bytes of the buffer.
    const int64_t wanted = static_cast<int64_t>(n) + (m_bitPos != 0 ? 1 : 0);
    const int64_t needed = m_bytePos + wanted;
    if (needed <= m_capacity)
        return true;
    int64_t increment = m_step;
    // With step 16, capacity 16, cursor 10 and n = 40, the increment is 16 * 3 = 48 and the new
    // capacity 64 covers the 50 bytes needed.
    if (wanted >= m_step)
        increment = static_cast<int64_t>(m_step) * (wanted / m_step + 1);
    // SkipAlign can leave the cursor beyond the block. With step 16, capacity 0, cursor 100 and n
    // = 1, one step is too little, so 16 * 7 = 112 is added.
    if (m_capacity + increment < needed) // the cursor was moved past the end
        increment = static_cast<int64_t>(m_step) * ((needed - m_capacity) / m_step + 1);
    const int64_t capacity = m_capacity + increment;
    // Positions are ints, so a capacity above INT_MAX counts as a failure. The result goes to a
    // separate pointer because a failed realloc leaves the old block valid, and m_data must still
    // own it.
    void* grown = capacity <= INT_MAX ? GrowBlock(m_data, static_cast<size_t>(capacity)) : nullptr;
    if (!grown) {
        m_failed = true;
        return false;
    }
    m_data = static_cast<uint8_t*>(grown);
    m_capacity = static_cast<int>(capacity);
    return true;
}

void CMemStream::Rewind()
{
    m_bytePos = 0;
    m_bitPos = 0;
}

bool CMemStream::SeekBytes(int delta)
{
    if (delta >= 0) {
        // Moving forward may enlarge the block, and realloc does not clear the bytes it adds.
        // Moving backward never allocates and stops at the start.
        if (!Reserve(delta))
            return false;
        m_bytePos += delta;
        return true;
    }
    m_bytePos += delta;
    if (m_bytePos < 0)
        Rewind();
    return true;
}

bool CMemStream::SeekBits(int delta)
{
    // Negated in 64 bits because INT_MIN has no positive int counterpart.
    const int64_t distance = delta < 0 ? -static_cast<int64_t>(delta) : delta;
    const int bytes = static_cast<int>(distance / 8);
    const int bits = static_cast<int>(distance % 8);
    if (delta >= 0) {
        if (!Reserve(bytes + 2))
            return false;
        m_bytePos += bytes;
        // From bit 6, a delta of 13 is 1 byte and 5 bits; 11 bits carry over to bit 3 of the byte
        // after.
        m_bitPos += bits;
        if (m_bitPos >= 8) {
            m_bitPos -= 8;
            ++m_bytePos;
        }
        return true;
    }
    m_bitPos -= bits;
    // Borrows from the byte position: from byte 2, bit 1, a delta of -3 gives -2, which becomes
    // byte 1, bit 6.
    if (m_bitPos < 0) {
        m_bitPos += 8;
        --m_bytePos;
    }
    m_bytePos -= bytes;
    if (m_bytePos < 0)
        Rewind();
    return true;
}

// Moves the cursor over bits already checked to lie within the capacity.
void CMemStream::Advance(int count)
{
    const int64_t bits = static_cast<int64_t>(m_bitPos) + count;
    m_bytePos += static_cast<int>(bits / 8);
    m_bitPos = static_cast<int>(bits % 8);
}

bool CMemStream::WriteBits(const void* source, int count)
{
    // The 2 covers partly used bytes at both ends: 10 bits starting at bit 7 touch 3 bytes, and 10
    // / 8 + 2 is 3. A count of zero reports false, whereas WriteBytes accepts an empty write.
    if (count <= 0 || !Reserve(count / 8 + 2))
        return false;
    CopyBitRow(static_cast<const uint8_t*>(source), 0, count, m_data + m_bytePos, m_bitPos, kBitOpCopy);
    Advance(count);
    return true;
}

bool CMemStream::WriteBitsValue(uint32_t value, int count)
{
    uint8_t bytes[4];
    StoreLittleEndian(value, bytes, 4);
    // The local array holds 32 bits, so a larger count writes just those.
    return WriteBits(bytes, std::min(count, 32));
}

bool CMemStream::WriteValue(uint32_t value, int byteCount)
{
    uint8_t bytes[4];
    StoreLittleEndian(value, bytes, byteCount);
    return WriteBytes(bytes, byteCount);
}

bool CMemStream::WriteByte(int value)
{
    return WriteValue(static_cast<uint32_t>(value), 1);
}

bool CMemStream::WriteInt16(int value)
{
    return WriteValue(static_cast<uint32_t>(value), 2);
}

bool CMemStream::WriteInt32(int value)
{
    return WriteValue(static_cast<uint32_t>(value), 4);
}

bool CMemStream::WriteBytes(const void* source, int n)
{
    if (n <= 0)
        return true;
    // Whole bytes can be copied directly only on a byte boundary; otherwise they go through the
    // bit path, where n * 8 must fit in an int.
    if (m_bitPos != 0)
        return n <= INT_MAX / 8 && WriteBits(source, n * 8);
    if (!Reserve(n))
        return false;
    std::memcpy(m_data + m_bytePos, source, static_cast<size_t>(n));
    m_bytePos += n;
    return true;
}

bool CMemStream::PadBits(bool fill)
{
    if (m_bitPos == 0)
        return true;
    return WriteBitsValue(fill ? 0xFFu : 0u, 8 - m_bitPos);
}

bool CMemStream::Align(int n, bool fill)
{
    // The partial byte is completed first, so that the loop can judge alignment from m_bytePos
    // alone. From byte 5 with n = 4, three bytes are then added. n must not be 0.
    if (!PadBits(fill))
        return false;
    while (m_bytePos % n != 0) {
        if (!WriteByte(fill ? 0xFF : 0x00))
            return false;
    }
    return true;
}

bool CMemStream::Align2(bool fill)
{
    return Align(2, fill);
}

bool CMemStream::Align4(bool fill)
{
    return Align(4, fill);
}

bool CMemStream::HasBits(int64_t count) const
{
    // Counted in 64 bits, since eight times a large byte position exceeds an int.
    return m_data && 8 * static_cast<int64_t>(m_bytePos) + m_bitPos + count <= 8 * static_cast<int64_t>(m_capacity);
}

bool CMemStream::ReadBits(void* destination, int count)
{
    if (count <= 0 || !HasBits(count))
        return false;
    CopyBitRow(m_data + m_bytePos, m_bitPos, count, static_cast<uint8_t*>(destination), 0, kBitOpCopy);
    Advance(count);
    return true;
}

bool CMemStream::ReadBytes(void* destination, int n)
{
    // Unlike WriteBytes, an empty request reports false.
    if (n <= 0 || n > INT_MAX / 8)
        return false;
    if (m_bitPos != 0)
        return ReadBits(destination, n * 8);
    if (!HasBits(8 * static_cast<int64_t>(n)))
        return false;
    std::memcpy(destination, m_data + m_bytePos, static_cast<size_t>(n));
    m_bytePos += n;
    return true;
}

int CMemStream::ReadValue(int byteCount)
{
    uint8_t bytes[4];
    // A failed read returns 0, the same as a stored 0. One- and two-byte values are not
    // sign-extended: the bytes FF FF read as 65535.
    if (!ReadBytes(bytes, byteCount))
        return 0;
    return static_cast<int>(LoadLittleEndian(bytes, byteCount));
}

int CMemStream::ReadByte()
{
    return ReadValue(1);
}

int CMemStream::ReadInt16()
{
    return ReadValue(2);
}

int CMemStream::ReadInt32()
{
    return ReadValue(4);
}

int CMemStream::ReadBitsValue(int count)
{
    // Cleared because all four bytes are combined below, however few bits were read.
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (count > 32 || !ReadBits(bytes, count))
        return 0;
    return static_cast<int>(LoadLittleEndian(bytes, 4));
}

int CMemStream::ReadSignedBits(int count)
{
    uint32_t value = static_cast<uint32_t>(ReadBitsValue(count));
    // Copies the top bit read into the higher bits: with count 4, 1101 is 13 and becomes -3. A
    // count of 32 is excluded because it is already full width and shifting by 32 is undefined.
    if (count > 0 && count < 32 && (value >> (count - 1)) & 1)
        value |= ~((1u << count) - 1);
    return static_cast<int>(value);
}

bool CMemStream::SkipAlign(int n)
{
    if (n <= 0)
        return true;
    // The rest of a started byte is skipped: byte 5, bit 3 with n = 4 goes to 6 and then 8. Only
    // the cursor moves; nothing is reserved or written, unlike Align.
    if (m_bitPos != 0) {
        m_bitPos = 0;
        ++m_bytePos;
    }
    const int remainder = m_bytePos % n;
    if (remainder != 0)
        m_bytePos += n - remainder;
    return true;
}

} // namespace vask
