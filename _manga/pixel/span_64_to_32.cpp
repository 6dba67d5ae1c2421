// Span painters from 64-bit sources into 32-bit destinations and their lookup.
//
// A source channel enters a 32-bit pixel as its high byte (S8 = S >> 8,
// A8 = Sa >> 8); the context opacity o is a byte. The gamma form mixes the
// colour channels in linear light through the 8-bit tables.
#include "_manga/pixel/span_painter_common.h"

#include "_manga/core/cpu_features.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VASK_SPAN_AVX2 __attribute__((target("avx2")))
#endif

namespace vask {

namespace {

typedef TPaintContext32 TCtx;

#if defined(VASK_SPAN_AVX2)
// Asked once, at start-up, for the choice every row makes; a row painted
// before then takes the SSE2 form, to the same values.
const bool g_rowsOnAvx2 = CpuHasAvx2();
#endif

// The chunk steps of a row, inlined into each row painter so that a short
// row pays no calls between them.
#define VASK_ROW_STEP inline __attribute__((always_inline))

inline uint32_t Converted(const TPixel64& s) { return ToPixel32(s).m_v; }

// The alpha a transparent destination takes from source alpha Sa at opacity o.
inline uint32_t AlphaOntoClear(uint32_t Sa, uint32_t o)
{
    return o == 255 ? Sa >> 8 : (Sa * o) >> 16;
}

// ---- convert (op 0 and the default), nothing (op 27) ----

// The high byte of each channel: on SSE2 four pixels from two loads, the
// shifted channels packed back into bytes in their B, G, R, A order.
void Convert(const TCtx&, TPixel32* dst, const TPixel64* src, int32_t count)
{
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i first = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), 8);
        const __m128i second = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 2)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(first, second));
    }
#endif
    for (; i < count; ++i)
        dst[i] = ToPixel32(src[i]);
}

constexpr int32_t kConvertChunk = 256;

// A chunk of source converted for a vector row, with what the painters of
// the source-over rule store over the transparent pixels the source paints.
struct TOntoClear {
    uint32_t m_converted[kConvertChunk];
    // All ones where the destination is transparent and the source alpha is
    // not 0: there the painters' value m_onto replaces the row's.
    uint32_t m_clear[kConvertChunk];
    uint32_t m_onto[kConvertChunk];
};

inline void PrepareOntoClearPixel(TOntoClear& chunk, int32_t i, uint32_t d, const TPixel64& s, uint32_t o,
                                  bool& rowPaints)
{
    const uint32_t converted = Converted(s);
    const bool paints = s.m_a != 0;
    const bool clear = paints && Channel32(d, 3) == 0;
    chunk.m_converted[i] = converted;
    chunk.m_clear[i] = clear ? ~0u : 0u;
    chunk.m_onto[i] = WithAlpha32(converted, AlphaOntoClear(s.m_a, o));
    rowPaints = rowPaints || (paints && !clear);
}

#if defined(VASK_SPAN_AVX2)
// One group of eight of PrepareOntoClear on AVX2, from pixel i: the SSE2
// groups' arithmetic on twice the width, the two vectors of four source
// pixels put back in order after packing; rowMask gathers the pixels that
// have something to mix.
VASK_SPAN_AVX2 inline __attribute__((always_inline)) void PrepareOntoClearGroupAvx2(
    const TPixel32* dst, const TPixel64* src, int32_t i, uint32_t o, TOntoClear& chunk, __m256i& rowMask)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i opacity = _mm256_set1_epi32(static_cast<int32_t>(o));
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 4));
    // Packing works within 128-bit halves: pixels 0, 1, 4, 5 | 2, 3, 6, 7 until permuted.
    const __m256i converted = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(_mm256_srli_epi16(first, 8), _mm256_srli_epi16(second, 8)), _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i alpha = _mm256_permute4x64_epi64(
        _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(_mm256_srli_epi64(first, 48)),
                                              _mm256_castsi256_ps(_mm256_srli_epi64(second, 48)),
                                              _MM_SHUFFLE(2, 0, 2, 0))),
        _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i onto = o == 255 ? _mm256_srli_epi32(alpha, 8) : _mm256_mulhi_epu16(alpha, opacity);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i none = _mm256_cmpeq_epi32(alpha, zero);
    const __m256i clear = _mm256_andnot_si256(none, _mm256_cmpeq_epi32(_mm256_srli_epi32(d, 24), zero));
    rowMask = _mm256_or_si256(rowMask, _mm256_andnot_si256(_mm256_or_si256(none, clear), _mm256_set1_epi32(-1)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(chunk.m_converted + i), converted);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(chunk.m_clear + i), clear);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(chunk.m_onto + i),
                        _mm256_or_si256(_mm256_and_si256(converted, colour), _mm256_slli_epi32(onto, 24)));
}

