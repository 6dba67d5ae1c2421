// Rounding helpers of the pixel arithmetic. Every painter and blend kernel
// rounds through these; no other rounding may stand in for them.
#pragma once

#include <cstdint>

namespace vask {

// floor(x / 255) for every product of two 8-bit values.
inline constexpr uint32_t Div255(uint32_t x)
{
    return (x + 1 + ((x + 1) >> 8)) >> 8;
}

// floor(x / 65535) for every product of two 16-bit values (unsigned 32-bit arithmetic).
inline constexpr uint32_t Div65535(uint32_t x)
{
    return (x + 1 + ((x + 1) >> 16)) >> 16;
}

// x / 255 truncated toward zero, also for negative x.
inline constexpr int32_t Div255Trunc(int32_t x)
{
    return x / 255;
}

// The cheap opacity scaling of the 1-bit-source painters.
inline constexpr uint32_t Scale256(uint32_t v, uint32_t o)
{
    return (v * (o + 1)) >> 8;
}

inline constexpr uint32_t MulDiv255(uint32_t a, uint32_t b)
{
    return Div255(a * b);
}

inline constexpr uint32_t MulDiv65535(uint32_t a, uint32_t b)
{
    return Div65535(a * b);
}

} // namespace vask
