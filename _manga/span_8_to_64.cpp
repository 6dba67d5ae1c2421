// Span painters from 8-bit coverage rows into 64-bit pixels (four 16-bit
// channels B, G, R, A): the context colour is painted with the coverage, the
// 16-bit opacity, the texture and the radial dab profile.
#include "span_8_common.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace vask {

namespace {

// The lookup at the end turns ctx.m_op into one function that repaints a span in place, with
// src[i] deciding what happens to dst[i] for i from 0 to count - 1. Nothing is carried from one
// pixel to the next. Normal paint and ops 56 to 58 get their strength from CSpanCoverage through
// Coverage16; the other painters work from the coverage byte itself, so texture and dab profile do
// not reach them. Where a loop works on a local copy d, the store at its end is the only write,
// and an earlier continue leaves the pixel as it was.
typedef TPaintContext64 TCtx;

// Products of two 16-bit values still fit in uint32_t: 65535 * 65535 = 4294836225, just under
// 2^32. The weights below rely on this.
constexpr uint32_t kFull = 65535;

// Kernels of the mixing modes in paint-operation order.
constexpr TBlendFunc64 kProtectKernels[kModeCount] = {
    BlendNormalProtect64, BlendAddProtect64, BlendAdd2Protect64, BlendSubProtect64,
    BlendMulProtect64, BlendDivProtect64, BlendOverlayProtect64, BlendScreenProtect64,
    BlendLightProtect64, BlendDarkProtect64, BlendDiffProtect64, BlendExclusionProtect64,
    BlendDodgeProtect64, BlendBurnProtect64, BlendLDodgeProtect64, BlendLBurnProtect64,
    BlendSoftLightProtect64, BlendHardLightProtect64, BlendHueProtect64, BlendSaturationProtect64,
    BlendColorProtect64, BlendLuminosityProtect64, BlendHardMixProtect64, BlendInverseProtect64};

// ModeNormalLoop indexes both tables with the same kMode, so they must keep the same order. They
// are constexpr because their entries serve as template arguments.
constexpr TBlendFunc64 kNormalKernels[kModeCount] = {
    BlendNormal64, BlendAdd64, BlendAdd2_64, BlendSub64,
    BlendMul64, BlendDiv64, BlendOverlay64, BlendScreen64,
    BlendLight64, BlendDark64, BlendDiff64, BlendExclusion64,
    BlendDodge64, BlendBurn64, BlendLDodge64, BlendLBurn64,
    BlendSoftLight64, BlendHardLight64, BlendHue64, BlendSaturation64,
    BlendColor64, BlendLuminosity64, BlendHardMix64, BlendInverse64};

inline bool SameColour(const TPixel64& a, const TPixel64& b)
{
    return a.m_b == b.m_b && a.m_g == b.m_g && a.m_r == b.m_r;
}

// Alpha counts too: a pixel with the colour of C but another alpha is not the same and still gets
// painted.
inline bool SamePixel(const TPixel64& a, const TPixel64& b)
{
    return SameColour(a, b) && a.m_a == b.m_a;
}

// Leaves the alpha alone; callers that change it do so themselves.
inline void SetColour(TPixel64& d, const TPixel64& c)
{
    d.m_b = c.m_b;
    d.m_g = c.m_g;
    d.m_r = c.m_r;
}

// B, G, R = lerp16(d, C, w).
template <bool kGamma>
inline void LerpColour(TPixel64& d, const TPixel64& c, uint32_t w, const TGamma16& g)
{
    d.m_b = static_cast<uint16_t>(MixLerp16<kGamma>(d.m_b, c.m_b, w, g));
    d.m_g = static_cast<uint16_t>(MixLerp16<kGamma>(d.m_g, c.m_g, w, g));
    d.m_r = static_cast<uint16_t>(MixLerp16<kGamma>(d.m_r, c.m_r, w, g));
}

// B, G, R that differ from C become (sa C + u d) / v.
template <bool kGamma>
inline void OverColour(TPixel64& d, const TPixel64& c, uint32_t sa, uint32_t u, uint32_t v, const TGamma16& g)
{
    // v is the divisor, so callers leave the pixel before this point when v is 0.
    d.m_b = static_cast<uint16_t>(MixOver<kGamma>(d.m_b, c.m_b, sa, u, v, g));
    d.m_g = static_cast<uint16_t>(MixOver<kGamma>(d.m_g, c.m_g, sa, u, v, g));
    d.m_r = static_cast<uint16_t>(MixOver<kGamma>(d.m_r, c.m_r, sa, u, v, g));
}

// Source-over alpha weight: Div65535(da * 65535 + c * Ca - sa * da), taken
// modulo 2^32 as the result itself fits.
inline uint32_t OverAlpha(uint32_t da, uint32_t cCa, uint32_t sa)
{
    // Example of the wrap: da = 60000 with c * Ca = 65535 * 65535 and sa = 65535 sums to
    // 8226936225, beyond 32 bits, but subtracting sa * da = 3932100000 brings it back to
    // 4294836225, which gives 65535.
    return Div65535(da * kFull + cCa - sa * da);
}

// Runs a kernel on d with a source already in the gamma domain (kGamma).
template <TBlendFunc64 kKernel, bool kGamma>
inline void RunKernel(TPixel64& d, uint64_t src, uint32_t o, const TGamma16& g)
{
    if (!kGamma) {
        uint64_t v = LoadPixel64(d);
        kKernel(v, src, o);
        StorePixel64(d, v);
        return;
    }
    // The kernel must see both colours in the same domain. src was converted by KernelColour, so
    // only the destination channels are converted here; the alpha never goes through the table.
    TPixel64 in = d;
    in.m_b = static_cast<uint16_t>(g.In(d.m_b));
    in.m_g = static_cast<uint16_t>(g.In(d.m_g));
    in.m_r = static_cast<uint16_t>(g.In(d.m_r));
    uint64_t v = LoadPixel64(in);
    kKernel(v, src, o);
    TPixel64 out;
    StorePixel64(out, v);
    // Out takes the old channel and its converted value as well as the result, so d must keep its
    // original colour until these lines.
    d.m_b = static_cast<uint16_t>(g.Out(d.m_b, in.m_b, out.m_b));
    d.m_g = static_cast<uint16_t>(g.Out(d.m_g, in.m_g, out.m_g));
    d.m_r = static_cast<uint16_t>(g.Out(d.m_r, in.m_r, out.m_r));
    d.m_a = out.m_a;
}

// The colour bits of C for the kernels, through the forward table when kGamma.
template <bool kGamma>
uint64_t KernelColour(const TPixel64& c, const TGamma16& g)
{
    // Done once per span, before the pixel loop. The alpha of C is dropped here, as each pixel
    // puts its own coverage in that place; the opacity of the colour itself thus plays no part in
    // the mode loops.
    TPixel64 k = c;
    if (kGamma) {
        k.m_b = static_cast<uint16_t>(g.In(c.m_b));
        k.m_g = static_cast<uint16_t>(g.In(c.m_g));
        k.m_r = static_cast<uint16_t>(g.In(c.m_r));
    }
    return WithAlpha64(LoadPixel64(k), 0);
}

// ---- normal paint (op 28 and the default) ----

template <bool kGamma>
void NormalLoop(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const TGamma16 g = TGamma16::Get();
    const TPixel64 col = ctx.m_color;
    const uint32_t ca = col.m_a;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        // i is the position in the span, not a count of painted pixels, so it must advance over
        // skipped pixels too.
        const uint32_t c = Coverage16(cov, s, o, i);
        TPixel64 d = dst[i];
        const uint32_t da = d.m_a;
        // A transparent pixel may still hold some old colour; taking C directly keeps that from
        // being mixed in.
        if (da == 0) {
            SetColour(d, col);
            d.m_a = static_cast<uint16_t>(c);
        } else if (c == kFull) {
            d = col;
        } else {
            const uint32_t sa = Div65535(c * ca);
            // An opaque pixel stays opaque, so a plain lerp does and the division by v is spared.
            if (da == kFull) {
                LerpColour<kGamma>(d, col, sa, g);
            } else {
                const uint32_t v = OverAlpha(da, c * ca, sa);
                if (v == 0)
                    continue;
                // What is left of the old pixel under the paint. With da = 32768 and sa = 32768, u
                // is about 16384 and v about 49152, so C makes up two thirds of the new colour and
                // the old colour one third.
                const uint32_t u = Div65535(da * (kFull - sa));
                OverColour<kGamma>(d, col, sa, u, v, g);
                d.m_a = static_cast<uint16_t>(v);
            }
        }
        dst[i] = d;
    }
}

