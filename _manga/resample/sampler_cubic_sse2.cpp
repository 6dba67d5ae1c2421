// The opaque bicubic window on SSE2: a pixel's four channels in two pairs
// of double lanes.
#include "_manga/resample/sampler_cubic_vector.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include "_manga/resample/sampler_cubic_lanes.h"

namespace vask {

namespace {

// Passed as V to CubicOpaqueWindow; channels 0 and 1 of a pixel sit in m_lo, 2 and 3 in m_hi, and
// every operation treats both halves alike.
struct TSse2 {
    struct D {
        __m128d m_lo;
        __m128d m_hi;
    };

    static D Set(double v) { return D{_mm_set1_pd(v), _mm_set1_pd(v)}; }
    // The conversion reads only the low two integers, so the shuffle first brings integers 2 and 3
    // down for m_hi.
    static D FromInt32(__m128i v) { return D{_mm_cvtepi32_pd(v), _mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0x0E))}; }
    static __m128i ToInt32(D v) { return _mm_unpacklo_epi64(_mm_cvttpd_epi32(v.m_lo), _mm_cvttpd_epi32(v.m_hi)); }
    static D Add(D a, D b) { return D{_mm_add_pd(a.m_lo, b.m_lo), _mm_add_pd(a.m_hi, b.m_hi)}; }
    static D Mul(D a, D b) { return D{_mm_mul_pd(a.m_lo, b.m_lo), _mm_mul_pd(a.m_hi, b.m_hi)}; }
    static D Min(D a, D b) { return D{_mm_min_pd(a.m_lo, b.m_lo), _mm_min_pd(a.m_hi, b.m_hi)}; }
    static D Max(D a, D b) { return D{_mm_max_pd(a.m_lo, b.m_lo), _mm_max_pd(a.m_hi, b.m_hi)}; }
    static D Or(D a, D b) { return D{_mm_or_pd(a.m_lo, b.m_lo), _mm_or_pd(a.m_hi, b.m_hi)}; }
    // A comparison mask lane is all ones or all zeros, so its sign bit alone tells whether it is
    // set.
    static bool Any(D mask) { return _mm_movemask_pd(_mm_or_pd(mask.m_lo, mask.m_hi)) != 0; }
    // Toward zero; every sum here lies well within the 32-bit range.
    static D Truncate(D v) { return FromInt32(ToInt32(v)); }
    static __m128d Near(__m128d s, __m128d t)
    {
        // Clearing the sign bit gives |s - t|, as negative sums truncate upward.
        const __m128d fraction = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(s, t));
        // Both ends count: for s = 3 - 2^-17, t is 2 and the fraction 0.99999 exceeds 1 - 2^-16.
        return _mm_or_pd(_mm_cmplt_pd(fraction, _mm_set1_pd(kCubicFastMargin)),
                         _mm_cmpgt_pd(fraction, _mm_set1_pd(1 - kCubicFastMargin)));
    }
    static D Near(D s, D t) { return D{Near(s.m_lo, t.m_lo), Near(s.m_hi, t.m_hi)}; }
};

} // namespace

TCubicOpaqueWindow GetCubicOpaqueWindowSse2()
{
    // No processor check is needed, since SSE2 belongs to the x86-64 baseline.
    return CubicOpaqueWindow<TSse2>;
}

} // namespace vask

#else

namespace vask {

TCubicOpaqueWindow GetCubicOpaqueWindowSse2()
{
    return nullptr;
}

} // namespace vask

#endif
