#pragma once
// FNV-1a over raw bytes: the pins that hold pixels and dab records to the
// exact values recorded once.
#include <cstddef>
#include <cstdint>

namespace vask {

constexpr uint64_t kByteHashStart = 14695981039346656037ull;

inline uint64_t AddToHash(uint64_t hash, const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

template <class T>
uint64_t AddToHash(uint64_t hash, const T& value)
{
    return AddToHash(hash, &value, sizeof value);
}

} // namespace vask