void Normal(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    // The flag is tested once per span; inside the loop it is a compile-time constant.
    if (ctx.m_gamma)
        NormalLoop<true>(ctx, dst, src, count);
    else
        NormalLoop<false>(ctx, dst, src, count);
}

// ---- normal keeping alpha (op 4) ----

template <bool kGamma>
void NormalProtectLoop(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    const TPixel64 col = ctx.m_color;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        TPixel64 d = dst[i];
        // With its alpha kept at 0 the pixel would stay invisible, so its colour is not touched
        // either.
        if (s == 0 || d.m_a == 0)
            continue;
        // Full strength copies the colour exactly, without going through the mixer. Otherwise s =
        // 128 at o = 32768 gives 32896 * 32768 / 65535, a weight of about 16448. The alpha of C is
        // not part of it.
        if (s == 255 && o == kFull)
            SetColour(d, col);
        else
            LerpColour<kGamma>(d, col, Div65535(s * 257 * o), g);
        dst[i] = d;
    }
}

void NormalProtect(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    if (ctx.m_gamma)
        NormalProtectLoop<true>(ctx, dst, src, count);
    else
        NormalProtectLoop<false>(ctx, dst, src, count);
}

// ---- the mode loops (ops 5..26 and 29..50) ----
// The source pixel is C with alpha s * 257, combined at the context opacity.

