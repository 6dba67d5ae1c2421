// The empty coverage runs on AVX2, sixteen pixels a step, chosen at run
// time. Everything after the target switch below is compiled for AVX2 and
// reached only through GetEmptyRunStepsAvx2 on processors that have it.
#include "_manga/pixel/span_coverage_blend.h"

#include "_manga/core/cpu_features.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace vask {

namespace {

// A step whose transparent pixels all hold the channels already stores
// nothing. A run painted before holds nothing else, so a step whose
// pixels all equal the channels (alpha 0) is passed over first.
int32_t EmptyRunStepsAvx2(uint32_t* dst, int32_t count, uint32_t colour)
{
    const __m256i target = _mm256_set1_epi32(static_cast<int32_t>(colour & 0x00FFFFFFu));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i* p = reinterpret_cast<__m256i*>(dst + i);
        const __m256i lo = _mm256_loadu_si256(p);
        const __m256i hi = _mm256_loadu_si256(p + 1);
        const __m256i sameLo = _mm256_cmpeq_epi32(lo, target);
        const __m256i sameHi = _mm256_cmpeq_epi32(hi, target);
        if (_mm256_movemask_epi8(_mm256_and_si256(sameLo, sameHi)) == -1)
            continue;
        const __m256i clearLo = _mm256_cmpeq_epi32(_mm256_and_si256(lo, alpha), zero);
        const __m256i clearHi = _mm256_cmpeq_epi32(_mm256_and_si256(hi, alpha), zero);
        const __m256i changes =
            _mm256_or_si256(_mm256_andnot_si256(sameLo, clearLo), _mm256_andnot_si256(sameHi, clearHi));
        if (_mm256_testz_si256(changes, changes))
            continue;
        _mm256_storeu_si256(p, _mm256_blendv_epi8(lo, target, clearLo));
        _mm256_storeu_si256(p + 1, _mm256_blendv_epi8(hi, target, clearHi));
    }
    return i;
}

} // namespace

TEmptyRunSteps GetEmptyRunStepsAvx2()
{
    return CpuHasAvx2() ? EmptyRunStepsAvx2 : nullptr;
}

} // namespace vask

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace vask {

TEmptyRunSteps GetEmptyRunStepsAvx2()
{
    return nullptr;
}

} // namespace vask

#endif
