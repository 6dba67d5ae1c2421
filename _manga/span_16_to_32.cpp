// Span painters from 16-bit sources into 32-bit destinations and their
// lookup. The source value s is the coverage of the context colour C
// (channels CB, CG, CR, alpha Ca) at the 8-bit opacity o; hi(s) = s >> 8.
// Pixels with s = 0 are left unless a painter says otherwise.
#include "blend.h"
#include "gamma.h"
#include "paint_context.h"
#include "pixel_math.h"
#include "span_32_modes.h"
#include "span_painter_common.h"

#include <utility>

namespace vask {

namespace {

constexpr uint32_t kColour = 0x00FFFFFFu;

inline uint32_t Channel(uint32_t v, int shift) { return (v >> shift) & 0xFF; }
inline uint32_t WithAlpha(uint32_t v, uint32_t a) { return (v & kColour) | (a << 24); }

// Channel mixes in stored values or, with kGamma, in linear light. In linear
// light a channel whose mixed value equals its own linear value keeps its
// stored byte: the table round trip would otherwise darken it.
template <bool kGamma>
struct TChannelMix8 {
    const uint8_t* m_forward = GetGammaTable().GetForward8();
    const uint8_t* m_inverse = GetGammaTable().GetInverse8();

    uint32_t In(uint32_t v) const { return kGamma ? m_forward[v] : v; }
    uint32_t Out(uint32_t stored, uint32_t mixed) const
    {
        if (!kGamma)
            return mixed;
        return mixed == m_forward[stored] ? stored : m_inverse[mixed];
    }

    // Div255(d x (255 - w) + c x w) per colour channel; the alpha byte is 0.
    uint32_t Lerp(uint32_t d, uint32_t c, uint32_t w) const
    {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t dc = Channel(d, shift);
            out |= Out(dc, Div255(In(dc) * (255 - w) + In(Channel(c, shift)) * w)) << shift;
        }
        return out;
    }

    // Source-over of c at raw weight A onto d at weight wd over the total T;
    // channels equal to c keep their value. The alpha byte is 0.
    uint32_t Over(uint32_t d, uint32_t c, uint32_t A, uint32_t wd, uint32_t T) const
    {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t dc = Channel(d, shift);
            const uint32_t cc = Channel(c, shift);
            out |= (dc == cc ? dc : Out(dc, (wd * In(dc) + A * In(cc)) / T)) << shift;
        }
        return out;
    }
};

// Op 0 and every id without a painter: C with alpha hi(s), s = 0 included.
void PaintColourAlpha(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = WithAlpha(c, src[i].m_v >> 8);
}

// Op 4: the colour mixed in by hi(s) x o, alpha kept; transparent pixels are
// painted too and Ca is not used.
template <bool kGamma>
void ProtectNormal(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const TChannelMix8<kGamma> mix;
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        uint32_t g = s >> 8;
        if (o != 255) {
            g = Div255(g * o);
        } else if (s >= 0xFF00) {
            dst[i].m_v = (d & ~kColour) | (c & kColour);
            continue;
        }
        dst[i].m_v = (d & ~kColour) | mix.Lerp(d, c, g);
    }
}

void PaintProtectNormal(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    if (ctx.m_gamma)
        ProtectNormal<true>(ctx, dst, src, count);
    else
        ProtectNormal<false>(ctx, dst, src, count);
}

// Op 28: source-over of the colour at coverage hi(s) x o.
template <bool kGamma>
void Normal(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const TChannelMix8<kGamma> mix;
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        if (dA == 0) {
            dst[i].m_v = WithAlpha(c, o == 255 ? s >> 8 : (o * s) >> 16);
            continue;
        }
        if (s == 65535 && o == 255) {
            dst[i].m_v = WithAlpha(c, 255);
            continue;
        }
        const uint32_t A = (s >> 8) * o;
        const uint32_t e = Div255(A);
        if (dA == 255) {
            dst[i].m_v = (d & ~kColour) | mix.Lerp(d, c, e);
            continue;
        }
        const uint32_t T = A + dA * 255 - e * dA;
        if (T != 0)
            dst[i].m_v = (Div255(T) << 24) | mix.Over(d, c, A, (255 - e) * dA, T);
    }
}

void PaintNormal(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    if (ctx.m_gamma)
        Normal<true>(ctx, dst, src, count);
    else
        Normal<false>(ctx, dst, src, count);
}