template <int kMode, bool kGamma>
void ModeProtectLoop(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    const uint64_t colour = KernelColour<kGamma>(ctx.m_color, g);
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        TPixel64 d = dst[i];
        // The factor 257 spreads 0..255 over the whole 16-bit range: 255 becomes 65535 and 128
        // becomes 32896. The opacity goes to the kernel separately and must not be multiplied in
        // here as well.
        RunKernel<kProtectKernels[kMode], kGamma>(d, WithAlpha64(colour, s * 257), o, g);
        dst[i] = d;
    }
}

// The mode is a template argument, so each mode becomes a function of the plain TSpanFunc8To64
// type that fits in a table.
template <int kMode>
void ModeProtect(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    if (ctx.m_gamma)
        ModeProtectLoop<kMode, true>(ctx, dst, src, count);
    else
        ModeProtectLoop<kMode, false>(ctx, dst, src, count);
}

template <int kMode, bool kGamma>
void ModeNormalLoop(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    const TPixel64 col = ctx.m_color;
    // Two forms of C are needed: this one may be in the gamma domain and is for the kernels, while
    // col is stored directly into transparent pixels and must stay unconverted.
    const uint64_t colour = KernelColour<kGamma>(col, g);
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        TPixel64 d = dst[i];
        const uint32_t sa = s * 257;
        // There is nothing to blend with, so the mode has no effect and the pixel becomes C at the
        // coverage times the opacity.
        if (d.m_a == 0) {
            SetColour(d, col);
            d.m_a = static_cast<uint16_t>(o == kFull ? sa : Div65535(sa * o));
        } else if (d.m_a == kFull) {
            // The alpha of an opaque pixel cannot rise any further, so the alpha-keeping kernel of
            // the same mode is used.
            RunKernel<kProtectKernels[kMode], kGamma>(d, WithAlpha64(colour, sa), o, g);
        } else {
            RunKernel<kNormalKernels[kMode], kGamma>(d, WithAlpha64(colour, sa), o, g);
        }
        dst[i] = d;
    }
}

template <int kMode>
void ModeNormal(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    if (ctx.m_gamma)
        ModeNormalLoop<kMode, true>(ctx, dst, src, count);
    else
        ModeNormalLoop<kMode, false>(ctx, dst, src, count);
}

// Painters of modes 1..22 (add .. hardmix); entry k serves mode k + 1.
template <std::size_t... K>
constexpr std::array<TSpanFunc8To64, sizeof...(K)> MakeProtectModes(std::index_sequence<K...>)
{
    return {{&ModeProtect<int(K) + 1>...}};
}

template <std::size_t... K>
constexpr std::array<TSpanFunc8To64, sizeof...(K)> MakeNormalModes(std::index_sequence<K...>)
{
    return {{&ModeNormal<int(K) + 1>...}};
}

