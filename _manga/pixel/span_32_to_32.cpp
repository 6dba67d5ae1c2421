// Span painters from 32-bit sources into 32-bit destinations, their lookup,
// and the scaled span of the stretching blit.
//
// Pixels are 0xAARRGGBB words with straight alpha. Every painter visits the
// destination left to right, one source pixel per destination pixel, and
// leaves pixels with source alpha 0 alone unless it says otherwise.
#include "_manga/pixel/span_32_simd.h"
#include "_manga/pixel/span_painter_common.h"

#include <cstring>


namespace vask {

namespace {

constexpr uint32_t kColour = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;

// Source-over of s (raw weight A = sA x o, e = Div255(A)) onto a partly
// transparent d; channels equal to the source keep their value.
template <bool kGamma>
inline uint32_t OverTranslucent(uint32_t d, uint32_t s, uint32_t A, uint32_t e, const TGamma8& g)
{
    const uint32_t dA = d >> 24;
    const uint32_t T = dA * 255 + A - e * dA;
    return WithAlpha32(OverColour32<kGamma>(d, s, A, (255 - e) * dA, T, g), Div255(T));
}

// ---- copy and bitwise ops ----

void PaintCopy(const TPaintContext32&, TPixel32* dst, const TPixel32* src, int32_t count)
{
    if (count > 0)
        std::memmove(dst, src, size_t(count) * sizeof(TPixel32));
}

void PaintAnd(const TPaintContext32&, TPixel32* dst, const TPixel32* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = dst[i].m_v & src[i].m_v;
}

void PaintOr(const TPaintContext32&, TPixel32* dst, const TPixel32* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = dst[i].m_v | src[i].m_v;
}

// ---- normal (op 28), one pixel at a time ----

inline uint32_t OverTransparent(uint32_t s, uint32_t o)
{
    return o == 255 ? s : WithAlpha32(s, Div255((s >> 24) * o));
}

// Op 28 one pixel at a time, in the gamma form when kGamma.
template <bool kGamma>
void NormalPixels(uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const TGamma8 g = TGamma8::GetFor<kGamma>();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        if (dA == 0) {
            dst[i].m_v = OverTransparent(s, o);
        } else if (sA == 255 && o == 255) {
            dst[i].m_v = s;
        } else {
            const uint32_t A = sA * o;
            const uint32_t e = Div255(A);
            dst[i].m_v = dA == 255 ? LerpColour32<kGamma>(d, s, e, g) : OverTranslucent<kGamma>(d, s, A, e, g);
        }
    }
}

// ---- groups of pixels ----

// Whether a span may be painted in groups of pixels: the source must not
// run into the destination from the left, where a group would read source
// pixels the group itself has not yet written.
inline bool CanPaintInGroups(const TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uintptr_t d = reinterpret_cast<uintptr_t>(dst);
    const uintptr_t s = reinterpret_cast<uintptr_t>(src);
    return !(d > s && d < s + uintptr_t(count) * sizeof(TPixel32));
}

// Paints the leading vector groups of a row (see blend_vector.h) and returns
// how many pixels they hold: none without a row, or where the source runs
// into the destination from the left.
inline int32_t PaintRowGroups(TVectorRow32 row, uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count)
{
    if (row == nullptr || count <= 0 || !CanPaintInGroups(dst, src, count))
        return 0;
    // TPixel32 is its one 32-bit value.
    return row(&dst->m_v, &src->m_v, count, o);
}

#if defined(__SSE2__)

// Four source-over weights and mixes: per pixel e = Div255(sA x o), every
// byte of e holding it, and each byte Div255(d x (255 - e) + s x e) (the
// alpha byte of the mix is meaningless). At full opacity e is sA itself.
struct TMix4 {
    __m128i m_mixed;
    __m128i m_weight;
};

template <bool FullOpacity>
inline __m128i WeightHalf(__m128i s16, __m128i o16)
{
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    return FullOpacity ? alpha : Div255x8(_mm_mullo_epi16(alpha, o16));
}

template <bool FullOpacity>
inline TMix4 Mix4(__m128i d, __m128i s, __m128i o16)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i eLo = WeightHalf<FullOpacity>(sLo, o16), eHi = WeightHalf<FullOpacity>(sHi, o16);
    TMix4 mix;
    mix.m_mixed = _mm_packus_epi16(MixHalf(_mm_unpacklo_epi8(d, zero), sLo, eLo),
                                   MixHalf(_mm_unpackhi_epi8(d, zero), sHi, eHi));
    mix.m_weight = _mm_packus_epi16(eLo, eHi);
    return mix;
}

