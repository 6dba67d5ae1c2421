// The opaque bicubic window written once over a set of double-lane
// operations V (sampler_cubic_sse2.cpp, sampler_cubic_avx2.cpp), which
// include it after choosing the instruction set. V::D holds the four
// channels of one pixel as doubles; V provides Set, FromInt32, ToInt32, Add,
// Mul, Min, Max, Truncate and Near (the lanes within kCubicFastMargin of an
// integer, as a mask), Or and Any.
#pragma once

#include "_manga/resample/sampler_cubic_vector.h"

#include <emmintrin.h>

namespace vask {

namespace {

// The four pixels of a row register as channel lanes.
template <class V>
inline void UnpackPixels(__m128i pixels, typename V::D out[4])
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(pixels, zero);
    const __m128i high = _mm_unpackhi_epi8(pixels, zero);
    out[0] = V::FromInt32(_mm_unpacklo_epi16(low, zero));
    out[1] = V::FromInt32(_mm_unpackhi_epi16(low, zero));
    out[2] = V::FromInt32(_mm_unpacklo_epi16(high, zero));
    out[3] = V::FromInt32(_mm_unpackhi_epi16(high, zero));
}

// The channel lanes of the first pixel of a register.
template <class V>
inline typename V::D FirstPixel(__m128i pixels)
{
    const __m128i zero = _mm_setzero_si128();
    return V::FromInt32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(pixels, zero), zero));
}

// Per byte, the least (first pixel) and the greatest (second) of four pixels.
inline void ByteRange(__m128i pixels, __m128i& least, __m128i& greatest)
{
    const __m128i swappedHalves = _mm_shuffle_epi32(pixels, 0x4E);
    least = _mm_min_epu8(pixels, swappedHalves);
    greatest = _mm_max_epu8(pixels, swappedHalves);
    least = _mm_min_epu8(least, _mm_shuffle_epi32(least, 0xB1));
    greatest = _mm_max_epu8(greatest, _mm_shuffle_epi32(greatest, 0xB1));
}

// trunc(k0 q0 + k1 q1 + k2 q2 + k3 q3 + 0.45f) in the scalar order,
// flagging lanes near an integer in near, kept within lo .. hi.
template <class V>
inline typename V::D RoundedSum(const typename V::D k[4], const typename V::D q[4], typename V::D lo,
                                typename V::D hi, typename V::D& near)
{
    typename V::D s = V::Mul(k[0], q[0]);
    s = V::Add(s, V::Mul(k[1], q[1]));
    s = V::Add(s, V::Mul(k[2], q[2]));
    s = V::Add(s, V::Mul(k[3], q[3]));
    s = V::Add(s, V::Set(static_cast<double>(0.45f)));
    const typename V::D t = V::Truncate(s);
    near = V::Or(near, V::Near(s, t));
    return V::Max(V::Min(t, hi), lo);
}

template <class V>
bool CubicOpaqueWindow(const TPixel32* const rows[4], const TCubicWeights& kx, const TCubicWeights& ky, TPixel32* out)
{
    __m128i pixels[4];
    __m128i all = _mm_set1_epi32(-1);
    for (int r = 0; r < 4; ++r) {
        pixels[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r]));
        all = _mm_and_si128(all, pixels[r]);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(all, 24), _mm_set1_epi32(255))) != 0xFFFF)
        return false;
    typename V::D wx[4];
    typename V::D wy[4];
    for (int i = 0; i < 4; ++i) {
        wx[i] = V::Set(kx.m_fast[i]);
        wy[i] = V::Set(ky.m_fast[i]);
    }
    typename V::D near = V::Set(0.0);
    typename V::D column[4];
    for (int r = 0; r < 4; ++r) {
        typename V::D q[4];
        UnpackPixels<V>(pixels[r], q);
        __m128i least;
        __m128i greatest;
        ByteRange(pixels[r], least, greatest);
        column[r] = RoundedSum<V>(wx, q, FirstPixel<V>(least), FirstPixel<V>(greatest), near);
    }
    const typename V::D lo = V::Min(V::Min(column[0], column[1]), V::Min(column[2], column[3]));
    const typename V::D hi = V::Max(V::Max(column[0], column[1]), V::Max(column[2], column[3]));
    const typename V::D v = RoundedSum<V>(wy, column, lo, hi, near);
    if (V::Any(near))
        return false;
    const __m128i channels = V::ToInt32(v);
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(channels, channels), channels);
    out->m_v = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
    return true;
}

} // namespace

} // namespace vask
