// AVX2 lane arithmetic of the flat dab row kernels: that of dab_lanes_sse2.h
// over sixteen 16-bit lanes (or eight 32-bit ones). The unpacks and packs
// work within 128-bit halves, so lanes come back in their own order.
// Internal to this folder's *_avx2.cpp files, which reach it only on
// processors that have AVX2; every function is compiled for AVX2 whatever
// the including file's instruction set.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#define VASK_DAB_LANES_AVX2 __attribute__((target("avx2")))

namespace vask {

namespace {

// Div65535 of eight 32-bit lanes holding at most 65535 x 65535.
inline VASK_DAB_LANES_AVX2 __m256i Div65535Lanes(__m256i x)
{
    const __m256i y = _mm256_add_epi32(x, _mm256_set1_epi32(1));
    return _mm256_srli_epi32(_mm256_add_epi32(y, _mm256_srli_epi32(y, 16)), 16);
}

// The full 32-bit products of sixteen pairs of 16-bit lanes, low and high
// halves of each 128-bit half.
inline VASK_DAB_LANES_AVX2 void MultiplyLanes(__m256i a, __m256i b, __m256i& low, __m256i& high)
{
    const __m256i lo = _mm256_mullo_epi16(a, b);
    const __m256i hi = _mm256_mulhi_epu16(a, b);
    low = _mm256_unpacklo_epi16(lo, hi);
    high = _mm256_unpackhi_epi16(lo, hi);
}

// Div65535(s w + d (65535 - w)) of sixteen 16-bit lanes.
inline VASK_DAB_LANES_AVX2 __m256i Lerp65535Lanes(__m256i d, __m256i s, __m256i w)
{
    __m256i sourceLow;
    __m256i sourceHigh;
    MultiplyLanes(s, w, sourceLow, sourceHigh);
    __m256i keptLow;
    __m256i keptHigh;
    MultiplyLanes(d, _mm256_xor_si256(w, _mm256_set1_epi32(-1)), keptLow, keptHigh);
    const __m256i low = Div65535Lanes(_mm256_add_epi32(sourceLow, keptLow));
    const __m256i high = Div65535Lanes(_mm256_add_epi32(sourceHigh, keptHigh));
    return _mm256_packus_epi32(low, high);
}

} // namespace

} // namespace vask

#undef VASK_DAB_LANES_AVX2

#endif