// Op 4 on four pixels: the scalar arithmetic, lane by lane (a zero source
// alpha mixes to the destination itself, a full one to the source colour).
template <bool FullOpacity>
void ProtectNormal4(__m128i o16, TPixel32* dst, const TPixel32* src)
{
    const __m128i d = Load4(dst);
    const __m128i s = Load4(src);
    const __m128i keep = _mm_or_si128(AlphaIs(d, 0), AlphaIs(s, 0));
    if (AllLanes(keep))
        return;
    const __m128i alpha = _mm_set1_epi32(int32_t(kOpaque));
    const __m128i painted = Select(alpha, d, Mix4<FullOpacity>(d, s, o16).m_mixed);
    Store4(dst, Select(keep, d, painted));
}

template <bool FullOpacity>
int32_t PaintProtectNormalByFour(uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const __m128i o16 = _mm_set1_epi16(static_cast<int16_t>(o));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
        ProtectNormal4<FullOpacity>(o16, dst + i, src + i);
    return i;
}

#endif

// ---- protect normal (op 4) ----

template <bool kGamma>
void PaintProtectNormal(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const TGamma8 g = TGamma8::GetFor<kGamma>();
    int32_t i = 0;
#if defined(__SSE2__)
    if (!kGamma && CanPaintInGroups(dst, src, count)) {
        i = PaintProtectNormal32Avx2(o, dst, src, count);
        i += o == 255 ? PaintProtectNormalByFour<true>(o, dst + i, src + i, count - i)
                      : PaintProtectNormalByFour<false>(o, dst + i, src + i, count - i);
    }
#endif
    for (; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t d = dst[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0 || (d >> 24) == 0)
            continue;
        if (sA == 255 && o == 255) {
            dst[i].m_v = (d & kOpaque) | (s & kColour);
            continue;
        }
        dst[i].m_v = LerpColour32<kGamma>(d, s, Div255(sA * o), g);
    }
}

// ---- normal (op 28) ----

// Without gamma, the vector row of normal that mixes over opaque pixels as
// NormalPixels does; at opacity 0 the row leaves transparent pixels, which
// NormalPixels gives the source colour.
void PaintNormal(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    if (ctx.m_gamma) {
        NormalPixels<true>(ctx.m_opacity, dst, src, count);
        return;
    }
    const uint32_t o = ctx.m_opacity;
    const int32_t i = PaintRowGroups(o == 0 ? nullptr : GetVectorLerpOverRow32(), o, dst, src, count);
    NormalPixels<false>(o, dst + i, src + i, count - i);
}

// ---- the generic mode painters (ops 5..27 and 29..51) ----

// Without gamma the loops run the mode's vector row first. Over an opaque
// pixel the source-over loop runs the keep-alpha kernel, which equals the
// source-over one but for hue, whose keep-alpha kernel keeps grey pixels;
// at opacity 0 the source-over row leaves transparent pixels, which the loop
// gives the source colour.
template <int kMode>
struct TModes {
    static int32_t PaintGroups(bool keepAlpha, uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count)
    {
        static const TVectorRow32 s_rows[2] = {GetVectorRow32(kMode, false), GetVectorRow32(kMode, true)};
        const bool plain = keepAlpha || (o != 0 && kMode != PAINT_HUE - PAINT_NORMAL);
        return PaintRowGroups(plain ? s_rows[keepAlpha] : nullptr, o, dst, src, count);
    }

    template <bool kGamma>
    static void KeepLoop(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
    {
        const uint32_t o = ctx.m_opacity;
        const TGamma8 g = TGamma8::GetFor<kGamma>();
        const int32_t grouped = kGamma ? 0 : PaintGroups(true, o, dst, src, count);
        for (int32_t i = grouped; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if ((s >> 24) != 0)
                dst[i].m_v = RunKernel32<kernel::kModeKeep32[kMode], kGamma>(dst[i].m_v, ToGamma32<kGamma>(s, g), o, g);
        }
    }

    template <bool kGamma>
    static void OverLoop(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
    {
        const uint32_t o = ctx.m_opacity;
        const TGamma8 g = TGamma8::GetFor<kGamma>();
        const int32_t grouped = kGamma ? 0 : PaintGroups(false, o, dst, src, count);
        for (int32_t i = grouped; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if ((s >> 24) == 0)
                continue;
            const uint32_t d = dst[i].m_v;
            const uint32_t dA = d >> 24;
            if (dA == 0)
                dst[i].m_v = OverTransparent(s, o);
            else if (dA == 255)
                dst[i].m_v = RunKernel32<kernel::kModeKeep32[kMode], kGamma>(d, ToGamma32<kGamma>(s, g), o, g);
            else
                dst[i].m_v = RunKernel32<kernel::kModeOver32[kMode], kGamma>(d, ToGamma32<kGamma>(s, g), o, g);
        }
    }

    static constexpr TSpanFunc32To32 Keep = ByGamma<KeepLoop<false>, KeepLoop<true>>;
    static constexpr TSpanFunc32To32 Over = ByGamma<OverLoop<false>, OverLoop<true>>;
};

// ---- erase (ops 52..54) ----

// The amount is the source alpha, or 255 minus it outside: nothing for 0,
// the whole alpha when it and the opacity are both full, else the amount at
// opacity o, subtracted from the alpha or scaling it down. The colour stays.
template <bool kOutside, bool kScale>
void PaintErase(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t sA = src[i].m_v >> 24;
        uint32_t a = kOutside ? 255 - sA : sA;
        if (a == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        if (o != 255)
            a = Div255(a * o);
        else if (a == 255) {
            dst[i].m_v = d & kColour;
            continue;
        }
        const uint32_t dA = d >> 24;
        dst[i].m_v = WithAlpha32(d, kScale ? dA - Div255(a * dA) : (dA > a ? dA - a : 0));
    }
}

// ---- keyed (op 63) and colour by alpha (op 64) ----

void PaintKeyed(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const uint32_t key = ctx.m_keyColor.m_v;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == key)
            continue;
        uint32_t d = dst[i].m_v;
        kernel::NormalProtect32(d, s, o);
        dst[i].m_v = d;
    }
}