// PrepareOntoClear on AVX2 in groups of eight, the last group moved back to
// end at count: a pixel's entries depend on that pixel alone, so a pixel
// prepared twice gets the same ones. How many pixels it took (none of fewer
// than eight); rowPaints as there.
VASK_SPAN_AVX2 int32_t PrepareOntoClearAvx2(const TPixel32* dst, const TPixel64* src, int32_t count, uint32_t o,
                                            TOntoClear& chunk, bool& rowPaints)
{
    if (count < 8)
        return 0;
    __m256i rowMask = _mm256_setzero_si256();
    for (int32_t i = 0; i + 8 <= count; i += 8)
        PrepareOntoClearGroupAvx2(dst, src, i, o, chunk, rowMask);
    if (count % 8 != 0)
        PrepareOntoClearGroupAvx2(dst, src, count - 8, o, chunk, rowMask);
    rowPaints = rowPaints || !_mm256_testz_si256(rowMask, rowMask);
    return count;
}

// One group of eight of StoreOntoClear on AVX2, from pixel i.
VASK_SPAN_AVX2 inline __attribute__((always_inline)) void StoreOntoClearGroupAvx2(TPixel32* dst,
                                                                                   const TOntoClear& chunk, int32_t i)
{
    const __m256i clear = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk.m_clear + i));
    const __m256i onto = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk.m_onto + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_or_si256(_mm256_and_si256(clear, onto), _mm256_andnot_si256(clear, d)));
}

// StoreOntoClear on AVX2 in groups of eight, the last group moved back to
// end at count: storing a pixel twice stores the same value. How many pixels
// it took (none of fewer than eight).
VASK_SPAN_AVX2 int32_t StoreOntoClearAvx2(TPixel32* dst, const TOntoClear& chunk, int32_t count)
{
    if (count < 8)
        return 0;
    for (int32_t i = 0; i + 8 <= count; i += 8)
        StoreOntoClearGroupAvx2(dst, chunk, i);
    if (count % 8 != 0)
        StoreOntoClearGroupAvx2(dst, chunk, count - 8);
    return count;
}
#endif

// Fills chunk for count pixels (at most kConvertChunk); whether any pixel the source
// paints is not transparent, so that the row has something to mix.
VASK_ROW_STEP bool PrepareOntoClear(const TPixel32* dst, const TPixel64* src, int32_t count, uint32_t o,
                                    TOntoClear& chunk)
{
    bool rowPaints = false;
    int32_t i = 0;
#if defined(VASK_SPAN_AVX2)
    if (g_rowsOnAvx2)
        i = PrepareOntoClearAvx2(dst, src, count, o, chunk, rowPaints);
    if (i == count)
        return rowPaints;
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i opacity = _mm_set1_epi32(static_cast<int32_t>(o));
    __m128i rowMask = zero;
    for (; i + 4 <= count; i += 4) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 2));
        const __m128i converted = _mm_packus_epi16(_mm_srli_epi16(first, 8), _mm_srli_epi16(second, 8));
        // The four source alphas, one a 32-bit lane.
        const __m128i alpha = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(_mm_srli_epi64(first, 48)),
                                                              _mm_castsi128_ps(_mm_srli_epi64(second, 48)),
                                                              _MM_SHUFFLE(2, 0, 2, 0)));
        // AlphaOntoClear: the high halves of the lanes are 0, so mulhi gives (Sa o) >> 16.
        const __m128i onto = o == 255 ? _mm_srli_epi32(alpha, 8) : _mm_mulhi_epu16(alpha, opacity);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i none = _mm_cmpeq_epi32(alpha, zero);
        const __m128i clear = _mm_andnot_si128(none, _mm_cmpeq_epi32(_mm_srli_epi32(d, 24), zero));
        rowMask = _mm_or_si128(rowMask, _mm_andnot_si128(_mm_or_si128(none, clear), _mm_set1_epi32(-1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(chunk.m_converted + i), converted);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(chunk.m_clear + i), clear);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(chunk.m_onto + i),
                         _mm_or_si128(_mm_and_si128(converted, colour), _mm_slli_epi32(onto, 24)));
    }
    rowPaints = rowPaints || _mm_movemask_epi8(rowMask) != 0;
