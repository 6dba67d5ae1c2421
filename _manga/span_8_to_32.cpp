// Span painters from 8-bit coverage rows into 32-bit pixels (bytes B, G, R,
// A): the context colour is painted with the coverage, the opacity and the
// texture.
#include "span_8_common.h"

#include <array>
#include <cstddef>
#include <utility>

namespace vask {

namespace {

// Paints the one colour of the context through a row of coverage bytes. GetSpanFunc8To32 picks a
// painter by operation, from two compile-time tables for the mixing modes and from a switch for
// the rest. A painter walks the row once, turns each byte into a weight and rewrites the
// destination pixel in place. The normal painters fold texture and opacity into that weight,
// whereas the mode painters put the opacity into the source alpha and hand the byte to a blend
// kernel. Where a gamma form exists, it is chosen once per call, outside the pixel loop.
typedef TPaintContext32 TCtx;

// Kernels of the mixing modes in paint-operation order.
constexpr TBlendFunc32 kProtectKernels[kModeCount] = {
    BlendNormalProtect32, BlendAddProtect32, BlendAdd2Protect32, BlendSubProtect32,
    BlendMulProtect32, BlendDivProtect32, BlendOverlayProtect32, BlendScreenProtect32,
    BlendLightProtect32, BlendDarkProtect32, BlendDiffProtect32, BlendExclusionProtect32,
    BlendDodgeProtect32, BlendBurnProtect32, BlendLDodgeProtect32, BlendLBurnProtect32,
    BlendSoftLightProtect32, BlendHardLightProtect32, BlendHueProtect32, BlendSaturationProtect32,
    BlendColorProtect32, BlendLuminosityProtect32, BlendHardMixProtect32, BlendInverseProtect32};

// Must keep the order of kProtectKernels: ModeNormalLoop uses one index for both and switches
// between them by destination alpha, so a mismatch would change the mode from pixel to pixel.
constexpr TBlendFunc32 kNormalKernels[kModeCount] = {
    BlendNormal32, BlendAdd32, BlendAdd2_32, BlendSub32,
    BlendMul32, BlendDiv32, BlendOverlay32, BlendScreen32,
    BlendLight32, BlendDark32, BlendDiff32, BlendExclusion32,
    BlendDodge32, BlendBurn32, BlendLDodge32, BlendLBurn32,
    BlendSoftLight32, BlendHardLight32, BlendHue32, BlendSaturation32,
    BlendColor32, BlendLuminosity32, BlendHardMix32, BlendInverse32};

// B, G, R = lerp8(d, C, w); the alpha of d stays.
template <bool kGamma>
inline uint32_t LerpColour(uint32_t d, uint32_t c, uint32_t w, const TGamma8& g)
{
    // Each mixed channel stays within 0..255, so the shifted parts cannot spill into a neighbour
    // and can be joined with OR.
    uint32_t out = d & 0xFF000000u;
    for (int k = 0; k < 3; ++k)
        out |= MixLerp8<kGamma>(Channel32(d, k), Channel32(c, k), w, g) << (8 * k);
    return out;
}

// B, G, R that differ from C become (wc C + wd d) / v; the alpha of d stays.
template <bool kGamma>
inline uint32_t OverColour(uint32_t d, uint32_t c, uint32_t wc, uint32_t wd, uint32_t v, const TGamma8& g)
{
    // The weights must satisfy wc + wd <= v; then a quotient never exceeds 255 and fits its byte.
    uint32_t out = d & 0xFF000000u;
    for (int k = 0; k < 3; ++k)
        out |= MixOver<kGamma>(Channel32(d, k), Channel32(c, k), wc, wd, v, g) << (8 * k);
    return out;
}

// Runs a kernel on d with a source already in the gamma domain (kGamma).
template <TBlendFunc32 kKernel, bool kGamma>
inline uint32_t RunKernel(uint32_t d, uint32_t src, uint32_t o, const TGamma8& g)
{
    if (!kGamma) {
        kKernel(d, src, o);
        return d;
    }
    // Only d is converted here, since the source colour is the same for the whole row and its
    // caller converts it once. The converted value is kept so that Out can tell which channels the
    // kernel really changed.
    uint32_t in = d & 0xFF000000u;
    for (int k = 0; k < 3; ++k)
        in |= g.In(Channel32(d, k)) << (8 * k);
    uint32_t v = in;
    kKernel(v, src, o);
    uint32_t out = v & 0xFF000000u;
    for (int k = 0; k < 3; ++k)
        out |= g.Out(Channel32(d, k), Channel32(in, k), Channel32(v, k)) << (8 * k);
    return out;
}

// ---- op 0: the colour with the source as alpha ----

void ColourWithAlpha(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    // Every pixel is overwritten, even where the byte is 0, which leaves the colour with alpha 0.
    // Opacity, texture, gamma and the colour's own alpha are not used.
    const uint32_t col = ctx.m_color.m_v;
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = WithAlpha32(col, src[i].m_v);
}

// ---- normal paint (op 28) ----

template <bool kGamma>
void NormalLoop(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const TGamma8 g = TGamma8::Get();
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t ca = col >> 24;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        // Zero coverage is dropped before the texture is applied, so a texture cannot bring paint
        // to such a pixel.
        if (s == 0)
            continue;
        const uint32_t gv = cov.ApplyTexture8(s, i);
        const uint32_t d = dst[i].m_v;
        const uint32_t da = d >> 24;
        if (da == 0) {
            dst[i].m_v = WithAlpha32(col, o == 255 ? gv : Div255(gv * o));
        } else if (gv == 255 && ca == 255 && o == 255) {
            dst[i].m_v = col;
        } else {
            const uint32_t l = Div255(gv * o);
            if (da == 255) {
                dst[i].m_v = LerpColour<kGamma>(d, col, l, g);
                continue;
            }
            // L is the source alpha times 255, left undivided so that V keeps its precision. V
            // equals L + u exactly. With l = 128, ca = 255 and da = 128: L = 32640, sa = 128, u =
            // 16256 and V = 48896, which gives a new alpha of 191.
            const uint32_t L = l * ca;
            const uint32_t sa = Div255(L);
            const uint32_t V = L + 255 * da - sa * da;
            if (V == 0)
                continue;
            const uint32_t u = (255 - sa) * da;
            dst[i].m_v = WithAlpha32(OverColour<kGamma>(d, col, L, u, V, g), Div255(V));
        }
    }
}

void Normal(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    if (ctx.m_gamma)
        NormalLoop<true>(ctx, dst, src, count);
    else
        NormalLoop<false>(ctx, dst, src, count);
}

// ---- normal keeping alpha (op 4 and the default) ----

template <bool kGamma>
void NormalProtectLoop(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const TGamma8 g = TGamma8::Get();
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t ca = col >> 24;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        // If the texture leaves s at 200, an opacity of 128 gives 200 * 128 / 255, rounded down to
        // 100.
        const uint32_t c = Coverage8(cov, s, o, i);
        const uint32_t d = dst[i].m_v;
        if (c == 255)
            dst[i].m_v = (d & 0xFF000000u) | (col & 0x00FFFFFFu);
        else
            dst[i].m_v = LerpColour<kGamma>(d, col, Div255(ca * c), g);
    }
}

