// The normal painters into 32-bit pixels eight pixels at a time with AVX2,
// chosen at run time: 32 -> 32 op 4, op 28 of 8-bit coverage rows, the
// first pass of op 28 from 16-bit coverage at full opacity, the
// blended normal fill and octets of scattered pixels mixed over opaque.
// The arithmetic is that of the four-pixel SSE2 groups in span_32_to_32.cpp
// and span_8_to_32.cpp on twice the width: Div255 of 16-bit lanes as
// (x x 0x8081) >> 23, exact for every x up to 65025.
#include "_manga/pixel/span_32_simd.h"

#include "_manga/core/cpu_features.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/pixel_math.h"

namespace vask {

void SetOctetPixel(TPixelOctet& octet, int32_t k, int32_t x, uint32_t colour, uint32_t weight)
{
    octet.m_x[k] = x;
    const int32_t half = (k >> 1) & 1;
    const int32_t lane = (k >> 2) * 8 + (k & 1) * 4;
    for (int32_t channel = 0; channel < 4; ++channel) {
        octet.m_colour[half][lane + channel] = static_cast<uint16_t>((colour >> (8 * channel)) & 0xFFu);
        octet.m_weight[half][lane + channel] = static_cast<uint16_t>(weight);
    }
}

} // namespace vask

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#define VASK_AVX2 __attribute__((target("avx2")))

namespace vask {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

VASK_AVX2 inline __m256i Div255x16(__m256i x)
{
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(0x8081))), 7);
}

VASK_AVX2 inline __m256i Select(__m256i mask, __m256i ifSet, __m256i ifClear)
{
    return _mm256_blendv_epi8(ifClear, ifSet, mask);
}

VASK_AVX2 inline __m256i MixHalf(__m256i d16, __m256i s16, __m256i e16)
{
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), e16);
    return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(d16, inverse), _mm256_mullo_epi16(s16, e16)));
}

template <bool FullOpacity>
VASK_AVX2 inline __m256i WeightHalf(__m256i s16, __m256i o16)
{
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    return FullOpacity ? alpha : Div255x16(_mm256_mullo_epi16(alpha, o16));
}

// Per pixel: the weights e = Div255(sA x o) in every byte, and the mixes
// Div255(d x (255 - e) + s x e) per byte (the alpha byte meaningless).
template <bool FullOpacity>
VASK_AVX2 inline void Mix8(__m256i d, __m256i s, __m256i o16, __m256i& mixed, __m256i& weight)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    const __m256i eLo = WeightHalf<FullOpacity>(sLo, o16), eHi = WeightHalf<FullOpacity>(sHi, o16);
    mixed = _mm256_packus_epi16(MixHalf(_mm256_unpacklo_epi8(d, zero), sLo, eLo),
                                MixHalf(_mm256_unpackhi_epi8(d, zero), sHi, eHi));
    weight = _mm256_packus_epi16(eLo, eHi);
}

