// The 64-bit dab writer's division-free pixels on AVX2: four pixels a group,
// chosen at run time. Everything after the target switch below is compiled
// for AVX2 and reached only through GetDab64QuadRowAvx2 on processors that
// have it.
#include "_manga/raster/dab_flat64.h"

#include "_manga/core/cpu_features.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include "_manga/raster/dab_lanes_avx2.h"

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace vask {

namespace {

// The lane arithmetic of dab_lanes_sse2.h over sixteen 16-bit lanes. The
// unpacks and packs work within 128-bit halves, so lanes come back in their
// own order.
__m256i SpreadAlphaQuad(__m256i v)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

__m256i SelectQuad(__m256i mask, __m256i ifSet, __m256i ifClear)
{
    return _mm256_blendv_epi8(ifClear, ifSet, mask);
}

__m256i MulDiv65535Quad(__m256i a, __m256i b)
{
    __m256i low;
    __m256i high;
    MultiplyLanes(a, b, low, high);
    return _mm256_packus_epi32(Div65535Lanes(low), Div65535Lanes(high));
}

// PaintPairWithoutDivision of dab_flat64.cpp for four pixels: false, with
// nothing written, when one of them needs a division.
template <TDab64Alpha kRule>
bool PaintQuad(TPixel64* quad, const uint16_t* alphas, __m256i colour, __m256i colourAlpha)
{
    const __m256i ones = _mm256_set1_epi16(-1);
    const __m256i alphaLanes = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(quad));
    const __m256i clear = SpreadAlphaQuad(_mm256_cmpeq_epi16(d, _mm256_setzero_si256()));
    const __m256i opaque = SpreadAlphaQuad(_mm256_cmpeq_epi16(d, ones));
    const __m256i sameColour = _mm256_cmpeq_epi64(_mm256_or_si256(_mm256_cmpeq_epi16(d, colour), alphaLanes), ones);
    if (_mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(clear, opaque), sameColour)) != -1)
        return false;
    // Each pixel's alpha in its four lanes.
    const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alphas));
    const __m256i a = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(_mm_unpacklo_epi16(four, four)),
                                                  _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
    const __m256i sA = MulDiv65535Quad(colourAlpha, a);
    const __m256i alphaWeight = kRule == kDab64AlphaLerp ? _mm256_and_si256(alphaLanes, a) : _mm256_setzero_si256();
    __m256i painted = Lerp65535Lanes(d, colour, _mm256_or_si256(_mm256_andnot_si256(alphaLanes, sA), alphaWeight));
    painted = SelectQuad(_mm256_andnot_si256(alphaLanes, clear), colour, painted);
    if (kRule == kDab64AlphaOver) {
        const __m256i dA = SpreadAlphaQuad(d);
        const __m256i total = _mm256_sub_epi16(_mm256_add_epi16(dA, sA), MulDiv65535Quad(sA, dA));
        painted = SelectQuad(alphaLanes, total, painted);
    }
    const __m256i untouched = _mm256_cmpeq_epi16(a, _mm256_setzero_si256());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(quad), SelectQuad(untouched, d, painted));
    return true;
}

template <TDab64Alpha kRule>
int32_t PaintQuadRow(TPixel64* row, const uint16_t* alphas, int32_t count, uint64_t colour, int32_t* missed)
{
    const __m256i c = _mm256_set1_epi64x(static_cast<long long>(colour));
    const __m256i colourAlpha = SpreadAlphaQuad(c);
    int32_t missedCount = 0;
    for (int32_t i = 0; i + 4 <= count; i += 4) {
        missed[missedCount] = i;
        missedCount += PaintQuad<kRule>(row + i, alphas + i, c, colourAlpha) ? 0 : 1;
    }
    return missedCount;
}

} // namespace

TDab64QuadRow GetDab64QuadRowAvx2(TDab64Alpha rule)
{
    if (!CpuHasAvx2())
        return nullptr;
    switch (rule) {
    case kDab64AlphaOver:
        return PaintQuadRow<kDab64AlphaOver>;
    case kDab64AlphaLerp:
        return PaintQuadRow<kDab64AlphaLerp>;
    default:
        return PaintQuadRow<kDab64AlphaKeep>;
    }
}

} // namespace vask

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace vask {

TDab64QuadRow GetDab64QuadRowAvx2(TDab64Alpha) { return nullptr; }

} // namespace vask

#endif