void NormalProtect(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    if (ctx.m_gamma)
        NormalProtectLoop<true>(ctx, dst, src, count);
    else
        NormalProtectLoop<false>(ctx, dst, src, count);
}

// ---- the mode loops (ops 5..27 and 29..51) ----
// The source pixel is C with alpha Div255Trunc(Ca * o); the source byte is
// the kernel's opacity.

inline uint32_t ModeSource(const TCtx& ctx)
{
    // Colour and opacity are constant over a row, so their product is formed once; this also frees
    // the kernel's opacity argument for the coverage byte. A colour alpha of 255 at opacity 128
    // gives 128.
    const uint32_t col = ctx.m_color.m_v;
    return WithAlpha32(col, uint32_t(Div255Trunc(int32_t((col >> 24) * ctx.m_opacity))));
}

// The kernel changes its first argument in place, so it works on a local copy that is stored
// afterwards. The source goes in as stored, without the gamma tables.
template <int kMode>
void ModeProtect(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const uint32_t source = ModeSource(ctx);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        uint32_t d = dst[i].m_v;
        kProtectKernels[kMode](d, source, s);
        dst[i].m_v = d;
    }
}

template <int kMode, bool kGamma>
void ModeNormalLoop(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const TGamma8 g = TGamma8::Get();
    const uint32_t source = ModeSource(ctx);
    // Two forms of the source are kept: source holds the stored colour and is written directly to
    // transparent pixels, kernelSource is in the domain the kernel works in. Writing kernelSource
    // to the row would leave forward-table values in it.
    const uint32_t sourceAlpha = source >> 24;
    uint32_t kernelSource = source & 0xFF000000u;
    for (int k = 0; k < 3; ++k)
        kernelSource |= (kGamma ? g.In(Channel32(source, k)) : Channel32(source, k)) << (8 * k);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        const uint32_t da = d >> 24;
        // With no backdrop the mode has nothing to act on, so the colour is placed as it is: s =
        // 128 with a source alpha of 200 gives alpha 100. Opaque pixels use the keep-alpha kernel,
        // the rest the compositing one.
        if (da == 0)
            dst[i].m_v = s == 255 ? source : WithAlpha32(source, Div255(s * sourceAlpha));
        else if (da == 255)
            dst[i].m_v = RunKernel<kProtectKernels[kMode], kGamma>(d, kernelSource, s, g);
        else
            dst[i].m_v = RunKernel<kNormalKernels[kMode], kGamma>(d, kernelSource, s, g);
    }
}

