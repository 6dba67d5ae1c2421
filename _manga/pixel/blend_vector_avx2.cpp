// The vector blend rows on AVX2: eight pixels a group, chosen at run time.
// Everything after the target switch below is compiled for AVX2 and reached
// only through GetVectorRow32Avx2 on processors that have it.
#include "_manga/pixel/blend_vector.h"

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

struct TAvx2 {
    typedef __m256i T;
    static constexpr int32_t kPixels = 8;

    static T Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint32_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static T Set16(int16_t v) { return _mm256_set1_epi16(v); }
    static T Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int32_t>(v)); }
    static T Lo(T v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static T Hi(T v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static T Pack(T lo, T hi) { return _mm256_packus_epi16(lo, hi); }
    static T Add(T a, T b) { return _mm256_add_epi16(a, b); }
    static T Sub(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T Mul(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T MulHigh(T a, T b) { return _mm256_mulhi_epu16(a, b); }
    static T ShiftRight(T a, int n) { return _mm256_srli_epi16(a, n); }
    static T Min(T a, T b) { return _mm256_min_epi16(a, b); }
    static T Max(T a, T b) { return _mm256_max_epi16(a, b); }
    static T SubSat(T a, T b) { return _mm256_subs_epu16(a, b); }
    static T Greater(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
    static T And(T a, T b) { return _mm256_and_si256(a, b); }
    static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    static T Select(T mask, T ifSet, T ifClear) { return _mm256_blendv_epi8(ifClear, ifSet, mask); }
    static T AlphaLanes(T v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
    static T AlphaIs(T v, uint32_t a) { return _mm256_cmpeq_epi32(And(v, Set32(0xFF000000u)), Set32(a << 24)); }
    static bool AllLanes(T mask) { return _mm256_movemask_epi8(mask) == -1; }
};

} // namespace

} // namespace vask

#include "_manga/pixel/blend_vector_ops.h"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace vask {

TVectorRow32 GetVectorRow32Avx2(int32_t index, bool keepAlpha)
{
    static const bool s_hasAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return s_hasAvx2 ? VectorRow32<TAvx2>(index, keepAlpha) : nullptr;
}

} // namespace vask

#else

namespace vask {

TVectorRow32 GetVectorRow32Avx2(int32_t, bool) { return nullptr; }

} // namespace vask

#endif