void PaintColorByAlpha(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t colour = ctx.m_color.m_v;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t sA = src[i].m_v >> 24;
        if (sA == 0)
            continue;
        uint32_t d = dst[i].m_v;
        kernel::Normal32(d, colour, sA);
        dst[i].m_v = d;
    }
}

// ---- scaled span ----

void PaintScaledProtectNormal(uint32_t o, const TPixel32* srcRow, TPixel32* dst, int32_t count, int64_t pos,
                              int64_t step)
{
    for (int32_t i = 0; i < count; ++i, pos += step) {
        const uint32_t s = srcRow[pos >> 16].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        // At sA = o = 255 the mix is the copy of the colour bytes.
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = LerpColour32<false>(d, s, Div255(sA * o), TGamma8{});
    }
}

void PaintScaledNormal(uint32_t o, const TPixel32* srcRow, TPixel32* dst, int32_t count, int64_t pos, int64_t step)
{
    for (int32_t i = 0; i < count; ++i, pos += step) {
        const uint32_t s = srcRow[pos >> 16].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        if (dA == 0)
            d = o == 255 ? s : WithAlpha32(s, Scale256(sA, o));
        else if (sA == 255 && o == 255)
            d = s;
        else if (dA == 255)
            kernel::NormalProtect32(d, s, o);
        else
            kernel::Normal32(d, s, o);
        dst[i].m_v = d;
    }
}

} // namespace

TSpanFunc32To32 GetSpanFunc32To32(const TPaintContext32& ctx)
{
    static const CPainterTable<TSpanFunc32To32> table = [] {
        CPainterTable<TSpanFunc32To32> t(PaintCopy);
        SetModePainters<TModes, kernel::kModeCount - 1>(t);
        t.Set(PAINT_AND, PaintAnd);
        t.Set(PAINT_OR, PaintOr);
        t.Set(PAINT_PROTECT_NORMAL, ByGamma<PaintProtectNormal<false>, PaintProtectNormal<true>>);
        t.Set(PAINT_NORMAL, PaintNormal);
        t.Set(PAINT_ERASE, PaintErase<false, false>);
        t.Set(PAINT_ERASE_OUTSIDE, PaintErase<true, false>);
        t.Set(PAINT_ERASE_SCALE, PaintErase<false, true>);
        t.Set(PAINT_KEYED, PaintKeyed);
        t.Set(PAINT_COLOR_BY_ALPHA, PaintColorByAlpha);
        return t;
    }();
    return table.Get(ctx.m_op);
}

void PaintSpanScaled32To32(const TPaintContext32& ctx, const TPixel32* srcRow, TPixel32* dstRow, int32_t dstX,
                           int32_t count, int64_t srcPos, int64_t step)
{
    if (srcRow == nullptr || dstRow == nullptr)
        return;
    TPixel32* dst = dstRow + dstX;
    switch (ctx.m_op) {
    case PAINT_COPY:
        for (int32_t i = 0; i < count; ++i, srcPos += step)
            dst[i].m_v = srcRow[srcPos >> 16].m_v;
        break;
    case PAINT_PROTECT_NORMAL:
        PaintScaledProtectNormal(ctx.m_opacity, srcRow, dst, count, srcPos, step);
        break;
    case PAINT_NORMAL:
        PaintScaledNormal(ctx.m_opacity, srcRow, dst, count, srcPos, step);
        break;
    default:
        break;
    }
}

} // namespace vask
