// SSE2 lane arithmetic of the flat dab row kernels (Div255 of 16-bit lanes is
// span_32_simd.h's Div255x8): the rounding of
// pixel_math.h over eight 16-bit lanes (or four 32-bit ones) at once.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

namespace vask {

// Div65535 of four 32-bit lanes holding at most 65535 x 65535.
inline __m128i Div65535Lanes(__m128i x)
{
    const __m128i y = _mm_add_epi32(x, _mm_set1_epi32(1));
    return _mm_srli_epi32(_mm_add_epi32(y, _mm_srli_epi32(y, 16)), 16);
}

// The full 32-bit products of eight pairs of 16-bit lanes, low and high halves.
inline void MultiplyLanes(__m128i a, __m128i b, __m128i& low, __m128i& high)
{
    const __m128i lo = _mm_mullo_epi16(a, b);
    const __m128i hi = _mm_mulhi_epu16(a, b);
    low = _mm_unpacklo_epi16(lo, hi);
    high = _mm_unpackhi_epi16(lo, hi);
}

// Eight 32-bit lanes of values 0..65535 packed into 16-bit lanes.
inline __m128i PackUnsigned32(__m128i low, __m128i high)
{
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(low, bias), _mm_sub_epi32(high, bias));
    return _mm_xor_si128(packed, _mm_set1_epi16(static_cast<int16_t>(0x8000)));
}

// Div65535(a x b) of eight 16-bit lanes.
inline __m128i MulDiv65535Lanes(__m128i a, __m128i b)
{
    __m128i low;
    __m128i high;
    MultiplyLanes(a, b, low, high);
    return PackUnsigned32(Div65535Lanes(low), Div65535Lanes(high));
}

// Div65535(s w + d (65535 - w)) of eight 16-bit lanes: d moved towards s by w.
inline __m128i Lerp65535Lanes(__m128i d, __m128i s, __m128i w)
{
    __m128i sourceLow;
    __m128i sourceHigh;
    MultiplyLanes(s, w, sourceLow, sourceHigh);
    __m128i keptLow;
    __m128i keptHigh;
    MultiplyLanes(d, _mm_xor_si128(w, _mm_set1_epi16(-1)), keptLow, keptHigh);
    const __m128i low = Div65535Lanes(_mm_add_epi32(sourceLow, keptLow));
    const __m128i high = Div65535Lanes(_mm_add_epi32(sourceHigh, keptHigh));
    return PackUnsigned32(low, high);
}

} // namespace vask

#endif
