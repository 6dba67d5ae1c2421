// Span painters from 16-bit sources into 64-bit destinations and their
// lookup. The source value s is the coverage of the 64-bit context colour C
// (alpha Ca) at the 16-bit opacity o. Pixels with s = 0 are left unless a
// painter says otherwise.
#include "blend.h"
#include "gamma.h"
#include "paint_context.h"
#include "pixel_math.h"
#include "span_32_modes.h"
#include "span_painter_common.h"

#include <utility>

namespace vask {

namespace {

constexpr uint64_t kAlpha64 = 0xFFFF000000000000ull;

// Colour channels in stored values or, with kGamma, in linear light. In
// linear light a channel whose mixed value equals its own linear value keeps
// its stored value: the table round trip would otherwise darken it.
template <bool kGamma>
struct TChannelMix16 {
    const uint32_t* m_forward = GetGammaTable().GetForward16();
    const int32_t* m_inverse = GetGammaTable().GetInverse16();

    uint32_t In(uint32_t v) const { return kGamma ? m_forward[v] : v; }
    uint32_t Out(uint32_t stored, uint32_t mixed) const
    {
        if (!kGamma)
            return mixed;
        return mixed == m_forward[stored] ? stored : static_cast<uint32_t>(m_inverse[mixed]);
    }

    // The colour channels of v mapped in; alpha kept.
    uint64_t MapIn(uint64_t v) const
    {
        uint64_t out = v & kAlpha64;
        for (int k = 0; k < 3; ++k)
            out |= uint64_t(In(Channel64(v, k))) << (16 * k);
        return out;
    }

    // kernel(d, c, w) on d's colour channels in linear light; c is already
    // mapped in. The alpha is the kernel's.
    uint64_t Kernel(TBlendFunc64 kernel, uint64_t d, uint64_t c, uint32_t w) const
    {
        if (!kGamma) {
            kernel(d, c, w);
            return d;
        }
        uint64_t mixed = MapIn(d);
        kernel(mixed, c, w);
        uint64_t out = mixed & kAlpha64;
        for (int k = 0; k < 3; ++k)
            out |= uint64_t(Out(Channel64(d, k), Channel64(mixed, k))) << (16 * k);
        return out;
    }

    // Div65535(e x c + (65535 - e) x d) per colour channel; the alpha is 0.
    uint64_t Lerp(uint64_t d, uint64_t c, uint32_t e) const
    {
        uint64_t out = 0;
        for (int k = 0; k < 3; ++k) {
            const uint32_t dc = Channel64(d, k);
            out |= uint64_t(Out(dc, Div65535(e * In(Channel64(c, k)) + (65535 - e) * In(dc)))) << (16 * k);
        }
        return out;
    }

    // Source-over of c at weight e onto d at weight wd over the new alpha ao;
    // channels equal to c keep their value. The alpha is 0.
    uint64_t Over(uint64_t d, uint64_t c, uint32_t e, uint32_t wd, uint32_t ao) const
    {
        uint64_t out = 0;
        for (int k = 0; k < 3; ++k) {
            const uint32_t dc = Channel64(d, k);
            const uint32_t cc = Channel64(c, k);
            const uint64_t sum = uint64_t(wd) * In(dc) + uint64_t(e) * In(cc);
            out |= uint64_t(dc == cc ? dc : Out(dc, static_cast<uint32_t>(sum / ao))) << (16 * k);
        }
        return out;
    }
};

// Op 0 and every id without a painter: C with alpha s, s = 0 included.
void PaintColourAlpha(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const uint64_t c = LoadPixel64(ctx.m_color);
    for (int32_t i = 0; i < count; ++i)
        StorePixel64(dst[i], WithAlpha64(c, src[i].m_v));
}

// Op 4: the normal keep-alpha kernel at coverage s x o.
template <bool kGamma>
void ProtectNormal(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const TChannelMix16<kGamma> mix;
    const uint64_t c = mix.MapIn(LoadPixel64(ctx.m_color));
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s != 0)
            StorePixel64(dst[i], mix.Kernel(BlendNormalProtect64, LoadPixel64(dst[i]), c, Div65535(o * s)));
    }
}

void PaintProtectNormal(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    if (ctx.m_gamma)
        ProtectNormal<true>(ctx, dst, src, count);
    else
        ProtectNormal<false>(ctx, dst, src, count);
}