template <int kMode>
void ModeNormal(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    if (ctx.m_gamma)
        ModeNormalLoop<kMode, true>(ctx, dst, src, count);
    else
        ModeNormalLoop<kMode, false>(ctx, dst, src, count);
}

// Painters of modes 1..23 (add .. inverse); entry k serves mode k + 1.
template <std::size_t... K>
constexpr std::array<TSpanFunc8To32, sizeof...(K)> MakeProtectModes(std::index_sequence<K...>)
{
    // Mode 0, normal painting, is left out because it has its own painters, so K = 0 instantiates
    // mode 1.
    return {{&ModeProtect<int(K) + 1>...}};
}

template <std::size_t... K>
constexpr std::array<TSpanFunc8To32, sizeof...(K)> MakeNormalModes(std::index_sequence<K...>)
{
    return {{&ModeNormal<int(K) + 1>...}};
}

// The 23 entries cover operations 5..27 here and 29..51 below, one more than a table ending at
// hardmix, because inverse is included.
constexpr auto kProtectModes = MakeProtectModes(std::make_index_sequence<kModeCount - 1>());
constexpr auto kNormalModes = MakeNormalModes(std::make_index_sequence<kModeCount - 1>());

// ---- erasing ----

void Erase(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t c = Coverage8(cov, s, o, i);
        const uint32_t d = dst[i].m_v;
        const uint32_t da = d >> 24;
        // The test against da also keeps the unsigned subtraction from wrapping. A pixel whose
        // alpha is used up becomes 0 entirely, colour included; otherwise the colour stays, so da
        // = 200 and c = 50 leave alpha 150.
        dst[i].m_v = (c == 255 || c >= da) ? 0 : WithAlpha32(d, da - c);
    }
}

void EraseOutside(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        // Full coverage marks the inside, which is kept; the erased amount grows as the byte
        // falls.
        if (s == 255)
            continue;
        if (o == 255 && s == 0) {
            dst[i].m_v = 0;
            continue;
        }
        const uint32_t r = o == 255 ? 255 - s : Div255((255 - s) * o);
        const uint32_t d = dst[i].m_v;
        // Signed, so that an amount larger than the alpha shows up as negative. With s = 55 and o
        // = 128 the amount is 100: an alpha of 180 drops to 80, while 90 gives -10 and clears the
        // pixel.
        const int32_t left = int32_t(d >> 24) - int32_t(r);
        dst[i].m_v = left <= 0 ? 0 : WithAlpha32(d, uint32_t(left));
    }
}

