// Span painters from 8-bit coverage rows into 32-bit pixels (bytes B, G, R,
// A): the context colour is painted with the coverage, the opacity and the
// texture.
#include "_manga/pixel/span_32_simd.h"
#include "_manga/pixel/span_painter_common.h"

#include <cstring>

namespace vask {

namespace {

// Paints 32-bit pixels from a row of 8-bit coverage, with colour and opacity taken from the
// context. The lookup at the end picks a loop by op from a table that is built once. Normal
// painting without gamma or texture runs through up to three stages, AVX2, groups of four and
// single pixels, each going on where the one before stopped. The mode loops instead fold the
// opacity into the alpha of the source colour and hand the coverage to the blend kernel as its
// opacity.
typedef TPaintContext32 TCtx;

// ---- op 0: the colour with the source as alpha ----

void ColourWithAlpha(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    // Neither opacity nor texture is used, and a source of 0 writes the colour with alpha 0
    // instead of leaving the pixel.
    const uint32_t col = ctx.m_color.m_v;
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = WithAlpha32(col, src[i].m_v);
}

// ---- normal paint (op 28) ----

// The colour col painted over d at coverage gv (not 0) and opacity o.
template <bool kGamma>
inline uint32_t CoverPixel(uint32_t d, uint32_t col, uint32_t gv, uint32_t o, const TGamma8& g)
{
    const uint32_t ca = col >> 24;
    const uint32_t da = d >> 24;
    // A transparent pixel has no colour worth mixing, so the new colour is taken whole and the
    // coverage becomes the alpha.
    if (da == 0)
        return WithAlpha32(col, o == 255 ? gv : Div255(gv * o));
    if (gv == 255 && ca == 255 && o == 255)
        return col;
    const uint32_t l = Div255(gv * o);
    if (da == 255)
        return LerpColour32<kGamma>(d, col, l, g);
    // From here alphas are scaled by 255 to keep precision. With l = 128, ca = 255 and da = 128: L
    // = 32640, sa = 128, V = 48896, u = 127 * 128 = 16256. L + u equals V, so the two colour
    // weights share V as their divisor, and the new alpha is V / 255, about 192.
    const uint32_t L = l * ca;
    const uint32_t sa = Div255(L);
    const uint32_t V = L + 255 * da - sa * da;
    if (V == 0)
        return d;
    const uint32_t u = (255 - sa) * da;
    return WithAlpha32(OverColour32<kGamma>(d, col, L, u, V, g), Div255(V));
}

} // namespace

// Single-pixel form without texture or gamma. It also takes the groups that Cover4 refuses, so
// both must give the same result for the same pixel. The empty TGamma8 only fills the parameter.
void PaintCoverage32Pixels(uint32_t c, uint32_t o, TPixel32* dst, const TPixel8* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s != 0)
            dst[i].m_v = CoverPixel<false>(dst[i].m_v, c, s, o, TGamma8{});
    }
}

namespace {

#if defined(__SSE2__)

// Op 28 on four pixels whose destinations are each opaque or transparent;
// false (nothing written) when one is neither. Opaque pixels take the mix
// Div255(d x (255 - l) + c x l) with l = Div255(s x o), transparent ones the
// colour with alpha l, pixels with s = 0 stay.
inline bool Cover4(uint32_t c, __m128i c16, __m128i o16, TPixel32* dst, const TPixel8* src)
{
    uint32_t s4;
    std::memcpy(&s4, src, sizeof(s4));
    // Four empty coverages change nothing, so the group counts as done without the destination
    // being loaded.
    if (s4 == 0)
        return true;
    const __m128i d = Load4(dst);
    const __m128i dOpaque = AlphaIs(d, 255);
    // This must come before the store: on false the caller paints the same four pixels again from
    // their old values.
    if (!AllLanes(_mm_or_si128(dOpaque, AlphaIs(d, 0))))
        return false;
    const __m128i zero = _mm_setzero_si128();
    // Each coverage byte ends up alone in a 32-bit lane. The 16-bit product with the opacity is at
    // most 255 * 255 = 65025 and fits the low half, while the high half stays 0.
    const __m128i s32 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(s4)), zero), zero);
    const __m128i l32 = Div255x8(_mm_mullo_epi16(s32, o16));
    // Copies l into both halves of its lane (64 becomes 0x00400040); the unpacking below doubles
    // that again, which gives each of the four channels its own weight.
    const __m128i l16 = _mm_or_si128(l32, _mm_slli_epi32(l32, 16));
    const __m128i mixed = _mm_packus_epi16(MixHalf(_mm_unpacklo_epi8(d, zero), c16, _mm_unpacklo_epi32(l16, l16)),
                                           MixHalf(_mm_unpackhi_epi8(d, zero), c16, _mm_unpackhi_epi32(l16, l16)));
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    // The mix also ran over the alpha byte, so it is set back to 255 for pixels that were opaque.
    const __m128i overOpaque = _mm_or_si128(mixed, alpha);
    const __m128i overClear = _mm_or_si128(_mm_set1_epi32(int32_t(c & 0x00FFFFFFu)), _mm_slli_epi32(l32, 24));
    // The test for s = 0 is outermost: a transparent pixel without coverage must keep its own
    // colour bytes instead of taking c with alpha 0.
    Store4(dst, Select(_mm_cmpeq_epi32(s32, zero), d, Select(dOpaque, overOpaque, overClear)));
    return true;
}

