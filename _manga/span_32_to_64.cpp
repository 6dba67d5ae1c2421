// Span painters from 32-bit sources into 64-bit destinations and their lookup.
//
// Source channels become 16-bit by x 257 unless a painter says otherwise; the
// 64-bit context carries a 16-bit opacity. Pixels with source alpha 0 are left
// alone.
#include "paint_context.h"

#include "blend.h"
#include "gamma.h"
#include "pixel_math.h"
#include "span_32_modes.h"
#include "span_coverage.h"

#include <cstring>
#include <utility>

namespace vask {

namespace {

constexpr uint32_t kMax16 = 65535;

inline uint32_t Channel(uint32_t v, int shift) { return (v >> shift) & 0xFF; }

// A 64-bit pixel as the kernels see it: B in the low 16 bits .. A in the high.
inline uint64_t Load(const TPixel64& p)
{
    uint64_t v;
    std::memcpy(&v, &p, sizeof(v));
    return v;
}

inline void Store(TPixel64& p, uint64_t v) { std::memcpy(static_cast<void*>(&p), &v, sizeof(v)); }

// Each 8-bit channel x 257, alpha included.
inline uint64_t Widen(uint32_t s)
{
    const uint64_t b = Channel(s, 0), g = Channel(s, 8), r = Channel(s, 16), a = s >> 24;
    return (b | g << 16 | r << 32 | a << 48) * 257;
}

// The colour of s widened by x 257 with the 16-bit alpha a.
inline uint64_t WidenColour(uint32_t s, uint32_t a)
{
    return (Widen(s) & 0x0000FFFFFFFFFFFFull) | uint64_t(a) << 48;
}

// ---- copy (op 0 and the default) ----

void PaintCopy(const TPaintContext64&, TPixel64* dst, const TPixel32* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t s = src[i].m_v;
        Store(dst[i], ((s & 0xFF) | (s & 0xFF00) << 8 | (s & 0xFF0000) << 16 | (s & 0xFF000000) << 24) << 8);
    }
}

void PaintNothing(const TPaintContext64&, TPixel64*, const TPixel32*, int32_t) {}

// ---- protect normal (op 4) ----

void PaintProtectNormal(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const uint32_t* fwd = ctx.m_gamma ? GetGammaTable().GetForward16() : nullptr;
    const int32_t* inv = GetGammaTable().GetInverse16();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        TPixel64 d = dst[i];
        if (sA == 0 || d.m_a == 0)
            continue;
        uint32_t sc[3] = {Channel(s, 0) * 257, Channel(s, 8) * 257, Channel(s, 16) * 257};
        uint32_t dc[3] = {d.m_b, d.m_g, d.m_r};
        if (sA == 255 && o == kMax16) {
            for (int c = 0; c < 3; ++c)
                dc[c] = sc[c];
        } else {
            const uint32_t w = Div65535(o * (sA * 257));
            for (int c = 0; c < 3; ++c) {
                if (fwd == nullptr) {
                    dc[c] = Div65535(sc[c] * w + dc[c] * (kMax16 - w));
                    continue;
                }
                // Linear light; a channel whose linear value the mix gives back keeps its stored value.
                const uint32_t linear = Div65535(w * fwd[sc[c]] + (kMax16 - w) * fwd[dc[c]]);
                if (linear != fwd[dc[c]])
                    dc[c] = static_cast<uint32_t>(inv[linear]);
            }
        }
        d.m_b = static_cast<uint16_t>(dc[0]);
        d.m_g = static_cast<uint16_t>(dc[1]);
        d.m_r = static_cast<uint16_t>(dc[2]);
        dst[i] = d;
    }
}

// ---- normal with texture and profile (op 28) ----

void PaintNormal(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const CSpanCoverage coverage(ctx);
    const bool modulate = coverage.HasTexture() || coverage.HasProfile();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        // Outside the profile the coverage is 0 and the pixel is still painted.
        const uint32_t c = modulate ? coverage.Modulate8(sA, i) : sA;
        uint64_t d = Load(dst[i]);
        if ((d >> 48) == 0) {
            const uint32_t a = c == 255 && o == kMax16 ? kMax16 : Div255(c * o);
            d = WidenColour(s, a);
        } else {
            BlendNormal64(d, WidenColour(s, c * 257), o);
        }
        Store(dst[i], d);
    }
}

