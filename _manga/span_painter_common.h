// Helpers shared by the span painters from 1-bit and 16-bit sources: the
// id-to-painter table of one (source, destination) pair and the 64-bit pixel
// value as the blend kernels take it.
#pragma once

#include "pixel.h"

#include <cstdint>

namespace vask {

constexpr int32_t kPaintOpCount = 71;

// Every paint operation id 0..70 holds a painter, the pair's default unless
// one of its own is set; ids outside 0..70 give the default as well.
template <class TFunc>
class CPainterTable {
public:
    explicit CPainterTable(TFunc fallback) : m_default(fallback)
    {
        for (TFunc& painter : m_painter)
            painter = fallback;
    }

    void Set(int32_t op, TFunc painter) { m_painter[op] = painter; }

    TFunc Get(int32_t op) const { return op >= 0 && op < kPaintOpCount ? m_painter[op] : m_default; }

private:
    TFunc m_default;
    TFunc m_painter[kPaintOpCount];
};

// A 64-bit pixel as one value: B in the low 16 bits, A in the top 16.
inline uint64_t LoadPixel64(const TPixel64& p)
{
    return uint64_t(p.m_b) | uint64_t(p.m_g) << 16 | uint64_t(p.m_r) << 32 | uint64_t(p.m_a) << 48;
}

inline void StorePixel64(TPixel64& p, uint64_t v)
{
    p.m_b = static_cast<uint16_t>(v);
    p.m_g = static_cast<uint16_t>(v >> 16);
    p.m_r = static_cast<uint16_t>(v >> 32);
    p.m_a = static_cast<uint16_t>(v >> 48);
}

inline uint32_t Channel64(uint64_t v, int k)
{
    return static_cast<uint32_t>(v >> (16 * k)) & 0xFFFF;
}

inline uint32_t Alpha64(uint64_t v)
{
    return static_cast<uint32_t>(v >> 48);
}

inline uint64_t WithAlpha64(uint64_t v, uint32_t a)
{
    return (v & 0x0000FFFFFFFFFFFFull) | uint64_t(a) << 48;
}

} // namespace vask
