// Small accessors of 32- and 64-bit colour pixels that the colour filters
// share, overloaded by depth so that one kernel template serves both: the
// alpha, the pixel as one integer (0xAARRGGBB, or 16-bit channels B, G, R, A
// from the low end) and a grey of the same alpha.
#pragma once

#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

inline uint32_t AlphaOf(TPixel32 p)
{
    return p.m_v >> 24;
}

inline uint32_t AlphaOf(TPixel64 p)
{
    return p.m_a;
}

inline uint32_t RawOf(TPixel32 p)
{
    return p.m_v;
}

inline uint64_t RawOf(TPixel64 p)
{
    return uint64_t(p.m_b) | uint64_t(p.m_g) << 16 | uint64_t(p.m_r) << 32 | uint64_t(p.m_a) << 48;
}

inline void StoreRaw(TPixel32& p, uint32_t v)
{
    p.m_v = v;
}

inline void StoreRaw(TPixel64& p, uint64_t v)
{
    p = TPixel64{static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16), static_cast<uint16_t>(v >> 32),
                 static_cast<uint16_t>(v >> 48)};
}

// R = G = B = grey; the alpha stays.
inline TPixel32 WithGrey(TPixel32 p, uint32_t grey)
{
    return TPixel32{(p.m_v & 0xFF000000u) | grey << 16 | grey << 8 | grey};
}

inline TPixel64 WithGrey(TPixel64 p, uint32_t grey)
{
    const auto v = static_cast<uint16_t>(grey);
    return TPixel64{v, v, v, p.m_a};
}

} // namespace vask