#endif
    for (; i < count; ++i)
        PrepareOntoClearPixel(chunk, i, dst[i].m_v, src[i], o, rowPaints);
    return rowPaints;
}

// The painters' value over the first count pixels where chunk marks them.
VASK_ROW_STEP void StoreOntoClear(TPixel32* dst, const TOntoClear& chunk, int32_t count)
{
    int32_t i = 0;
#if defined(VASK_SPAN_AVX2)
    if (g_rowsOnAvx2)
        i = StoreOntoClearAvx2(dst, chunk, count);
    if (i == count)
        return;
#endif
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i clear = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.m_clear + i));
        const __m128i onto = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.m_onto + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_and_si128(clear, onto), _mm_andnot_si128(clear, d)));
    }
#endif
    for (; i < count; ++i)
        dst[i].m_v = (chunk.m_clear[i] & chunk.m_onto[i]) | (~chunk.m_clear[i] & dst[i].m_v);
}

// Runs a 32-bit vector row on the source converted a chunk at a time, and
// kPixels on the pixels of each chunk the row leaves; without a row
// kPixels paints everything. Over a transparent pixel the painters store the
// converted colour with alpha AlphaOntoClear wherever the source alpha is not
// 0, where the rows of the source-over rule may differ: those pixels take
// the painters' value, and a chunk whose every painted pixel is such a one
// (or where the source paints nothing) takes no row at all.
template <TSpanFunc64To32 kPixels>
VASK_ROW_STEP void PaintConvertedBy(TVectorRow32 row, bool keepAlpha, const TCtx& ctx, TPixel32* dst,
                                    const TPixel64* src, int32_t count)
{
    if (row == nullptr) {
        kPixels(ctx, dst, src, count);
        return;
    }
    const uint32_t o = ctx.m_opacity;
    if (keepAlpha) {
        uint32_t converted[kConvertChunk];
        for (int32_t x = 0; x < count; x += kConvertChunk) {
            const int32_t n = std::min(kConvertChunk, count - x);
            // TPixel32 is its one 32-bit value.
            Convert(ctx, reinterpret_cast<TPixel32*>(converted), src + x, n);
            const int32_t done = row(&dst[x].m_v, converted, n, o);
            kPixels(ctx, dst + x + done, src + x + done, n - done);
        }
        return;
    }
    TOntoClear chunk;
    for (int32_t x = 0; x < count; x += kConvertChunk) {
        const int32_t n = std::min(kConvertChunk, count - x);
        if (!PrepareOntoClear(dst + x, src + x, n, o, chunk)) {
            StoreOntoClear(dst + x, chunk, n);
            continue;
        }
        const int32_t done = row(&dst[x].m_v, chunk.m_converted, n, o);
        StoreOntoClear(dst + x, chunk, done);
        kPixels(ctx, dst + x + done, src + x + done, n - done);
    }
}

