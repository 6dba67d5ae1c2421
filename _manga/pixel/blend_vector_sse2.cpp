// The vector blend rows on SSE2: four pixels a group.
#include "_manga/pixel/blend_vector.h"

#if defined(__SSE2__)

#include <emmintrin.h>

namespace vask {

namespace {

struct TSse2 {
    typedef __m128i T;
    static constexpr int32_t kPixels = 4;

    static T Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint32_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static T Set16(int16_t v) { return _mm_set1_epi16(v); }
    static T Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int32_t>(v)); }
    static T Lo(T v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static T Hi(T v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static T Pack(T lo, T hi) { return _mm_packus_epi16(lo, hi); }
    static T Add(T a, T b) { return _mm_add_epi16(a, b); }
    static T Sub(T a, T b) { return _mm_sub_epi16(a, b); }
    static T Mul(T a, T b) { return _mm_mullo_epi16(a, b); }
    static T MulHigh(T a, T b) { return _mm_mulhi_epu16(a, b); }
    static T ShiftRight(T a, int n) { return _mm_srli_epi16(a, n); }
    static T Min(T a, T b) { return _mm_min_epi16(a, b); }
    static T Max(T a, T b) { return _mm_max_epi16(a, b); }
    static T SubSat(T a, T b) { return _mm_subs_epu16(a, b); }
    static T Greater(T a, T b) { return _mm_cmpgt_epi16(a, b); }
    static T And(T a, T b) { return _mm_and_si128(a, b); }
    static T Or(T a, T b) { return _mm_or_si128(a, b); }
    static T Select(T mask, T ifSet, T ifClear) { return Or(And(mask, ifSet), _mm_andnot_si128(mask, ifClear)); }
    static T AlphaLanes(T v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
    static T AlphaIs(T v, uint32_t a) { return _mm_cmpeq_epi32(And(v, Set32(0xFF000000u)), Set32(a << 24)); }
    static bool AllLanes(T mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
};

} // namespace

} // namespace vask

#include "_manga/pixel/blend_vector_ops.h"

namespace vask {

TVectorRow32 GetVectorRow32Sse2(int32_t index, bool keepAlpha)
{
    return VectorRow32<TSse2>(index, keepAlpha);
}

} // namespace vask

#else

namespace vask {

TVectorRow32 GetVectorRow32Sse2(int32_t, bool) { return nullptr; }

} // namespace vask

#endif
