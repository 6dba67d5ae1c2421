// The dab grey rows on SSE2: sixteen 8-bit pixels a group.
#include "_manga/raster/dab_vector.h"

#if defined(__SSE2__)

#include "_manga/raster/dab_vector_ops.h"

#include <emmintrin.h>

namespace vask {

namespace {

struct TDabSse2 {
    typedef __m128i T;
    static constexpr int32_t kBytes = 16;

    static T Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint8_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static T Set16(int16_t v) { return _mm_set1_epi16(v); }
    // Zero bytes compare to 0xFF and the mask takes one bit from each, so 0xFFFF means all sixteen
    // alphas are 0.
    static bool IsAllZero(T v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF; }
    static T Lo(T v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static T Hi(T v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static T Pack(T lo, T hi) { return _mm_packus_epi16(lo, hi); }
    static T Add(T a, T b) { return _mm_add_epi16(a, b); }
    static T Sub(T a, T b) { return _mm_sub_epi16(a, b); }
    static T Mul(T a, T b) { return _mm_mullo_epi16(a, b); }
    // The shift must be logical: lerp sums reach 65280, which a signed shift would turn negative
    // and Pack would then clamp to 0 instead of 255.
    static T ShiftRight8(T v) { return _mm_srli_epi16(v, 8); }
    static T Max8(T a, T b) { return _mm_max_epu8(a, b); }
};

} // namespace

// Needs no processor check, since this branch is built only where the whole build already assumes
// SSE2.
TDabGreyRow8 GetDabLerpRow8Sse2()
{
    return DabLerpRow8<TDabSse2>;
}

TDabGreyRow8 GetDabMaxRow8Sse2()
{
    return DabMaxRow8<TDabSse2>;
}

} // namespace vask

#else

namespace vask {

// PaintDabGreyRow8 skips null rows, so their pixels stay uncounted.
TDabGreyRow8 GetDabLerpRow8Sse2() { return nullptr; }
TDabGreyRow8 GetDabMaxRow8Sse2() { return nullptr; }

} // namespace vask

#endif
