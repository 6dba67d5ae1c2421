// The dab grey rows on AVX2: thirty-two 8-bit pixels a group, chosen at run
// time. Everything after the target switch below is compiled for AVX2 and
// reached only through the GetDab*Avx2 functions on processors that have it.
#include "_manga/raster/dab_vector.h"

#include "_manga/core/cpu_features.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// The row templates take the instruction set of the switch above.
#include "_manga/raster/dab_vector_ops.h"

namespace vask {

namespace {

// Unpacking and packing both work within 128-bit halves, so a group comes
// back in its own order.
struct TDabAvx2 {
    typedef __m256i T;
    static constexpr int32_t kBytes = 32;

    static T Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint8_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static T Set16(int16_t v) { return _mm256_set1_epi16(v); }
    static bool IsAllZero(T v) { return _mm256_testz_si256(v, v) != 0; }
    static T Lo(T v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static T Hi(T v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static T Pack(T lo, T hi) { return _mm256_packus_epi16(lo, hi); }
    static T Add(T a, T b) { return _mm256_add_epi16(a, b); }
    static T Sub(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T Mul(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T ShiftRight8(T v) { return _mm256_srli_epi16(v, 8); }
    static T Max8(T a, T b) { return _mm256_max_epu8(a, b); }
};

} // namespace

TDabGreyRow8 GetDabLerpRow8Avx2()
{
    return CpuHasAvx2() ? DabLerpRow8<TDabAvx2> : nullptr;
}

TDabGreyRow8 GetDabMaxRow8Avx2()
{
    return CpuHasAvx2() ? DabMaxRow8<TDabAvx2> : nullptr;
}

} // namespace vask

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace vask {

TDabGreyRow8 GetDabLerpRow8Avx2() { return nullptr; }
TDabGreyRow8 GetDabMaxRow8Avx2() { return nullptr; }

} // namespace vask

#endif
