// The grey flat dab row kernels on AVX2, sixteen pixels a group, chosen at
// run time: the 16-bit lerp, the falloff alphas of soft rows and their
// table. The
// arithmetic is that of the SSE2 groups in dab_flat_rows.cpp and
// dab_lanes_sse2.h on twice the width, the falloff index in the same double
// operations in the same order (no fused multiply-add), so every lane comes
// out as the narrower groups give it. Everything after the target switch
// below is compiled for AVX2 and reached only through the *Avx2 entries on
// processors that have it.
#include "_manga/raster/dab_flat_rows.h"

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

int32_t LerpGreyGroups(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    const __m256i v = _mm256_set1_epi16(static_cast<int16_t>(value));
    int32_t i = 0;
    for (; i + kGreyRowGroup <= count; i += kGreyRowGroup) {
        __m256i* p = reinterpret_cast<__m256i*>(row + i);
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alphas + i));
        _mm256_storeu_si256(p, Lerp65535Lanes(_mm256_loadu_si256(p), v, a));
    }
    return i;
}

// Four falloff indices from dx on: floor(scale (dx^2 + dy2) x inverse + halfStep).
__m128i GetFourIndices(__m256d dx, __m256d rowTerm, __m256d scale, __m256d inverse, __m256d half)
{
    const __m256d w = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), rowTerm), scale);
    return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(w, inverse), half));
}

// Eight alphas byIndex[index]: the 32-bit gather at 16-bit steps reads each
// entry with the one after it, which the mask drops.
__m256i GatherAlphas(const uint16_t* byIndex, __m128i low, __m128i high)
{
    const __m256i indices = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    const __m256i pairs = _mm256_i32gather_epi32(reinterpret_cast<const int*>(byIndex), indices, 2);
    return _mm256_and_si256(pairs, _mm256_set1_epi32(0xFFFF));
}

int32_t GetFalloffAlphaGroups(int64_t dx0, int64_t step, int64_t dy2, int64_t scale, int32_t count, double inverse,
                              double halfStep, const uint16_t* byIndex, uint16_t* alphas)
{
    const __m256d scaleLanes = _mm256_set1_pd(static_cast<double>(scale));
    const __m256d inverseLanes = _mm256_set1_pd(inverse);
    const __m256d half = _mm256_set1_pd(halfStep);
    const __m256d rowTerm = _mm256_set1_pd(static_cast<double>(dy2));
    const __m256d fourSteps = _mm256_set1_pd(static_cast<double>(4 * step));
    const double first = static_cast<double>(dx0);
    const double s = static_cast<double>(step);
    __m256d dx = _mm256_set_pd(first + 3 * s, first + 2 * s, first + s, first);
    int32_t i = 0;
    for (; i + kGreyRowGroup <= count; i += kGreyRowGroup) {
        __m128i q[4];
        for (__m128i& quad : q) {
            quad = GetFourIndices(dx, rowTerm, scaleLanes, inverseLanes, half);
            dx = _mm256_add_pd(dx, fourSteps);
        }
        const __m256i packed =
            _mm256_packus_epi32(GatherAlphas(byIndex, q[0], q[1]), GatherAlphas(byIndex, q[2], q[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(alphas + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}

int32_t ScaleFalloffGroups(uint32_t opacity, const uint32_t* factors, int32_t count, uint16_t* alphas)
{
    const __m256i a = _mm256_set1_epi32(static_cast<int32_t>(opacity));
    const __m256i full = _mm256_set1_epi32(65535);
    int32_t i = 0;
    for (; i + kGreyRowGroup <= count; i += kGreyRowGroup) {
        const __m256i* p = reinterpret_cast<const __m256i*>(factors + i);
        const __m256i low = _mm256_mullo_epi32(a, _mm256_min_epu32(_mm256_loadu_si256(p), full));
        const __m256i high = _mm256_mullo_epi32(a, _mm256_min_epu32(_mm256_loadu_si256(p + 1), full));
        const __m256i packed = _mm256_packus_epi32(Div65535Lanes(low), Div65535Lanes(high));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(alphas + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}

} // namespace

int32_t ScaleFalloffRowAvx2(uint32_t opacity, const uint32_t* factors, int32_t count, uint16_t* alphas)
{
    return CpuHasAvx2() ? ScaleFalloffGroups(opacity, factors, count, alphas) : 0;
}

int32_t LerpGreyRowAvx2(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    return CpuHasAvx2() ? LerpGreyGroups(row, count, value, alphas) : 0;
}

int32_t GetFalloffAlphaRowAvx2(int64_t dx0, int64_t step, int64_t dy2, int64_t scale, int32_t count, double inverse,
                               double halfStep, const uint16_t* byIndex, uint16_t* alphas)
{
    return CpuHasAvx2() ? GetFalloffAlphaGroups(dx0, step, dy2, scale, count, inverse, halfStep, byIndex, alphas) : 0;
}

} // namespace vask

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace vask {

int32_t ScaleFalloffRowAvx2(uint32_t, const uint32_t*, int32_t, uint16_t*) { return 0; }
int32_t LerpGreyRowAvx2(uint16_t*, int32_t, uint32_t, const uint16_t*) { return 0; }
int32_t GetFalloffAlphaRowAvx2(int64_t, int64_t, int64_t, int64_t, int32_t, double, double, const uint16_t*,
                               uint16_t*)
{
    return 0;
}

} // namespace vask

#endif
