// Span painters from 32-bit sources into the single-channel destinations
// (8-bit and 16-bit masks of ink density, 1-bit masks) and their lookups.
// The 32 and 64-bit destinations live in span_32_to_32.cpp and
// span_32_to_64.cpp, the 32-bit fills in span_32_fill.cpp.
//
// Darkness is 255 - the pixel's luminance: ink where the source is dark.
#include "_manga/pixel/span_painter_common.h"

#include <cstdlib>

namespace vask {

namespace {

inline uint32_t Darkness(uint32_t s) { return 255 - GetLuminance(TPixel32{s}); }
inline uint32_t ChannelSum(uint32_t s) { return Channel32(s, 0) + Channel32(s, 1) + Channel32(s, 2); }

// ---- 32 -> 16: darkness times alpha for every op ----

void PaintInk16(const TPaintContext16&, TPixel16* dst, const TPixel32* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        dst[i].m_v = static_cast<uint16_t>(Div255((s >> 24) * Darkness(s)) * 257);
    }
}

// ---- 32 -> 8 ----

// Default: darkness times alpha; transparent pixels give 0.
void PaintInk8(const TPaintContext8&, TPixel8* dst, const TPixel32* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        dst[i].m_v = static_cast<uint8_t>(Div255((s >> 24) * Darkness(s)));
    }
}

inline uint32_t InkWeight(uint32_t sA, uint32_t o) { return o == 255 ? sA : Div255(sA * o); }

// Ops 4 and 28: the darkness mixed in by alpha x opacity.
void PaintInkNormal8(const TPaintContext8& ctx, TPixel8* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if ((s >> 24) == 0)
            continue;
        const uint32_t w = InkWeight(s >> 24, o);
        dst[i].m_v = static_cast<uint8_t>(Div255(Darkness(s) * w + (255 - w) * dst[i].m_v));
    }
}

// Op 7: the darkness subtracted by alpha x opacity.
void PaintInkSub8(const TPaintContext8& ctx, TPixel8* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if ((s >> 24) == 0)
            continue;
        const uint32_t cut = Div255(Darkness(s) * InkWeight(s >> 24, o));
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = static_cast<uint8_t>(d > cut ? d - cut : 0);
    }
}

// Whether s differs from the reference colour by more than the tolerance t
// (t above 1): alpha apart by more than t, or both composited onto opaque
// white with a summed channel difference above 3 t.
bool IsColourMismatch(uint32_t s, uint32_t ref, int32_t t)
{
    if (std::abs(int32_t(s >> 24) - int32_t(ref >> 24)) > t)
        return true;
    uint32_t onWhiteS = 0xFFFFFFFFu;
    uint32_t onWhiteRef = 0xFFFFFFFFu;
    kernel::NormalProtect32(onWhiteS, s, 255);
    kernel::NormalProtect32(onWhiteRef, ref, 255);
    int32_t sum = 0;
    for (int k = 0; k < 3; ++k)
        sum += std::abs(int32_t(Channel32(onWhiteS, k)) - int32_t(Channel32(onWhiteRef, k)));
    return sum > 3 * t;
}

// Op 65: 0 where the source matches the reference colour, else 255.
void PaintColorMatchMask(const TPaintContext8& ctx, TPixel8* dst, const TPixel32* src, int32_t count)
{
    const uint32_t ref = ctx.m_refColor.m_v;
    const int32_t t = ctx.m_tolerance;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if ((s >> 24) == 0)
            continue;
        const bool mismatch = s != ref && (t <= 1 || IsColourMismatch(s, ref, t));
        dst[i].m_v = mismatch ? 255 : 0;
    }
}

// Op 67: the source alpha.
void PaintAlphaToMask(const TPaintContext8&, TPixel8* dst, const TPixel32* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t sA = src[i].m_v >> 24;
        if (sA != 0)
            dst[i].m_v = static_cast<uint8_t>(sA);
    }
}

// ---- 32 -> 1 (bit dstBitX + i of the row) ----

inline void SetBit(uint8_t* row, int32_t x) { row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (1u << (x & 7))); }
inline void ClearBit(uint8_t* row, int32_t x) { row[x >> 3] = static_cast<uint8_t>(row[x >> 3] & ~(1u << (x & 7))); }

// Default: where the source is at least half opaque, ink (set) when dark and
// clear when light.
void PaintThresholdInk1(const TPaintContext1&, uint8_t* row, int32_t bitX, const TPixel32* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if ((s >> 24) < 128)
            continue;
        if (ChannelSum(s) >= 384)
            ClearBit(row, bitX + i);
        else
            SetBit(row, bitX + i);
    }
}

// Op 7: dark, at least half opaque pixels clear their bit.
void PaintThresholdErase1(const TPaintContext1&, uint8_t* row, int32_t bitX, const TPixel32* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if ((s >> 24) >= 128 && ChannelSum(s) < 384)
            ClearBit(row, bitX + i);
    }
}

} // namespace

TSpanFunc32To1 GetSpanFunc32To1(const TPaintContext1& ctx)
{
    return ctx.m_op == PAINT_PROTECT_SUB ? &PaintThresholdErase1 : &PaintThresholdInk1;
}

TSpanFunc32To8 GetSpanFunc32To8(const TPaintContext8& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_NORMAL:
    case PAINT_NORMAL:
        return &PaintInkNormal8;
    case PAINT_PROTECT_SUB:
        return &PaintInkSub8;
    case PAINT_COLOR_MATCH_MASK:
        return &PaintColorMatchMask;
    case PAINT_ALPHA_TO_MASK:
        return &PaintAlphaToMask;
    default:
        return &PaintInk8;
    }
}

TSpanFunc32To16 GetSpanFunc32To16(const TPaintContext16&)
{
    return &PaintInk16;
}

} // namespace vask
