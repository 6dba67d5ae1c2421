// Span painters from 64-bit sources into 64-bit destinations and their lookup.
//
// Both rows hold four 16-bit channels B, G, R, A with straight alpha; the
// context opacity o is 16-bit. The gamma form mixes the colour channels in
// linear light through the 16-bit tables.
#include "_manga/pixel/span_painter_common.h"

#include <cstring>

namespace vask {

namespace {

typedef TPaintContext64 TCtx;

constexpr uint32_t kFull = 65535;

// The source pixel with its alpha scaled by o unless o is full.
inline TPixel64 AtOpacity(TPixel64 s, uint32_t o)
{
    if (o != kFull)
        s.m_a = static_cast<uint16_t>(Div65535(o * s.m_a));
    return s;
}

// ---- copy (op 0 and the default), OR (op 2), nothing (ops 27, 51) ----

void Copy(const TCtx&, TPixel64* dst, const TPixel64* src, int32_t count)
{
    if (count > 0)
        std::memmove(dst, src, static_cast<size_t>(count) * sizeof(TPixel64));
}

void Or(const TCtx&, TPixel64* dst, const TPixel64* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        StorePixel64(dst[i], LoadPixel64(dst[i]) | LoadPixel64(src[i]));
}

void Nothing(const TCtx&, TPixel64*, const TPixel64*, int32_t) {}

// ---- normal keeping alpha (op 4) ----

template <bool kGamma>
void NormalProtectLoop(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    const uint32_t o = ctx.m_opacity;
    // Without gamma the loop is the keep-alpha normal kernel but over
    // transparent pixels, which it leaves.
    const int32_t grouped = kGamma ? 0 : PaintBlendGroups64(0, true, o, dst, src, count, true);
    for (int32_t i = grouped; i < count; ++i) {
        const TPixel64 s = src[i];
        TPixel64 d = dst[i];
        const uint32_t sa = s.m_a;
        if (sa == 0 || d.m_a == 0)
            continue;
        if (sa == kFull && o == kFull)
            SetColour64(d, s);
        else
            LerpColour64<kGamma>(d, s, Div65535(o * sa), g);
        dst[i] = d;
    }
}

// ---- normal compositing (op 28) ----

template <bool kGamma>
void NormalLoop(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    const uint32_t o = ctx.m_opacity;
    // Without gamma the loop is the normal kernel's source-over.
    const int32_t grouped = kGamma ? 0 : PaintBlendGroups64(0, false, o, dst, src, count);
    for (int32_t i = grouped; i < count; ++i) {
        const TPixel64 s = src[i];
        const uint32_t Sa = s.m_a;
        if (Sa == 0)
            continue;
        TPixel64 d = dst[i];
        const uint32_t da = d.m_a;
        if (da == 0) {
            d = AtOpacity(s, o);
        } else if (Sa == kFull && o == kFull) {
            d = s;
        } else {
            const uint32_t e = o * Sa;
            const uint32_t sa = Div65535(e);
            if (da == kFull) {
                LerpColour64<kGamma>(d, s, sa, g);
            } else {
                const uint32_t v = Div65535(da * (kFull - sa) + e);
                if (v == 0)
                    continue;
                OverColour64<kGamma>(d, s, sa, Div65535(da * (kFull - sa)), v, g);
                d.m_a = static_cast<uint16_t>(v);
            }
        }
        dst[i] = d;
    }
}

// ---- the mode loops (ops 5..26 and 29..50) ----

template <int kMode>
struct TModes {
    template <bool kGamma>
    static void KeepLoop(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
    {
        const TGamma16 g = TGamma16::Get();
        const uint32_t o = ctx.m_opacity;
        const int32_t grouped = kGamma ? 0 : PaintBlendGroups64(kMode, true, o, dst, src, count);
        for (int32_t i = grouped; i < count; ++i) {
            if (src[i].m_a != 0)
                RunKernel64<kernel::kModeKeep64[kMode], kGamma>(dst[i], LoadPixel64(ToGamma64<kGamma>(src[i], g)), o, g);
        }
    }

    template <bool kGamma>
    static void OverLoop(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
    {
        const TGamma16 g = TGamma16::Get();
        const uint32_t o = ctx.m_opacity;
        // Without gamma the loop is the mode's source-over kernel: over an
        // opaque pixel it equals the keep-alpha one, over a transparent pixel
        // and for a transparent source it is what the loop does.
        const int32_t grouped = kGamma ? 0 : PaintBlendGroups64(kMode, false, o, dst, src, count);
        for (int32_t i = grouped; i < count; ++i) {
            const TPixel64 s = src[i];
            if (s.m_a == 0)
                continue;
            TPixel64& d = dst[i];
            if (d.m_a == 0)
                d = AtOpacity(s, o);
            else if (d.m_a == kFull)
                RunKernel64<kernel::kModeKeep64[kMode], kGamma>(d, LoadPixel64(ToGamma64<kGamma>(s, g)), o, g);
            else
                RunKernel64<kernel::kModeOver64[kMode], kGamma>(d, LoadPixel64(ToGamma64<kGamma>(s, g)), o, g);
        }
    }

    static constexpr TSpanFunc64To64 Keep = ByGamma<KeepLoop<false>, KeepLoop<true>>;
    static constexpr TSpanFunc64To64 Over = ByGamma<OverLoop<false>, OverLoop<true>>;
};

// ---- erasing (ops 52..55): the source alpha (or what it lacks, outside) at
// opacity o, subtracted from the alpha or scaling it; the colour stays ----

template <bool kOutside, bool kScale>
void Erase(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t Sa = kOutside ? kFull - src[i].m_a : src[i].m_a;
        if (Sa == 0)
            continue;
        if (o == kFull && Sa == kFull) {
            dst[i].m_a = 0;
            continue;
        }
        const uint32_t w = o == kFull ? Sa : Div65535(o * Sa);
        const uint32_t da = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(kScale ? da - Div65535(w * da) : (da > w ? da - w : 0));
    }
}

// ---- opacity-weighted replace (op 56) ----

void WeightedReplace(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
{
    const TGamma16 g{};
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const TPixel64 s = src[i];
        TPixel64 d = dst[i];
        const uint32_t da = d.m_a;
        if (da == 0) {
            dst[i] = AtOpacity(s, o);
            continue;
        }
        const uint32_t Sa = s.m_a;
        const uint32_t e = o * Sa;
        const uint32_t sa = Div65535(e);
        const uint32_t v = Div65535(da * (kFull - sa) + e);
        if (v == 0)
            continue;
        OverColour64<false>(d, s, sa, Div65535(da * (kFull - sa)), v, g);
        d.m_a = static_cast<uint16_t>(Div65535(e + da * (kFull - o)));
        dst[i] = d;
    }
}

} // namespace

TSpanFunc64To64 GetSpanFunc64To64(const TPaintContext64& ctx)
{
    static const CPainterTable<TSpanFunc64To64> table = [] {
        CPainterTable<TSpanFunc64To64> t(Copy);
        // Modes 1..22 (add .. hardmix); the inverse mode paints nothing.
        SetModePainters<TModes, kernel::kModeCount - 2>(t);
        t.Set(PAINT_OR, Or);
        t.Set(PAINT_PROTECT_NORMAL, ByGamma<NormalProtectLoop<false>, NormalProtectLoop<true>>);
        t.Set(PAINT_PROTECT_INVERSE, Nothing);
        t.Set(PAINT_INVERSE, Nothing);
        t.Set(PAINT_ERASE, Erase<false, false>);
        t.Set(PAINT_ERASE_OUTSIDE, Erase<true, false>);
        t.Set(PAINT_NORMAL, ByGamma<NormalLoop<false>, NormalLoop<true>>);
        t.Set(PAINT_ERASE_SCALE, Erase<false, true>);
        t.Set(PAINT_ERASE_OUTSIDE_SCALE, Erase<true, true>);
        t.Set(PAINT_NORMAL_SKIP_EQUAL, WeightedReplace);
        return t;
    }();
    return table.Get(ctx.m_op);
}

} // namespace vask