// Returns how many pixels were handled, a multiple of four; up to three are left to the caller.
int32_t PaintCoverage32ByFour(uint32_t c, uint32_t o, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(c)), _mm_setzero_si128());
    const __m128i o16 = _mm_set1_epi16(static_cast<int16_t>(o));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // One partly transparent pixel sends only its own group to the single-pixel form; the next
        // group tries Cover4 again.
        if (!Cover4(c, c16, o16, dst + i, src + i))
            PaintCoverage32Pixels(c, o, dst + i, src + i, 4);
    }
    return i;
}

#endif

template <bool kGamma>
void NormalLoop(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    int32_t i = 0;
    // The grouped painters receive neither texture nor gamma tables, so either one sends the whole
    // span through the loop below.
    if (!kGamma && !cov.HasTexture()) {
        i = PaintCoverage32Avx2(col, o, dst, src, count);
#if defined(__SSE2__)
        // i already counts the pixels done by the AVX2 call, so pointers and count are moved on by
        // it.
        i += PaintCoverage32ByFour(col, o, dst + i, src + i, count - i);
#endif
    }
    const TGamma8 g = TGamma8::Get();
    for (; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s != 0)
            dst[i].m_v = CoverPixel<kGamma>(dst[i].m_v, col, cov.ApplyTexture8(s, i), o, g);
    }
}

// ---- normal keeping alpha (op 4 and the default) ----

template <bool kGamma>
void NormalProtectLoop(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    // Transparent pixels are not skipped here, so their colour bytes change as well.
    const CSpanCoverage cov(ctx);
    const TGamma8 g = TGamma8::Get();
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t ca = col >> 24;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t c = Coverage8(cov, s, o, i);
        const uint32_t d = dst[i].m_v;
        // At full coverage the colour bytes are replaced and the alpha byte of the destination is
        // put back by the mask.
        if (c == 255)
            dst[i].m_v = (d & 0xFF000000u) | (col & 0x00FFFFFFu);
        else
            dst[i].m_v = LerpColour32<kGamma>(d, col, Div255(ca * c), g);
    }
}

// ---- the mode loops (ops 5..27 and 29..51) ----
// The source pixel is C with alpha Div255Trunc(Ca * o); the source byte is
// the kernel's opacity.

inline uint32_t ModeSource(const TCtx& ctx)
{
    const uint32_t col = ctx.m_color.m_v;
    // Computed once per span: a colour alpha of 200 at opacity 128 gives 25600 / 255, cut to 100.
    // The loops must not apply the opacity again.
    return WithAlpha32(col, uint32_t(Div255Trunc(int32_t((col >> 24) * ctx.m_opacity))));
}

// kMode picks the kernels from the tables at compile time, so each mode gets its own loops. Only
// the source-over loop has a gamma form.
template <int kMode>
struct TModes {
    static void Keep(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
    {
        const uint32_t source = ModeSource(ctx);
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if (s == 0)
                continue;
            uint32_t d = dst[i].m_v;
            kernel::kModeKeep32[kMode](d, source, s);
            dst[i].m_v = d;
        }
    }

    template <bool kGamma>
    static void OverLoop(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
    {
        const TGamma8 g = TGamma8::Get();
        const uint32_t source = ModeSource(ctx);
        const uint32_t sourceAlpha = source >> 24;
        // Two forms of the source are kept: the kernels get the converted one, while transparent
        // pixels are stored directly and need the unconverted one.
        const uint32_t kernelSource = ToGamma32<kGamma>(source, g);
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if (s == 0)
                continue;
            const uint32_t d = dst[i].m_v;
            const uint32_t da = d >> 24;
            // Over a transparent pixel there is nothing to blend with, so the source is stored
            // with its alpha scaled: s = 128 and alpha 100 give 50. Opaque pixels can use the
            // keep-alpha kernel, and only those in between need the source-over one.
            if (da == 0)
                dst[i].m_v = s == 255 ? source : WithAlpha32(source, Div255(s * sourceAlpha));
            else if (da == 255)
                dst[i].m_v = RunKernel32<kernel::kModeKeep32[kMode], kGamma>(d, kernelSource, s, g);
            else
                dst[i].m_v = RunKernel32<kernel::kModeOver32[kMode], kGamma>(d, kernelSource, s, g);
        }
    }

