// Span painters from 8-bit coverage rows into 64-bit pixels (four 16-bit
// channels B, G, R, A): the context colour is painted with the coverage, the
// 16-bit opacity, the texture and the radial dab profile.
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

typedef TPaintContext64 TCtx;

#if defined(VASK_SPAN_AVX2)
// Asked once, at start-up, for the choice every row makes; a row painted
// before then takes the SSE2 form, to the same values.
const bool g_rowsOnAvx2 = CpuHasAvx2();
#endif

constexpr uint32_t kFull = 65535;

inline bool SameColour(const TPixel64& a, const TPixel64& b)
{
    return a.m_b == b.m_b && a.m_g == b.m_g && a.m_r == b.m_r;
}

inline bool SamePixel(const TPixel64& a, const TPixel64& b)
{
    return SameColour(a, b) && a.m_a == b.m_a;
}

// Source-over alpha weight: Div65535(da * 65535 + c * Ca - sa * da), taken
// modulo 2^32 as the result itself fits.
inline uint32_t OverAlpha(uint32_t da, uint32_t cCa, uint32_t sa)
{
    return Div65535(da * kFull + cCa - sa * da);
}

// The colour bits of C for the kernels, through the forward table when kGamma.
template <bool kGamma>
uint64_t KernelColour(const TPixel64& c, const TGamma16& g)
{
    return WithAlpha64(LoadPixel64(ToGamma64<kGamma>(c, g)), 0);
}

// ---- normal paint (op 28 and the default) ----

// The dabs' 64-bit source-over at an alpha per pixel, the widest row this
// processor runs.
TVectorDabAlphaRow64 GetDabOverRow64()
{
    static const TVectorDabAlphaRow64 s_row = [] {
        const TVectorDabAlphaRow64 avx2 = GetVectorDabAlphaRow64Avx2();
        return avx2 != nullptr ? avx2 : GetVectorDabAlphaRow64Sse2();
    }();
    return s_row;
}

// The pixels of a row handed to the vector rows at a time.
constexpr int32_t kNormalPiece = 128;

#if defined(__SSE2__)
// Whether the eight samples in the low bytes are all 0.
inline bool AllEightZero(__m128i bytes)
{
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())) & 0xFF) == 0xFF;
}

