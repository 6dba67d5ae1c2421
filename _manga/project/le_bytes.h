// Unsigned 32-bit little-endian integers in byte buffers, as the project
// file stores every integer.
#pragma once

#include <cstdint>

namespace vask {

inline uint32_t LoadUInt32LE(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline void StoreUInt32LE(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace vask