VASK_AVX2 inline __m256i Load8(const TPixel32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
VASK_AVX2 inline void Store8(TPixel32* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

VASK_AVX2 inline __m256i AlphaIs(__m256i v, uint32_t alpha)
{
    const __m256i mask = _mm256_set1_epi32(int32_t(kOpaque));
    return _mm256_cmpeq_epi32(_mm256_and_si256(v, mask), _mm256_set1_epi32(int32_t(alpha << 24)));
}

VASK_AVX2 inline bool AllLanes(__m256i mask) { return _mm256_movemask_epi8(mask) == -1; }

// Op 4 on eight pixels: pixels with source or destination alpha 0 stay.
template <bool FullOpacity>
VASK_AVX2 int32_t PaintProtectNormalByEight(uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const __m256i o16 = _mm256_set1_epi16(static_cast<int16_t>(o));
    const __m256i alpha = _mm256_set1_epi32(int32_t(kOpaque));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = Load8(dst + i);
        const __m256i s = Load8(src + i);
        const __m256i keep = _mm256_or_si256(AlphaIs(d, 0), AlphaIs(s, 0));
        if (AllLanes(keep))
            continue;
        __m256i mixed, weight;
        Mix8<FullOpacity>(d, s, o16, mixed, weight);
        Store8(dst + i, Select(keep, d, Select(alpha, d, mixed)));
    }
    return i;
}

// Op 28 of coverage bytes on eight pixels whose destinations are each opaque
// or transparent; false (nothing written) when one is neither.
VASK_AVX2 inline bool Cover8(uint32_t c, __m256i c16, __m256i o16, TPixel32* dst, const TPixel8* src)
{
    const __m128i s8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
    if (_mm_cvtsi128_si64(s8) == 0)
        return true;
    const __m256i d = Load8(dst);
    const __m256i dOpaque = AlphaIs(d, 255);
    if (!AllLanes(_mm256_or_si256(dOpaque, AlphaIs(d, 0))))
        return false;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s32 = _mm256_cvtepu8_epi32(s8);
    const __m256i l32 = Div255x16(_mm256_mullo_epi16(s32, o16));
    const __m256i l16 = _mm256_or_si256(l32, _mm256_slli_epi32(l32, 16));
    const __m256i mixed =
        _mm256_packus_epi16(MixHalf(_mm256_unpacklo_epi8(d, zero), c16, _mm256_unpacklo_epi32(l16, l16)),
                            MixHalf(_mm256_unpackhi_epi8(d, zero), c16, _mm256_unpackhi_epi32(l16, l16)));
    const __m256i overOpaque = _mm256_or_si256(mixed, _mm256_set1_epi32(int32_t(kOpaque)));
    const __m256i overClear =
        _mm256_or_si256(_mm256_set1_epi32(int32_t(c & 0x00FFFFFFu)), _mm256_slli_epi32(l32, 24));
    Store8(dst, Select(_mm256_cmpeq_epi32(s32, zero), d, Select(dOpaque, overOpaque, overClear)));
    return true;
}

VASK_AVX2 int32_t PaintCoverageByEight(uint32_t c, uint32_t o, TPixel32* dst, const TPixel8* src, int32_t count)
{
    const __m256i c16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(c)), _mm256_setzero_si256());
    const __m256i o16 = _mm256_set1_epi16(static_cast<int16_t>(o));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        if (!Cover8(c, c16, o16, dst + i, src + i))
            PaintCoverage32Pixels(c, o, dst + i, src + i, 8);
    }
    return i;
}

// The normal fill of colour c at opacity o (1 to 255) on groups of eight
// pixels whose alphas are all 0 or 255, the SSE2 groups' arithmetic of
// span_32_fill.cpp; other groups go pixel by pixel.
VASK_AVX2 int32_t FillNormalByEight(uint32_t c, uint32_t o, TPixel32* dst, int32_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(c | kOpaque)), zero);
    const __m256i e16 = _mm256_set1_epi16(int16_t(Div255(o * (c >> 24))));
    TPixel32 overClear{0};
    FillNormal32Pixels(c, o, &overClear, 1);
    const __m256i clear = _mm256_set1_epi32(int32_t(overClear.m_v));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = Load8(dst + i);
        const __m256i opaque = AlphaIs(d, 255);
        if (!AllLanes(_mm256_or_si256(opaque, AlphaIs(d, 0)))) {
            FillNormal32Pixels(c, o, dst + i, 8);
            continue;
        }
        const __m256i mixed = _mm256_packus_epi16(MixHalf(_mm256_unpacklo_epi8(d, zero), c16, e16),
                                                  MixHalf(_mm256_unpackhi_epi8(d, zero), c16, e16));
        Store8(dst + i, Select(opaque, mixed, clear));
    }
    return i;
}

// The first pass of op 28 from 16-bit coverage at full opacity on eight
// pixels, PaintClearFour of span_16_to_32.cpp twice as wide: transparent
// pixels with s != 0 take the colour at alpha hi(s); the alphas of the
// others with s != 0 are set for blending (kDabSkip elsewhere). True when
// there are such.
VASK_AVX2 inline bool PaintClearEight(__m256i colour, TPixel32* row, const TPixel16* src, uint32_t* alphas)
{
    const __m256i s = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    const __m256i d = Load8(row);
    const __m256i none = _mm256_cmpeq_epi32(s, _mm256_setzero_si256());
    const __m256i clear = AlphaIs(d, 0);
    const __m256i high = _mm256_srli_epi32(s, 8);
    Store8(row, Select(_mm256_andnot_si256(none, clear), _mm256_or_si256(colour, _mm256_slli_epi32(high, 24)), d));
    const __m256i kept = _mm256_or_si256(none, clear);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(alphas), Select(kept, _mm256_set1_epi32(int32_t(kDabSkip)), high));
    return !AllLanes(kept);
}

VASK_AVX2 int32_t PaintClearByEight(uint32_t c, TPixel32* row, const TPixel16* src, int32_t count, uint32_t* alphas,
                                    bool& blend)
{
    const __m256i colour = _mm256_set1_epi32(int32_t(c & 0x00FFFFFFu));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        if (PaintClearEight(colour, row + i, src + i, alphas + i))
            blend = true;
    }
    return i;
}

