// The opaque bicubic window on AVX2: a pixel's four channels in one
// register of double lanes. Everything after the target switch is compiled
// for AVX2 without fused multiply-add (the scalar sums round every product)
// and reached only through GetCubicOpaqueWindowAvx2 on processors that have
// it.
#include "_manga/resample/sampler_cubic_vector.h"

#include "_manga/core/cpu_features.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "_manga/resample/sampler_cubic_lanes.h"

namespace vask {

namespace {

struct TAvx2 {
    typedef __m256d D;

    static D Set(double v) { return _mm256_set1_pd(v); }
    static D FromInt32(__m128i v) { return _mm256_cvtepi32_pd(v); }
    static __m128i ToInt32(D v) { return _mm256_cvttpd_epi32(v); }
    static D Add(D a, D b) { return _mm256_add_pd(a, b); }
    static D Mul(D a, D b) { return _mm256_mul_pd(a, b); }
    static D Min(D a, D b) { return _mm256_min_pd(a, b); }
    static D Max(D a, D b) { return _mm256_max_pd(a, b); }
    static D Or(D a, D b) { return _mm256_or_pd(a, b); }
    static bool Any(D mask) { return _mm256_movemask_pd(mask) != 0; }
    static D Truncate(D v) { return _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static D Near(D s, D t)
    {
        const D fraction = _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(s, t));
        return _mm256_or_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(kCubicFastMargin), _CMP_LT_OQ),
                            _mm256_cmp_pd(fraction, _mm256_set1_pd(1 - kCubicFastMargin), _CMP_GT_OQ));
    }
};

} // namespace

TCubicOpaqueWindow GetCubicOpaqueWindowAvx2()
{
    return CpuHasAvx2() ? CubicOpaqueWindow<TAvx2> : nullptr;
}

} // namespace vask

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace vask {

TCubicOpaqueWindow GetCubicOpaqueWindowAvx2()
{
    return nullptr;
}

} // namespace vask

#endif