// The 22 entries have to match the op ranges 5..26 and 29..50 tested in GetSpanFunc8To64, which
// indexes these arrays without any other check.
constexpr auto kProtectModes = MakeProtectModes(std::make_index_sequence<22>());
constexpr auto kNormalModes = MakeNormalModes(std::make_index_sequence<22>());

// Ops 27 and 51: the inverse mode paints nothing into 64-bit pixels.
void Unchanged(const TCtx&, TPixel64*, const TPixel8*, int32_t) {}

// ---- erasing ----

void Erase(const TCtx&, TPixel64* dst, const TPixel8* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const int32_t da = dst[i].m_a;
        // Full coverage needs its own case, since 255 * 256 = 65280 would leave an opaque pixel
        // with alpha 255. The subtraction is signed so that a small alpha stops at 0 instead of
        // wrapping. The colour stays, and the context opacity is not used.
        dst[i].m_a = static_cast<uint16_t>(s == 255 ? 0 : std::max(da - int32_t(s * 256), 0));
    }
}

void EraseOutside(const TCtx&, TPixel64* dst, const TPixel8* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 255)
            continue;
        const int32_t da = dst[i].m_a;
        // Erase with the coverage inverted: s = 0 clears fully, and s = 155 takes off 100 * 256 =
        // 25600.
        dst[i].m_a = static_cast<uint16_t>(s == 0 ? 0 : std::max(da - int32_t((255 - s) * 256), 0));
    }
}

void EraseScale(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        // Only a complete erase clears the colour as well; the partial one below lowers just the
        // alpha.
        if (o == kFull && s == 255) {
            dst[i] = TPixel64{0, 0, 0, 0};
            continue;
        }
        // w stays on the 0..255 scale, hence Div255 below. With s = 128 at full opacity, an alpha
        // of 51000 loses 25600 and becomes 25400; at o = 32768 w is 64 and the loss is 12800.
        const uint32_t w = o == kFull ? s : Div65535(o * s);
        const uint32_t da = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(da - Div255(w * da));
    }
}

// ---- tool ops with texture and profile ----

// Op 56: normal paint that skips pixels already equal to C.
void NormalSkipEqual(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const TPixel64 col = ctx.m_color;
    const uint32_t ca = col.m_a;
    const uint32_t o = ctx.m_opacity;
    // Ops 56 to 58 do not read ctx.m_gamma and use the <false> mixers, so no table is fetched.
    const TGamma16 g{};
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        TPixel64 d = dst[i];
        if (s == 0 || SamePixel(d, col))
            continue;
        const uint32_t c = Coverage16(cov, s, o, i);
        const uint32_t da = d.m_a;
        if (da == 0) {
            d = col;
            if (c != kFull)
                d.m_a = static_cast<uint16_t>(Div65535(ca * c));
        } else {
            const uint32_t sa = Div65535(ca * c);
            const uint32_t v = OverAlpha(da, ca * c, sa);
            if (v == 0)
                continue;
            OverColour<false>(d, col, sa, Div65535(da * (kFull - sa)), v, g);
            // Unlike v, which weighs the colour, the stored alpha moves from da towards ca by c
            // and can therefore fall: da = 65535 with ca = c = 32768 ends at about 49151. The two
            // weights add up to 65535, so the sum fits in 32 bits.
            d.m_a = static_cast<uint16_t>(Div65535(ca * c + (kFull - c) * da));
        }
        dst[i] = d;
    }
}

// Op 57: the colour of op 56 with the destination alpha kept.
void ProtectSkipEqual(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const TPixel64 col = ctx.m_color;
    const uint32_t ca = col.m_a;
    const uint32_t o = ctx.m_opacity;
    const TGamma16 g{};
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        TPixel64 d = dst[i];
        if (s == 0 || SamePixel(d, col))
            continue;
        const uint32_t da = d.m_a;
        // The colour is set although the alpha stays 0, whereas op 4 skips such a pixel.
        if (da == 0) {
            SetColour(d, col);
        } else {
            const uint32_t c = Coverage16(cov, s, o, i);
            const uint32_t sa = Div65535(c * ca);
            // Not stored as alpha here, but still the divisor that makes the colour come out as in
            // op 56.
            const uint32_t v = OverAlpha(da, c * ca, sa);
            if (v == 0)
                continue;
            OverColour<false>(d, col, sa, Div65535(da * (kFull - sa)), v, g);
        }
        dst[i] = d;
    }
}