    static constexpr TSpanFunc8To32 Over = ByGamma<OverLoop<false>, OverLoop<true>>;
};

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
        // When the alpha runs out the whole pixel becomes 0, colour included. Alpha 100 less 30
        // leaves 70; less 100 or more clears it. The test also keeps da - c from wrapping.
        dst[i].m_v = (c == 255 || c >= da) ? 0 : WithAlpha32(d, da - c);
    }
}

void EraseOutside(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 255)
            continue;
        if (o == 255 && s == 0) {
            dst[i].m_v = 0;
            continue;
        }
        // The amount grows as the coverage falls: s = 55 at opacity 128 gives 200 * 128 / 255 =
        // 100, so an alpha of 150 drops to 50.
        const uint32_t r = o == 255 ? 255 - s : Div255((255 - s) * o);
        const uint32_t d = dst[i].m_v;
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
        // The alpha is scaled, not reduced by a fixed amount: w = 128 turns 200 into 100. The
        // colour bytes stay; only the full-strength case above clears them.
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
    const TGamma8 g{};
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 255)
            continue;
        // A source of 255 was skipped, so the inverse passed on is at least 1.
        const uint32_t c = Coverage8(cov, 255 - s, o, i);
        if (c == 255)
            dst[i].m_v = col;
        else
            dst[i].m_v = LerpColour32<false>(dst[i].m_v, col, Div255(ca * c), g);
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
        // e is at most 127, so b - e stays at 1 or more and b + e at 254 or less, and no byte
        // spills into its neighbour. At full coverage and opacity 200 becomes 73 and 10 becomes
        // 137.
        const uint32_t e = Div255(Div255(s * o) * 127);
        const uint32_t d = dst[i].m_v;
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t b = Channel32(d, k);
            out |= (b >= 128 ? b - e : b + e) << (8 * k);
        }
        dst[i].m_v = out;
    }
}

// ---- thresholds (ops 68..70): where the source is at least half ----

template <TBlendFunc32 kKernel>
void Threshold(const TCtx& ctx, TPixel32* dst, const TPixel8* src, int32_t count)
{
    // The source only decides whether a pixel is painted; 128 and 255 give the same result, with
    // the opacity as the only weight.
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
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
        // The signed difference is clamped at 0. Unlike in Erase, the colour bytes stay when the
        // alpha reaches 0.
        const int32_t left = int32_t(d >> 24) - o;
        dst[i].m_v = WithAlpha32(d, uint32_t(left > 0 ? left : 0));
    }
}

} // namespace

TSpanFunc8To32 GetSpanFunc8To32(const TPaintContext32& ctx)
{
    // The table is filled on the first call and shared by later ones; the language makes this
    // initialisation happen once even when threads race. The constructor argument is the painter
    // for ops that are not set.
    static const CPainterTable<TSpanFunc8To32> table = [] {
        CPainterTable<TSpanFunc8To32> t(ByGamma<NormalProtectLoop<false>, NormalProtectLoop<true>>);
        // Unlike the lookup for 64-bit sources, this range includes the inverse mode, so ops 27
        // and 51 paint here.
        SetModePainters<TModes, kernel::kModeCount - 1>(t);
        t.Set(PAINT_COPY, ColourWithAlpha);
        t.Set(PAINT_NORMAL, ByGamma<NormalLoop<false>, NormalLoop<true>>);
        t.Set(PAINT_ERASE, Erase);
        t.Set(PAINT_ERASE_OUTSIDE, EraseOutside);
        t.Set(PAINT_ERASE_SCALE, EraseScale);
        t.Set(PAINT_PROTECT_OUTSIDE, ProtectOutside);
        t.Set(PAINT_REDUCE_CONTRAST, ReduceContrast);
        t.Set(PAINT_THRESHOLD_PROTECT, Threshold<kernel::NormalProtect32>);
        t.Set(PAINT_THRESHOLD, Threshold<kernel::Normal32>);
        t.Set(PAINT_THRESHOLD_ERASE, ThresholdErase);
        return t;
    }();
    return table.Get(ctx.m_op);
}

} // namespace vask