// PaintConvertedBy with the kernel row of a kernel index (the mode's place in
// the op table); none in the gamma form. Over opaque pixels the mode
// painters run the keep-alpha kernel, which equals the source-over one but
// for hue (normal mixes there as the keep-alpha kernel does too, see Normal).
template <TSpanFunc64To32 kPixels>
void PaintConverted(int32_t index, bool keepAlpha, const TCtx& ctx, TPixel32* dst, const TPixel64* src,
                    int32_t count)
{
    // Over opaque grey pixels the painter runs hue's keep-alpha kernel, which
    // keeps them, and its source-over kernel does not.
    const bool hueOver = !keepAlpha && index == PAINT_HUE - PAINT_NORMAL;
    const TVectorRow32 row = ctx.m_gamma || hueOver ? nullptr : GetVectorRow32(index, keepAlpha);
    PaintConvertedBy<kPixels>(row, keepAlpha, ctx, dst, src, count);
}

void Nothing(const TCtx&, TPixel32*, const TPixel64*, int32_t) {}

// ---- normal keeping alpha (op 4) ----

template <bool kGamma>
void NormalProtectLoop(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
{
    const TGamma8 g = TGamma8::Get();
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t Sa = src[i].m_a;
        if (Sa == 0)
            continue;
        const uint32_t s = Converted(src[i]);
        const uint32_t d = dst[i].m_v;
        if (Sa == 65535 && o == 255)
            dst[i].m_v = WithAlpha32(s, Channel32(d, 3));
        else
            dst[i].m_v = LerpColour32<kGamma>(d, s, Div255((Sa >> 8) * o), g);
    }
}