// The first pass of NormalOpaqueColour over the whole groups of eight of n
// pixels when the coverage is the sample's alone (no texture, no profile):
// c = s x 257, through Div65535 with the opacity below full, stored with the
// colour over transparent pixels, kept in alphas for the others that s
// covers (kDabSkip64 elsewhere); a group of eight 0 samples does not touch
// the row. How many pixels it took; blend is set when an alpha was kept.
int32_t SortPlainCoverage(const TPixel8* src, TPixel64* row, int32_t n, uint32_t o, uint64_t colourOnly,
                          double* alphas, bool& blend)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi64x(static_cast<long long>(colourOnly));
    const __m128i opacity = _mm_set1_epi16(static_cast<int16_t>(o));
    const __m128d skip = _mm_set1_pd(kDabSkip64);
    __m128i kept = zero;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i));
        // Eight samples of 0 leave their pixels as they are: the row is not read.
        if (AllEightZero(bytes)) {
            for (int32_t k = 0; k < 8; k += 2)
                _mm_storeu_pd(alphas + i + k, skip);
            continue;
        }
        const __m128i s = _mm_unpacklo_epi8(bytes, zero);
        const __m128i scaled = _mm_mullo_epi16(s, _mm_set1_epi16(257));
        const __m128i samples[2] = {_mm_unpacklo_epi16(scaled, zero), _mm_unpackhi_epi16(scaled, zero)};
        __m128i c[2] = {samples[0], samples[1]};
        if (o != kFull) {
            // Div65535 of the 32-bit products, which stay below 2^32 - 2^16.
            const __m128i lo = _mm_mullo_epi16(scaled, opacity);
            const __m128i hi = _mm_mulhi_epu16(scaled, opacity);
            for (int32_t h = 0; h < 2; ++h) {
                const __m128i x = _mm_add_epi32(h == 0 ? _mm_unpacklo_epi16(lo, hi) : _mm_unpackhi_epi16(lo, hi),
                                                _mm_set1_epi32(1));
                c[h] = _mm_srli_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 16)), 16);
            }
        }
        for (int32_t pair = 0; pair < 4; ++pair) {
            TPixel64* p = row + i + 2 * pair;
            // The pair's two coverages as 64-bit lanes, and its samples (the
            // coverage may be 0 where they are not) in the four 16-bit lanes of their pixel.
            const __m128i quad = c[pair >> 1];
            const __m128i wide = (pair & 1) == 0 ? _mm_unpacklo_epi32(quad, quad) : _mm_unpackhi_epi32(quad, quad);
            const __m128i sampleQuad = samples[pair >> 1];
            const __m128i sampleWide = (pair & 1) == 0 ? _mm_unpacklo_epi32(sampleQuad, sampleQuad)
                                                       : _mm_unpackhi_epi32(sampleQuad, sampleQuad);
            const __m128i spread = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sampleWide, 0), 0);
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i clear = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_cmpeq_epi16(d, zero), 0xFF), 0xFF);
            const __m128i covered = _mm_andnot_si128(_mm_cmpeq_epi16(spread, zero), _mm_set1_epi32(-1));
            const __m128i paint = _mm_and_si128(clear, covered);
            const __m128i mix = _mm_andnot_si128(clear, covered);
            const __m128i painted = _mm_or_si128(colour, _mm_slli_epi64(wide, 48));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                             _mm_or_si128(_mm_and_si128(paint, painted), _mm_andnot_si128(paint, d)));
            const __m128d values = _mm_cvtepi32_pd(_mm_shuffle_epi32(wide, _MM_SHUFFLE(3, 1, 2, 0)));
            const __m128d mixMask = _mm_castsi128_pd(mix);
            _mm_storeu_pd(alphas + i + 2 * pair, _mm_or_pd(_mm_and_pd(mixMask, values), _mm_andnot_pd(mixMask, skip)));
            kept = _mm_or_si128(kept, mix);
        }
    }
    blend = blend || _mm_movemask_epi8(kept) != 0;
    return i;
}
#endif

#if defined(VASK_SPAN_AVX2)
// SortPlainCoverage on AVX2: a group of eight as two vectors of four pixels,
// each pixel a 64-bit lane, with the same c, stores and alphas.
VASK_SPAN_AVX2 int32_t SortPlainCoverageAvx2(const TPixel8* src, TPixel64* row, int32_t n, uint32_t o,
                                             uint64_t colourOnly, double* alphas, bool& blend)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_set1_epi64x(static_cast<long long>(colourOnly));
    const __m256i opacity = _mm256_set1_epi32(static_cast<int32_t>(o));
    const __m256d skip = _mm256_set1_pd(kDabSkip64);
    __m256i kept = zero;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i));
        if (AllEightZero(bytes)) {
            _mm256_storeu_pd(alphas + i, skip);
            _mm256_storeu_pd(alphas + i + 4, skip);
            continue;
        }
        const __m256i s = _mm256_cvtepu8_epi32(bytes);
        __m256i c = _mm256_mullo_epi32(s, _mm256_set1_epi32(257));
        if (o != kFull) {
            // Div65535 of the products, which stay below 2^32 - 2^16.
            const __m256i x = _mm256_add_epi32(_mm256_mullo_epi32(c, opacity), _mm256_set1_epi32(1));
            c = _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 16)), 16);
        }
        for (int32_t half = 0; half < 2; ++half) {
            TPixel64* p = row + i + 4 * half;
            const __m128i quad = half == 0 ? _mm256_castsi256_si128(c) : _mm256_extracti128_si256(c, 1);
            const __m128i sampleQuad = half == 0 ? _mm256_castsi256_si128(s) : _mm256_extracti128_si256(s, 1);
            const __m256i wide = _mm256_cvtepu32_epi64(quad);
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i clear = _mm256_cmpeq_epi64(_mm256_srli_epi64(d, 48), zero);
            const __m256i covered = _mm256_xor_si256(_mm256_cmpeq_epi64(_mm256_cvtepu32_epi64(sampleQuad), zero),
                                                     _mm256_set1_epi32(-1));
            const __m256i paint = _mm256_and_si256(clear, covered);
            const __m256i mix = _mm256_andnot_si256(clear, covered);
            const __m256i painted = _mm256_or_si256(colour, _mm256_slli_epi64(wide, 48));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(d, painted, paint));
            _mm256_storeu_pd(alphas + i + 4 * half,
                             _mm256_blendv_pd(skip, _mm256_cvtepi32_pd(quad), _mm256_castsi256_pd(mix)));
            kept = _mm256_or_si256(kept, mix);
        }
    }
    blend = blend || !_mm256_testz_si256(kept, kept);
    return i;
}
#endif