// Pixels at[0] .. at[3] of the row.
VASK_AVX2 inline __m128i GatherFour(const TPixel32* row, const int32_t* at)
{
    const __m128i v = _mm_cvtsi32_si128(int32_t(row[at[0]].m_v));
    const __m128i w = _mm_insert_epi32(v, int32_t(row[at[1]].m_v), 1);
    return _mm_insert_epi32(_mm_insert_epi32(w, int32_t(row[at[2]].m_v), 2), int32_t(row[at[3]].m_v), 3);
}

VASK_AVX2 inline __m256i LoadLanes(const uint16_t* p)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

// The octet's mixes (TPixelOctet) written over its pixels of the row; false
// (nothing written) unless all eight are opaque.
VASK_AVX2 inline bool MixOctet(TPixel32* row, const TPixelOctet& octet)
{
    const int32_t* x = octet.m_x;
    const __m256i d = _mm256_inserti128_si256(_mm256_castsi128_si256(GatherFour(row, x)), GatherFour(row, x + 4), 1);
    if (!AllLanes(AlphaIs(d, 255)))
        return false;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo =
        MixHalf(_mm256_unpacklo_epi8(d, zero), LoadLanes(octet.m_colour[0]), LoadLanes(octet.m_weight[0]));
    const __m256i hi =
        MixHalf(_mm256_unpackhi_epi8(d, zero), LoadLanes(octet.m_colour[1]), LoadLanes(octet.m_weight[1]));
    const __m256i mixed = _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(int32_t(kOpaque)));
    const __m128i low = _mm256_castsi256_si128(mixed);
    const __m128i high = _mm256_extracti128_si256(mixed, 1);
    row[x[0]].m_v = uint32_t(_mm_cvtsi128_si32(low));
    row[x[1]].m_v = uint32_t(_mm_extract_epi32(low, 1));
    row[x[2]].m_v = uint32_t(_mm_extract_epi32(low, 2));
    row[x[3]].m_v = uint32_t(_mm_extract_epi32(low, 3));
    row[x[4]].m_v = uint32_t(_mm_cvtsi128_si32(high));
    row[x[5]].m_v = uint32_t(_mm_extract_epi32(high, 1));
    row[x[6]].m_v = uint32_t(_mm_extract_epi32(high, 2));
    row[x[7]].m_v = uint32_t(_mm_extract_epi32(high, 3));
    return true;
}

VASK_AVX2 size_t MixOctetsByEight(TPixel32* row, const TPixelOctet* octets, size_t first, size_t n)
{
    size_t k = first;
    while (k < n && MixOctet(row, octets[k]))
        ++k;
    return k;
}

} // namespace

int32_t PaintClear16To32Avx2(uint32_t c, TPixel32* row, const TPixel16* src, int32_t count, uint32_t* alphas,
                             bool& blend)
{
    return CpuHasAvx2() ? PaintClearByEight(c, row, src, count, alphas, blend) : 0;
}

size_t MixOctetsOverOpaque32Avx2(TPixel32* row, const TPixelOctet* octets, size_t first, size_t n)
{
    return CpuHasAvx2() ? MixOctetsByEight(row, octets, first, n) : first;
}

int32_t FillNormal32Avx2(uint32_t c, uint32_t o, TPixel32* dst, int32_t count)
{
    return CpuHasAvx2() ? FillNormalByEight(c, o, dst, count) : 0;
}

int32_t PaintProtectNormal32Avx2(uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count)
{
    if (!CpuHasAvx2())
        return 0;
    return o == 255 ? PaintProtectNormalByEight<true>(o, dst, src, count)
                    : PaintProtectNormalByEight<false>(o, dst, src, count);
}

int32_t PaintCoverage32Avx2(uint32_t c, uint32_t o, TPixel32* dst, const TPixel8* src, int32_t count)
{
    return CpuHasAvx2() ? PaintCoverageByEight(c, o, dst, src, count) : 0;
}

} // namespace vask

#else

namespace vask {

int32_t PaintClear16To32Avx2(uint32_t, TPixel32*, const TPixel16*, int32_t, uint32_t*, bool&) { return 0; }
size_t MixOctetsOverOpaque32Avx2(TPixel32*, const TPixelOctet*, size_t first, size_t) { return first; }
int32_t FillNormal32Avx2(uint32_t, uint32_t, TPixel32*, int32_t) { return 0; }
int32_t PaintProtectNormal32Avx2(uint32_t, TPixel32*, const TPixel32*, int32_t) { return 0; }
int32_t PaintCoverage32Avx2(uint32_t, uint32_t, TPixel32*, const TPixel8*, int32_t) { return 0; }

} // namespace vask

#endif