// Without gamma op 4 is the kernel's keep-alpha normal of the converted source.
void NormalProtect(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
{
    PaintConverted<ByGamma<NormalProtectLoop<false>, NormalProtectLoop<true>>>(0, true, ctx, dst, src, count);
}

// ---- normal compositing (op 28) ----

template <bool kGamma>
void NormalLoop(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
{
    const TGamma8 g = TGamma8::Get();
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t Sa = src[i].m_a;
        if (Sa == 0)
            continue;
        const uint32_t s = Converted(src[i]);
        const uint32_t d = dst[i].m_v;
        const uint32_t da = Channel32(d, 3);
        if (da == 0) {
            dst[i].m_v = WithAlpha32(s, AlphaOntoClear(Sa, o));
        } else if (Sa == 65535 && o == 255) {
            dst[i].m_v = WithAlpha32(s, 255);
        } else {
            const uint32_t h = o * (Sa >> 8);
            const uint32_t l = Div255(h);
            if (da == 255) {
                dst[i].m_v = LerpColour32<kGamma>(d, s, l, g);
                continue;
            }
            const uint32_t V = h + (255 - l) * da;
            if (V == 0)
                continue;
            dst[i].m_v = WithAlpha32(OverColour32<kGamma>(d, s, h, (255 - l) * da, V, g), Div255(V));
        }
    }
}

// Without gamma op 28 is the vector row of normal that mixes over opaque
// pixels as NormalLoop does. Over a rectangle the row is looked up once.
void NormalRows(const TCtx& ctx, TPixel32* dst, ptrdiff_t dstStride, const TPixel64* src, ptrdiff_t srcStride,
                int32_t count, int32_t rows)
{
    const TVectorRow32 row = ctx.m_gamma ? nullptr : GetVectorLerpOverRow32();
    for (int32_t r = 0; r < rows; ++r) {
        PaintConvertedBy<ByGamma<NormalLoop<false>, NormalLoop<true>>>(row, false, ctx, dst, src, count);
        dst = NextRow(dst, dstStride);
        src = NextRow(src, srcStride);
    }
}

void Normal(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
{
    NormalRows(ctx, dst, 0, src, 0, count, 1);
}

// ---- the mode loops (ops 5..26 and 29..51) ----

template <int kMode>
struct TModes {
    // Every pixel, whatever its source alpha.
    template <bool kGamma>
    static void KeepLoop(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
    {
        const TGamma8 g = TGamma8::Get();
        const uint32_t o = ctx.m_opacity;
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = ToGamma32<kGamma>(Converted(src[i]), g);
            dst[i].m_v = RunKernel32<kernel::kModeKeep32[kMode], kGamma>(dst[i].m_v, s, o, g);
        }
    }

    template <bool kGamma>
    static void OverLoop(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
    {
        const TGamma8 g = TGamma8::Get();
        const uint32_t o = ctx.m_opacity;
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t Sa = src[i].m_a;
            if (Sa == 0)
                continue;
            const uint32_t s = Converted(src[i]);
            const uint32_t d = dst[i].m_v;
            const uint32_t da = Channel32(d, 3);
            if (da == 0)
                dst[i].m_v = WithAlpha32(s, AlphaOntoClear(Sa, o));
            else if (da == 255)
                dst[i].m_v = RunKernel32<kernel::kModeKeep32[kMode], kGamma>(d, ToGamma32<kGamma>(s, g), o, g);
            else
                dst[i].m_v = RunKernel32<kernel::kModeOver32[kMode], kGamma>(d, ToGamma32<kGamma>(s, g), o, g);
        }
    }

    // Without gamma the loops are the mode's kernels but over transparent
    // pixels (source-over rule).
    static void Keep(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
    {
        PaintConverted<ByGamma<KeepLoop<false>, KeepLoop<true>>>(kMode, true, ctx, dst, src, count);
    }
    static void Over(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
    {
        PaintConverted<ByGamma<OverLoop<false>, OverLoop<true>>>(kMode, false, ctx, dst, src, count);
    }
};

// ---- erasing (ops 52..55): only the alpha byte changes ----

enum TEraseKind { ERASE_SUBTRACT, ERASE_SCALE };

// The amount b is A8, or 255 - A8 outside: nothing for 0, the whole alpha
// when b and o are both full, else b at opacity o, subtracted from the alpha
// or scaled by it first.
template <bool kOutside, TEraseKind kKind>
void Erase(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t a8 = src[i].m_a >> 8;
        uint32_t b = kOutside ? 255 - a8 : a8;
        if (b == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        const uint32_t da = Channel32(d, 3);
        uint32_t na;
        if (o == 255 && b == 255)
            na = 0;
        else {
            if (o != 255)
                b = Div255(b * o);
            na = kKind == ERASE_SUBTRACT ? (da > b ? da - b : 0) : da - Div255(b * da);
        }
        dst[i].m_v = WithAlpha32(d, na);
    }
}

} // namespace

TSpanFunc64To32 GetSpanFunc64To32(const TPaintContext32& ctx)
{
    static const CPainterTable<TSpanFunc64To32> table = [] {
        CPainterTable<TSpanFunc64To32> t(Convert);
        // Keep-alpha painters of modes 1..22 (add .. hardmix), alpha-compositing
        // painters of modes 1..23 (add .. inverse).
        SetKeepModePainters<TModes, 1>(t, std::make_integer_sequence<int, kernel::kModeCount - 2>());
        SetOverModePainters<TModes, 1>(t, std::make_integer_sequence<int, kernel::kModeCount - 1>());
        t.Set(PAINT_PROTECT_NORMAL, NormalProtect);
        t.Set(PAINT_PROTECT_INVERSE, Nothing);
        t.Set(PAINT_NORMAL, Normal);
        t.Set(PAINT_ERASE, Erase<false, ERASE_SUBTRACT>);
        t.Set(PAINT_ERASE_OUTSIDE, Erase<true, ERASE_SUBTRACT>);
        t.Set(PAINT_ERASE_SCALE, Erase<false, ERASE_SCALE>);
        t.Set(PAINT_ERASE_OUTSIDE_SCALE, Erase<true, ERASE_SCALE>);
        return t;
    }();
    return table.Get(ctx.m_op);
}

void PaintSpanRows64To32(const TPaintContext32& ctx, TSpanFunc64To32 painter, const TPixel64* srcRow,
                         ptrdiff_t srcStride, TPixel32* dstRow, ptrdiff_t dstStride, int32_t count, int32_t rows)
{
    PaintRowsWithNormal<Normal, NormalRows>(ctx, painter, srcRow, srcStride, dstRow, dstStride, count, rows);
}

} // namespace vask