// Op 58: raise the alpha to the coverage, mixing the colour in.
void Max(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const TPixel64 col = ctx.m_color;
    const uint32_t ca = col.m_a;
    const uint32_t o = ctx.m_opacity;
    const TGamma16 g{};
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t c = Coverage16(cov, s, o, i);
        TPixel64 d = dst[i];
        const uint32_t da = d.m_a;
        // Below the coverage the colour is replaced outright: da = 20000 with c = 30000 gives C at
        // alpha 30000. From there on only the colour changes, so repeated dabs of equal coverage
        // do not build the alpha up.
        if (da < c) {
            SetColour(d, col);
            d.m_a = static_cast<uint16_t>(c);
        } else if (da == 0 || (c == kFull && ca == kFull)) {
            // da == 0 gets here only when c is 0 too, as when a low opacity reduces the coverage
            // to nothing.
            SetColour(d, col);
        } else {
            const uint32_t sa = Div65535(ca * c);
            if (da == kFull) {
                LerpColour<false>(d, col, sa, g);
            } else {
                const uint32_t v = OverAlpha(da, ca * c, sa);
                if (v == 0)
                    continue;
                OverColour<false>(d, col, sa, Div65535(da * (kFull - sa)), v, g);
            }
        }
        dst[i] = d;
    }
}

// Op 66: the alpha becomes at most the coverage.
void AlphaMin(const TCtx&, TPixel64* dst, const TPixel8* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 255)
            continue;
        // s = 128 caps the alpha at 32768: 40000 is cut down and 20000 stays. Coverage 255 is
        // skipped above because its cap of 65280 would trim an opaque pixel.
        if (s == 0 || s * 256 < dst[i].m_a)
            dst[i].m_a = static_cast<uint16_t>(s * 256);
    }
}

// ---- thresholds (ops 68..70): where the source is at least half ----

template <TBlendFunc64 kKernel>
void Threshold(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    // C keeps its own alpha here, unlike in the mode loops. The coverage is only a gate: 128 and
    // 255 paint with equal strength.
    const uint64_t colour = LoadPixel64(ctx.m_color);
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        if (src[i].m_v < 128)
            continue;
        uint64_t v = LoadPixel64(dst[i]);
        kKernel(v, colour, o);
        StorePixel64(dst[i], v);
    }
}

void ThresholdErase(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const int32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        // The opacity is the amount taken off: at o = 20000 an alpha of 65535 becomes 45535 and
        // one of 10000 becomes 0.
        if (src[i].m_v >= 128)
            dst[i].m_a = static_cast<uint16_t>(std::max(int32_t(dst[i].m_a) - o, 0));
    }
}

} // namespace

// Depends on m_op alone and never returns null. The painter reads the colour, opacity and gamma
// flag when it runs. The two ranges are tested first because they index the tables; an op named
// nowhere here gets normal paint.
TSpanFunc8To64 GetSpanFunc8To64(const TPaintContext64& ctx)
{
    const int32_t op = ctx.m_op;
    if (op >= PAINT_PROTECT_ADD && op <= PAINT_PROTECT_HARDMIX)
        return kProtectModes[op - PAINT_PROTECT_ADD];
    if (op >= PAINT_ADD && op <= PAINT_HARDMIX)
        return kNormalModes[op - PAINT_ADD];
    switch (op) {
    case PAINT_PROTECT_NORMAL: return NormalProtect;
    case PAINT_PROTECT_INVERSE:
    case PAINT_INVERSE: return Unchanged;
    case PAINT_ERASE: return Erase;
    case PAINT_ERASE_OUTSIDE: return EraseOutside;
    case PAINT_ERASE_SCALE: return EraseScale;
    case PAINT_NORMAL_SKIP_EQUAL: return NormalSkipEqual;
    case PAINT_PROTECT_SKIP_EQUAL: return ProtectSkipEqual;
    case PAINT_MAX: return Max;
    case PAINT_ALPHA_MIN: return AlphaMin;
    case PAINT_THRESHOLD_PROTECT: return Threshold<BlendNormalProtect64>;
    case PAINT_THRESHOLD: return Threshold<BlendNormal64>;
    case PAINT_THRESHOLD_ERASE: return ThresholdErase;
    default: return Normal;
    }
}

} // namespace vask