// The first pass of NormalOpaqueColour, the widest this processor runs.
int32_t SortPlainCoverageRow(const TPixel8* src, TPixel64* row, int32_t n, uint32_t o, uint64_t colourOnly,
                             double* alphas, bool& blend)
{
#if defined(VASK_SPAN_AVX2)
    if (g_rowsOnAvx2)
        return SortPlainCoverageAvx2(src, row, n, o, colourOnly, alphas, blend);
#endif
#if defined(__SSE2__)
    return SortPlainCoverage(src, row, n, o, colourOnly, alphas, blend);
#else
    return 0;
#endif
}

// Normal paint of an opaque colour without gamma: case for case the dabs'
// source-over (BlendDabOver64) of the colour at the pixel's coverage, s = 0
// left alone. Transparent pixels (most of a fresh work image) just take the
// colour at that coverage; the rest run through the dabs' vector rows, the
// pixels past their last whole group through the kernel. Rows rows of
// count pixels, strides apart, all with the coverage of cov: the caller
// passes more than one row only when the coverage has no texture and no
// profile, so that the span position does not matter.
void NormalOpaqueColour(const TCtx& ctx, const CSpanCoverage& cov, TPixel64* dst, ptrdiff_t dstStride,
                        const TPixel8* src, ptrdiff_t srcStride, int32_t count, int32_t rows)
{
    const TVectorDabAlphaRow64 vector = GetDabOverRow64();
    const uint64_t colour = LoadPixel64(ctx.m_color);
    const uint32_t o = ctx.m_opacity;
    double alphas[kNormalPiece];
    const bool plain = !cov.HasTexture() && !cov.HasProfile();
    const uint64_t colourOnly = WithAlpha64(colour, 0);
    for (int32_t r = 0; r < rows; ++r, dst = NextRow(dst, dstStride), src = NextRow(src, srcStride)) {
        for (int32_t first = 0; first < count; first += kNormalPiece) {
            const int32_t n = std::min(kNormalPiece, count - first);
            TPixel64* row = dst + first;
            bool blend = false;
            // The first pass takes whole groups of eight only.
            int32_t i = plain && n >= 8 ? SortPlainCoverageRow(src + first, row, n, o, colourOnly, alphas, blend) : 0;
            for (; i < n; ++i) {
                const uint32_t s = src[first + i].m_v;
                alphas[i] = kDabSkip64;
                if (s == 0)
                    continue;
                // Without texture and profile the coverage is the sample's alone.
                const uint32_t c = !plain        ? Coverage16(cov, s, o, first + i)
                                   : o == kFull ? s * 257
                                                : Div65535(s * 257 * o);
                if (row[i].m_a == 0) {
                    StorePixel64(row[i], colourOnly | uint64_t(c) << 48);
                    continue;
                }
                alphas[i] = c;
                blend = true;
            }
            if (!blend)
                continue;
            for (int32_t i = vector != nullptr ? vector(row, alphas, n, colour) : 0; i < n; ++i) {
                if (alphas[i] == kDabSkip64)
                    continue;
                uint64_t pixel = LoadPixel64(row[i]);
                kernel::DabOver64(pixel, colour, static_cast<uint32_t>(alphas[i]));
                StorePixel64(row[i], pixel);
            }
        }
    }
}