// ---- the generic mode painters (ops 5..26 and 29..50) ----

template <TBlendFunc64 Kernel>
void PaintKeepAlphaMode(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if ((s >> 24) == 0)
            continue;
        uint64_t d = Load(dst[i]);
        Kernel(d, Widen(s), o);
        Store(dst[i], d);
    }
}

template <TBlendFunc64 KeepKernel, TBlendFunc64 NormalKernel>
void PaintNormalAlphaMode(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        const uint64_t s64 = Widen(s);
        uint64_t d = Load(dst[i]);
        const uint32_t dA = static_cast<uint32_t>(d >> 48);
        if (dA == 0)
            d = o == kMax16 ? s64 : WidenColour(s, Div65535(o * (sA * 257)));
        else if (dA == kMax16)
            KeepKernel(d, s64, o);
        else
            NormalKernel(d, s64, o);
        Store(dst[i], d);
    }
}

// ---- max (op 58) ----

// The alpha A = Div255(o x sA) of op 58 changed by the texture sample t.
uint32_t TexturedMaxAlpha(const TPaintContext64& ctx, uint32_t sA, uint32_t t, uint32_t A)
{
    const uint32_t o = ctx.m_opacity;
    const uint32_t S = static_cast<uint32_t>(ctx.m_textureStrength);
    switch (ctx.m_textureMode) {
    case 0:
        return Div255(o * Div255(sA * (255 - S) + S * Div255(sA * t)));
    case 1: {
        uint32_t h = 255 - t;
        if (S != 255)
            h = Div255(h * S);
        return h < sA ? Div255(o * (sA - h)) : 0;
    }
    case 2:
        return S == 255 ? Div255(o * Div255(sA * t)) : Div255(o * Div255(S * Div255(sA * t)));
    default:
        return A;
    }
}

void PaintMax(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const CSpanCoverage coverage(ctx);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        uint32_t A = Div255(o * sA);
        if (coverage.HasTexture())
            A = TexturedMaxAlpha(ctx, sA, coverage.TextureSample(i), A);
        if (dst[i].m_a < A) {
            TPixel64 d;
            d.m_b = static_cast<uint16_t>(Channel(s, 0) << 8);
            d.m_g = static_cast<uint16_t>(Channel(s, 8) << 8);
            d.m_r = static_cast<uint16_t>(Channel(s, 16) << 8);
            d.m_a = static_cast<uint16_t>(A);
            dst[i] = d;
        }
    }
}

// ---- the lookup ----

struct TPainters32To64 {
    TSpanFunc32To64 m_op[PAINT_THRESHOLD_ERASE + 1];
};

// Modes 1..22 (add .. hardmix); the inverse mode (23) has empty 64-bit kernels.
template <size_t... K>
constexpr void SetModePainters(TPainters32To64& t, std::index_sequence<K...>)
{
    ((t.m_op[PAINT_PROTECT_NORMAL + 1 + K] = &PaintKeepAlphaMode<kSpanModeKeep64[1 + K]>), ...);
    ((t.m_op[PAINT_NORMAL + 1 + K] = &PaintNormalAlphaMode<kSpanModeKeep64[1 + K], kSpanModeNormal64[1 + K]>), ...);
}

constexpr TPainters32To64 MakePainters32To64()
{
    TPainters32To64 t{};
    for (TSpanFunc32To64& f : t.m_op)
        f = &PaintCopy;
    t.m_op[PAINT_PROTECT_NORMAL] = &PaintProtectNormal;
    t.m_op[PAINT_NORMAL] = &PaintNormal;
    SetModePainters(t, std::make_index_sequence<kSpanModeCount - 2>());
    t.m_op[PAINT_PROTECT_INVERSE] = &PaintNothing;
    t.m_op[PAINT_INVERSE] = &PaintNothing;
    t.m_op[PAINT_MAX] = &PaintMax;
    return t;
}

constexpr TPainters32To64 kPainters32To64 = MakePainters32To64();

} // namespace

TSpanFunc32To64 GetSpanFunc32To64(const TPaintContext64& ctx)
{
    const uint32_t op = static_cast<uint32_t>(ctx.m_op);
    return op <= PAINT_THRESHOLD_ERASE ? kPainters32To64.m_op[op] : &PaintCopy;
}

} // namespace vask