// Op 28: source-over of the colour at coverage s x o.
template <bool kGamma>
void Normal(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const TChannelMix16<kGamma> mix;
    const uint64_t c = LoadPixel64(ctx.m_color);
    const uint32_t cA = Alpha64(c);
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint64_t d = LoadPixel64(dst[i]);
        const uint32_t w = s == 65535 ? o : Div65535(o * s);
        if (d == 0) {
            StorePixel64(dst[i], WithAlpha64(c, w));
            continue;
        }
        if (s == 65535 && o == 65535) {
            StorePixel64(dst[i], c);
            continue;
        }
        const uint32_t e = Div65535(cA * w);
        const uint32_t dA = Alpha64(d);
        if (dA == 65535) {
            StorePixel64(dst[i], (d & kAlpha64) | mix.Lerp(d, c, e));
            continue;
        }
        // At most 65535 x 65535 + 65534, so Div65535 stays within 32 bits.
        const uint64_t T = uint64_t(cA) * w + uint64_t(dA) * 65535 - uint64_t(e) * dA;
        const uint32_t ao = Div65535(static_cast<uint32_t>(T));
        if (ao != 0) {
            const uint32_t wd = Div65535(dA * (65535 - e));
            StorePixel64(dst[i], uint64_t(ao) << 48 | mix.Over(d, c, e, wd, ao));
        }
    }
}

void PaintNormal(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    if (ctx.m_gamma)
        Normal<true>(ctx, dst, src, count);
    else
        Normal<false>(ctx, dst, src, count);
}

// The colour of the generic mode painters: C with alpha Div65535(o x Ca).
inline uint64_t ModeColour(const TPaintContext64& ctx)
{
    const uint64_t c = LoadPixel64(ctx.m_color);
    return WithAlpha64(c, Div65535(ctx.m_opacity * Alpha64(c)));
}

// Ops 5 .. 27: the mode's keep-alpha kernel at opacity s.
template <int kMode, bool kGamma>
void ProtectMode(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const TChannelMix16<kGamma> mix;
    const uint64_t c = mix.MapIn(ModeColour(ctx));
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s != 0)
            StorePixel64(dst[i], mix.Kernel(kSpanModeKeep64[kMode], LoadPixel64(dst[i]), c, s));
    }
}

template <int kMode>
void PaintProtectMode(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    if (ctx.m_gamma)
        ProtectMode<kMode, true>(ctx, dst, src, count);
    else
        ProtectMode<kMode, false>(ctx, dst, src, count);
}

// Ops 29 .. 51: onto transparent pixels the colour, its alpha scaled by s
// below full coverage; else the mode's keep-alpha kernel onto opaque pixels
// and its normal-alpha kernel onto translucent ones, at opacity s.
template <int kMode, bool kGamma>
void NormalMode(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const TChannelMix16<kGamma> mix;
    const uint64_t c = ModeColour(ctx);
    const uint64_t cIn = mix.MapIn(c);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint64_t d = LoadPixel64(dst[i]);
        const uint32_t dA = Alpha64(d);
        if (dA == 0)
            StorePixel64(dst[i], s == 65535 ? c : WithAlpha64(c, Div65535(s * Alpha64(c))));
        else if (dA == 65535)
            StorePixel64(dst[i], mix.Kernel(kSpanModeKeep64[kMode], d, cIn, s));
        else
            StorePixel64(dst[i], mix.Kernel(kSpanModeNormal64[kMode], d, cIn, s));
    }
}

template <int kMode>
void PaintNormalMode(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    if (ctx.m_gamma)
        NormalMode<kMode, true>(ctx, dst, src, count);
    else
        NormalMode<kMode, false>(ctx, dst, src, count);
}

// Op 52: the alpha lowered by s; the opacity is not used.
void PaintErase(const TPaintContext64&, TPixel64* dst, const TPixel16* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t dA = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(dA > s ? dA - s : 0);
    }
}

// Op 54: the alpha scaled down by s x o; a full erase clears all four channels.
void PaintEraseScale(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t r = o != 65535 ? Div65535(o * s) : s;
        if (r == 65535) {
            StorePixel64(dst[i], 0);
            continue;
        }
        const uint32_t dA = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(dA - Div65535(r * dA));
    }
}

// The mixing modes 1 .. 23 (add .. inverse) of both op groups, K + 1 being the mode.
template <int... K>
void SetModePainters(CPainterTable<TSpanFunc16To64>& table, std::integer_sequence<int, K...>)
{
    ((table.Set(PAINT_PROTECT_NORMAL + K + 1, PaintProtectMode<K + 1>)), ...);
    ((table.Set(PAINT_NORMAL + K + 1, PaintNormalMode<K + 1>)), ...);
}

CPainterTable<TSpanFunc16To64> Build16To64Table()
{
    CPainterTable<TSpanFunc16To64> table(PaintColourAlpha);
    SetModePainters(table, std::make_integer_sequence<int, kSpanModeCount - 1>());
    table.Set(PAINT_PROTECT_NORMAL, PaintProtectNormal);
    table.Set(PAINT_NORMAL, PaintNormal);
    table.Set(PAINT_ERASE, PaintErase);
    table.Set(PAINT_ERASE_SCALE, PaintEraseScale);
    return table;
}

} // namespace

TSpanFunc16To64 GetSpanFunc16To64(const TPaintContext64& ctx)
{
    static const CPainterTable<TSpanFunc16To64> table = Build16To64Table();
    return table.Get(ctx.m_op);
}

} // namespace vask