template <bool kGamma>
void NormalLoop(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    if (!kGamma && ctx.m_color.m_a == kFull) {
        NormalOpaqueColour(ctx, cov, dst, 0, src, 0, count, 1);
        return;
    }
    const TGamma16 g = TGamma16::Get();
    const TPixel64 col = ctx.m_color;
    const uint32_t ca = col.m_a;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t c = Coverage16(cov, s, o, i);
        TPixel64 d = dst[i];
        const uint32_t da = d.m_a;
        if (da == 0) {
            SetColour64(d, col);
            d.m_a = static_cast<uint16_t>(c);
        } else if (c == kFull) {
            d = col;
        } else {
            const uint32_t sa = Div65535(c * ca);
            if (da == kFull) {
                LerpColour64<kGamma>(d, col, sa, g);
            } else {
                const uint32_t v = OverAlpha(da, c * ca, sa);
                if (v == 0)
                    continue;
                const uint32_t u = Div65535(da * (kFull - sa));
                OverColour64<kGamma>(d, col, sa, u, v, g);
                d.m_a = static_cast<uint16_t>(v);
            }
        }
        dst[i] = d;
    }
}

// Op 28 and the default.
constexpr TSpanFunc8To64 kNormal = ByGamma<NormalLoop<false>, NormalLoop<true>>;

// Op 28 over a rectangle: an opaque colour without gamma whose coverage has
// no texture and no profile takes NormalOpaqueColour's set-up once, other
// contexts run row by row.
void NormalRows(const TCtx& ctx, TPixel64* dst, ptrdiff_t dstStride, const TPixel8* src, ptrdiff_t srcStride,
                int32_t count, int32_t rows)
{
    const CSpanCoverage cov(ctx);
    if (!ctx.m_gamma && ctx.m_color.m_a == kFull && !cov.HasTexture() && !cov.HasProfile())
        NormalOpaqueColour(ctx, cov, dst, dstStride, src, srcStride, count, rows);
    else
        PaintEachRow(ctx, kNormal, src, srcStride, dst, dstStride, count, rows);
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
        if (s == 0 || d.m_a == 0)
            continue;
        if (s == 255 && o == kFull)
            SetColour64(d, col);
        else
            LerpColour64<kGamma>(d, col, Div65535(s * 257 * o), g);
        dst[i] = d;
    }
}

// ---- the mode loops (ops 5..26 and 29..50) ----
// The source pixel is C with alpha s * 257, combined at the context opacity.

template <int kMode>
struct TModes {
    template <bool kGamma>
    static void KeepLoop(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
    {
        const TGamma16 g = TGamma16::Get();
        const uint64_t colour = KernelColour<kGamma>(ctx.m_color, g);
        const uint32_t o = ctx.m_opacity;
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if (s != 0)
                RunKernel64<kernel::kModeKeep64[kMode], kGamma>(dst[i], WithAlpha64(colour, s * 257), o, g);
        }
    }

    template <bool kGamma>
    static void OverLoop(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
    {
        const TGamma16 g = TGamma16::Get();
        const TPixel64 col = ctx.m_color;
        const uint64_t colour = KernelColour<kGamma>(col, g);
        const uint32_t o = ctx.m_opacity;
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if (s == 0)
                continue;
            TPixel64& d = dst[i];
            const uint32_t sa = s * 257;
            if (d.m_a == 0) {
                SetColour64(d, col);
                d.m_a = static_cast<uint16_t>(o == kFull ? sa : Div65535(sa * o));
            } else if (d.m_a == kFull) {
                RunKernel64<kernel::kModeKeep64[kMode], kGamma>(d, WithAlpha64(colour, sa), o, g);
            } else {
                RunKernel64<kernel::kModeOver64[kMode], kGamma>(d, WithAlpha64(colour, sa), o, g);
            }
        }
    }

    static constexpr TSpanFunc8To64 Keep = ByGamma<KeepLoop<false>, KeepLoop<true>>;
    static constexpr TSpanFunc8To64 Over = ByGamma<OverLoop<false>, OverLoop<true>>;
};

// Ops 27 and 51: the inverse mode paints nothing into 64-bit pixels.
void Unchanged(const TCtx&, TPixel64*, const TPixel8*, int32_t) {}

// ---- erasing ----

// The 16-bit alpha that 8-bit coverage c takes away at the 16-bit opacity o.
inline uint32_t ErasedAlpha(uint32_t c, uint32_t o)
{
    const uint32_t full = c == 255 ? kFull : c * 256;
    return o == kFull ? full : Div65535(o * full);
}