void EraseScale(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        if (o == 255 && s == 255) {
            dst[i].m_v = 0;
            continue;
        }
        const uint32_t w = o == 255 ? s : Div255(s * o);
        const uint32_t d = dst[i].m_v;
        const uint32_t da = d >> 24;
        // The amount is a share of the alpha already there, so it never exceeds da: w = 128 takes
        // 100 from 200. It is rounded down, so a faint pixel can survive a strong pass: da = 1
        // with w = 254 stays 1.
        dst[i].m_v = WithAlpha32(d, da - Div255(w * da));
    }
}

// ---- tool ops ----

// Op 61: the colour painted by the inverse coverage, alpha kept.
void ProtectOutside(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t ca = col >> 24;
    const uint32_t o = ctx.m_opacity;
    // The table pointers are null, which is fine only while LerpColour<false> is used, as that
    // form never reads them.
    const TGamma8 g{};
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 255)
            continue;
        // The byte is inverted before texture and opacity are applied, so both act on the painted
        // outside area.
        const uint32_t c = Coverage8(cov, 255 - s, o, i);
        if (c == 255)
            dst[i].m_v = col;
        else
            dst[i].m_v = LerpColour<false>(dst[i].m_v, col, Div255(ca * c), g);
    }
}

// Op 62: every byte moves towards the middle by up to 127; a byte can pass 128.
void ReduceContrast(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        // The step is at most 127, reached when s and o are both 255; s = 128 at full opacity
        // gives 63.
        const uint32_t e = Div255(Div255(s * o) * 127);
        const uint32_t d = dst[i].m_v;
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t b = Channel32(d, k);
            // With e no greater than 127, the upper branch yields at least 1 and the lower one at
            // most 254, so no byte borrows from or carries into its neighbour. Alpha is the fourth
            // byte and moves like the others.
            out |= (b >= 128 ? b - e : b + e) << (8 * k);
        }
        dst[i].m_v = out;
    }
}

// ---- thresholds (ops 68..70): where the source is at least half ----

template <TBlendFunc32 kKernel>
void Threshold(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        // The byte only decides whether a pixel is painted: 127 is skipped and 128 gets the full
        // opacity, which gives hard edges.
        if (src[i].m_v < 128)
            continue;
        uint32_t d = dst[i].m_v;
        kKernel(d, col, o);
        dst[i].m_v = d;
    }
}

void ThresholdErase(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const int32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        if (src[i].m_v < 128)
            continue;
        const uint32_t d = dst[i].m_v;
        // o is held as a signed value so that the difference can go below 0: alpha 100 with o =
        // 150 ends at 0. The colour bytes stay even then, unlike in Erase.
        const int32_t left = int32_t(d >> 24) - o;
        dst[i].m_v = WithAlpha32(d, uint32_t(left > 0 ? left : 0));
    }
}

} // namespace

TSpanFunc8To32 GetSpanFunc8To32(const TPaintContext32& ctx)
{
    const int32_t op = ctx.m_op;
    // Operation 5 gives entry 0, which is mode 1. This relies on the operations being numbered in
    // the order of the kernel tables.
    if (op >= PAINT_PROTECT_ADD && op <= PAINT_PROTECT_INVERSE)
        return kProtectModes[op - PAINT_PROTECT_ADD];
    if (op >= PAINT_ADD && op <= PAINT_INVERSE)
        return kNormalModes[op - PAINT_ADD];
    switch (op) {
    case PAINT_COPY: return ColourWithAlpha;
    case PAINT_NORMAL: return Normal;
    case PAINT_ERASE: return Erase;
    case PAINT_ERASE_OUTSIDE: return EraseOutside;
    case PAINT_ERASE_SCALE: return EraseScale;
    case PAINT_PROTECT_OUTSIDE: return ProtectOutside;
    case PAINT_REDUCE_CONTRAST: return ReduceContrast;
    case PAINT_THRESHOLD_PROTECT: return Threshold<BlendNormalProtect32>;
    case PAINT_THRESHOLD: return Threshold<BlendNormal32>;
    case PAINT_THRESHOLD_ERASE: return ThresholdErase;
    // Normal painting that keeps alpha arrives here too, together with every operation not listed,
    // so the lookup never returns null.
    default: return NormalProtect;
    }
}

} // namespace vask