// The colour of the generic mode painters: C with alpha Ca x o / 255.
inline uint32_t ModeColour(const TPaintContext32& ctx)
{
    const uint32_t c = ctx.m_color.m_v;
    return WithAlpha(c, uint32_t(Div255Trunc(int32_t(c >> 24) * ctx.m_opacity)));
}

// Ops 5 .. 27: the mode's keep-alpha kernel at opacity hi(s).
template <int kMode>
void PaintProtectMode(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const uint32_t c = ModeColour(ctx);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        uint32_t d = dst[i].m_v;
        kSpanModeKeep32[kMode](d, c, s >> 8);
        dst[i].m_v = d;
    }
}

// Ops 29 .. 51: onto transparent pixels the colour, its alpha scaled by s
// below full coverage; else the mode's keep-alpha kernel onto opaque pixels
// and its normal-alpha kernel onto translucent ones, at opacity hi(s).
template <int kMode>
void PaintNormalMode(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const uint32_t c = ModeColour(ctx);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        if (dA == 0)
            d = s == 65535 ? c : WithAlpha(c, Div65535(s * (c >> 24)));
        else if (dA == 255)
            kSpanModeKeep32[kMode](d, c, s >> 8);
        else
            kSpanModeNormal32[kMode](d, c, s >> 8);
        dst[i].m_v = d;
    }
}

// Ops 52 and 54: erase by hi(s) x o, subtracting it from the alpha (52) or
// scaling the alpha down by it (54). A full erase clears all four bytes.
template <bool kScale>
void PaintErase(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t b = src[i].m_v >> 8;
        if (b == 0)
            continue;
        if (o != 255) {
            b = Div255(b * o);
        } else if (b == 255) {
            dst[i].m_v = 0;
            continue;
        }
        const uint32_t dA = dst[i].m_v >> 24;
        if (kScale)
            dst[i].m_v = WithAlpha(dst[i].m_v, dA - Div255(b * dA));
        else
            dst[i].m_v = b < dA ? WithAlpha(dst[i].m_v, dA - b) : 0;
    }
}

// Ops 53 and 55: erase by (255 - hi(s)) x o, outside the coverage; s = 0
// erases fully at full opacity.
template <bool kScale>
void PaintEraseOutside(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t h = src[i].m_v >> 8;
        if (h == 255)
            continue;
        uint32_t r = 255 - h;
        if (o != 255) {
            r = Div255(r * o);
        } else if (h == 0) {
            dst[i].m_v = 0;
            continue;
        }
        const uint32_t dA = dst[i].m_v >> 24;
        if (kScale)
            dst[i].m_v = WithAlpha(dst[i].m_v, dA - Div255(r * dA));
        else
            dst[i].m_v = dA > r ? WithAlpha(dst[i].m_v, dA - r) : 0;
    }
}

// The mixing modes 1 .. 23 (add .. inverse) of both op groups, K + 1 being the mode.
template <int... K>
void SetModePainters(CPainterTable<TSpanFunc16To32>& table, std::integer_sequence<int, K...>)
{
    ((table.Set(PAINT_PROTECT_NORMAL + K + 1, PaintProtectMode<K + 1>)), ...);
    ((table.Set(PAINT_NORMAL + K + 1, PaintNormalMode<K + 1>)), ...);
}

CPainterTable<TSpanFunc16To32> Build16To32Table()
{
    CPainterTable<TSpanFunc16To32> table(PaintColourAlpha);
    SetModePainters(table, std::make_integer_sequence<int, kSpanModeCount - 1>());
    table.Set(PAINT_PROTECT_NORMAL, PaintProtectNormal);
    table.Set(PAINT_NORMAL, PaintNormal);
    table.Set(PAINT_ERASE, PaintErase<false>);
    table.Set(PAINT_ERASE_OUTSIDE, PaintEraseOutside<false>);
    table.Set(PAINT_ERASE_SCALE, PaintErase<true>);
    table.Set(PAINT_ERASE_OUTSIDE_SCALE, PaintEraseOutside<true>);
    return table;
}

} // namespace

TSpanFunc16To32 GetSpanFunc16To32(const TPaintContext32& ctx)
{
    static const CPainterTable<TSpanFunc16To32> table = Build16To32Table();
    return table.Get(ctx.m_op);
}

} // namespace vask