// Op 52: the coverage at the opacity subtracted from the alpha.
void Erase(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const int32_t da = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(std::max(da - int32_t(ErasedAlpha(s, o)), 0));
    }
}

// Op 53: the coverage the source lacks, at the opacity, subtracted from the alpha.
void EraseOutside(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 255)
            continue;
        const int32_t da = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(std::max(da - int32_t(ErasedAlpha(255 - s, o)), 0));
    }
}

void EraseScale(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        if (o == kFull && s == 255) {
            dst[i] = TPixel64{0, 0, 0, 0};
            continue;
        }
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
            OverColour64<false>(d, col, sa, Div65535(da * (kFull - sa)), v, g);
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
        if (da == 0) {
            SetColour64(d, col);
        } else {
            const uint32_t c = Coverage16(cov, s, o, i);
            const uint32_t sa = Div65535(c * ca);
            const uint32_t v = OverAlpha(da, c * ca, sa);
            if (v == 0)
                continue;
            OverColour64<false>(d, col, sa, Div65535(da * (kFull - sa)), v, g);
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
        if (da < c) {
            SetColour64(d, col);
            d.m_a = static_cast<uint16_t>(c);
        } else if (da == 0 || (c == kFull && ca == kFull)) {
            SetColour64(d, col);
        } else {
            const uint32_t sa = Div65535(ca * c);
            if (da == kFull) {
                LerpColour64<false>(d, col, sa, g);
            } else {
                const uint32_t v = OverAlpha(da, ca * c, sa);
                if (v == 0)
                    continue;
                OverColour64<false>(d, col, sa, Div65535(da * (kFull - sa)), v, g);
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
        if (s == 0 || s * 256 < dst[i].m_a)
            dst[i].m_a = static_cast<uint16_t>(s * 256);
    }
}

// ---- thresholds (ops 68..70): where the source is at least half ----

template <TBlendFunc64 kKernel>
void Threshold(const TCtx& ctx, TPixel64* dst, const TPixel8* src, int32_t count)
{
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
        if (src[i].m_v >= 128)
            dst[i].m_a = static_cast<uint16_t>(std::max(int32_t(dst[i].m_a) - o, 0));
    }
}

} // namespace

TSpanFunc8To64 GetSpanFunc8To64(const TPaintContext64& ctx)
{
    static const CPainterTable<TSpanFunc8To64> table = [] {
        CPainterTable<TSpanFunc8To64> t(kNormal);
        // Modes 1..22 (add .. hardmix); the inverse mode paints nothing.
        SetModePainters<TModes, kernel::kModeCount - 2>(t);
        t.Set(PAINT_PROTECT_NORMAL, ByGamma<NormalProtectLoop<false>, NormalProtectLoop<true>>);
        t.Set(PAINT_PROTECT_INVERSE, Unchanged);
        t.Set(PAINT_INVERSE, Unchanged);
        t.Set(PAINT_ERASE, Erase);
        t.Set(PAINT_ERASE_OUTSIDE, EraseOutside);
        t.Set(PAINT_ERASE_SCALE, EraseScale);
        t.Set(PAINT_NORMAL_SKIP_EQUAL, NormalSkipEqual);
        t.Set(PAINT_PROTECT_SKIP_EQUAL, ProtectSkipEqual);
        t.Set(PAINT_MAX, Max);
        t.Set(PAINT_ALPHA_MIN, AlphaMin);
        t.Set(PAINT_THRESHOLD_PROTECT, Threshold<kernel::NormalProtect64>);
        t.Set(PAINT_THRESHOLD, Threshold<kernel::Normal64>);
        t.Set(PAINT_THRESHOLD_ERASE, ThresholdErase);
        return t;
    }();
    return table.Get(ctx.m_op);
}

void PaintSpanRows8To64(const TPaintContext64& ctx, TSpanFunc8To64 painter, const TPixel8* srcRow, ptrdiff_t srcStride,
                        TPixel64* dstRow, ptrdiff_t dstStride, int32_t count, int32_t rows)
{
    PaintRowsWithNormal<kNormal, NormalRows>(ctx, painter, srcRow, srcStride, dstRow, dstStride, count, rows);
}

} // namespace vask
