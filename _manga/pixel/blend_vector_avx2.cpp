// The vector blend rows on AVX2: eight 32-bit or four 64-bit pixels a group,
// chosen at run time.
// Everything after the target switch below is compiled for AVX2 and FMA and
// reached only through the GetVector*Avx2 functions on processors that have
// both.
#include "_manga/pixel/blend_vector.h"

#include "_manga/core/cpu_features.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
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
    static T AddSat8(T a, T b) { return _mm256_adds_epu8(a, b); }
    static T SubSat8(T a, T b) { return _mm256_subs_epu8(a, b); }
    // A byte value (0..255) in each 32-bit lane spread to all four of its bytes.
    static T SpreadLowByte(T v)
    {
        return _mm256_shuffle_epi8(v, _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12,
                                                       0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12));
    }
    static T Greater(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
    static T And(T a, T b) { return _mm256_and_si256(a, b); }
    static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    static T Select(T mask, T ifSet, T ifClear) { return _mm256_blendv_epi8(ifClear, ifSet, mask); }
    static T AlphaLanes(T v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
    static T AlphaIs(T v, uint32_t a) { return _mm256_cmpeq_epi32(And(v, Set32(0xFF000000u)), Set32(a << 24)); }
    static bool AllLanes(T mask) { return _mm256_movemask_epi8(mask) == -1; }
    static bool AllAlphaAre(T v, uint32_t a)
    {
        const T alpha = Set32(0xFF000000u);
        if (a == 0)
            return _mm256_testz_si256(v, alpha) != 0;
        if (a == 255)
            return _mm256_testc_si256(v, alpha) != 0;
        return AllLanes(AlphaIs(v, a));
    }
    static void Prefetch(const uint32_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }
    static T Shift32Right(T a, int n) { return _mm256_srli_epi32(a, n); }
    static T Shift32Left(T a, int n) { return _mm256_slli_epi32(a, n); }
    static T Sub32(T a, T b) { return _mm256_sub_epi32(a, b); }
    static T Add32(T a, T b) { return _mm256_add_epi32(a, b); }
    // The 16-bit lanes of the low (Lo) or high (Hi) half of each 128 bits of
    // a and b, alternating: the 32-bit lanes a | b << 16.
    static T Interleave16Lo(T a, T b) { return _mm256_unpacklo_epi16(a, b); }
    static T Interleave16Hi(T a, T b) { return _mm256_unpackhi_epi16(a, b); }
    // 32-bit lanes of 0..65535 packed into 16-bit lanes, lo's first.
    static T Pack32(T lo, T hi) { return _mm256_packus_epi32(lo, hi); }
    static T IsZero32(T v) { return _mm256_cmpeq_epi32(v, _mm256_setzero_si256()); }
    static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }

    typedef __m256 F;
    static F ToFloat(T v) { return _mm256_cvtepi32_ps(v); }
    static F FAdd(F a, F b) { return _mm256_add_ps(a, b); }
    static F FMul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F FDiv(F a, F b) { return _mm256_div_ps(a, b); }
    // Each lane truncated to a whole number.
    static T TruncToInt(F v) { return _mm256_cvttps_epi32(v); }
    static F FMulAdd(F a, F b, F c) { return _mm256_fmadd_ps(a, b, c); }
    // The byte at bit kShift of every 32-bit lane, alone in its lane.
    template <int kShift>
    static T ByteLanes(T v)
    {
        constexpr char k = kShift / 8;
        constexpr char z = -128;
        return _mm256_shuffle_epi8(v, _mm256_setr_epi8(k, z, z, z, k + 4, z, z, z, k + 8, z, z, z, k + 12, z, z, z,
                                                       k, z, z, z, k + 4, z, z, z, k + 8, z, z, z, k + 12, z, z, z));
    }

    // Pixels from their blue, green, red and alpha values (0..255), one a
    // 32-bit lane each; other values give other pixels.
    static T PackPixels(T b, T g, T r, T a)
    {
        const T bytes = _mm256_packus_epi16(_mm256_packus_epi32(b, g), _mm256_packus_epi32(r, a));
        return _mm256_shuffle_epi8(bytes, _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                                           0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    }

    typedef __m256d D;
    static constexpr int32_t kPixels64 = 4;
    static T Load64(const uint64_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store64(uint64_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static T Set64(uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
    static T Shift64Left(T a, int n) { return _mm256_slli_epi64(a, n); }
    static T Shift64Right(T a, int n) { return _mm256_srli_epi64(a, n); }
    // Four 16-bit values, each alone in a 64-bit lane.
    static T Cover64(const uint16_t* p)
    {
        return _mm256_cvtepu16_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }
    static bool AllZero(T v) { return _mm256_testz_si256(v, v) != 0; }
    static bool AllAlpha64Are(T v, uint32_t a)
    {
        const T alpha = Set64(0xFFFF000000000000ull);
        if (a == 0)
            return _mm256_testz_si256(v, alpha) != 0;
        if (a == 65535)
            return _mm256_testc_si256(v, alpha) != 0;
        return AllLanes(Alpha64Is(v, a));
    }
    static T Alpha64Is(T v, uint32_t a)
    {
        return _mm256_cmpeq_epi64(And(v, Set64(0xFFFF000000000000ull)), Set64(uint64_t(a) << 48));
    }
    static D AsDouble(T v) { return _mm256_castsi256_pd(v); }
    static T AsInteger(D v) { return _mm256_castpd_si256(v); }
    static D DSet(double v) { return _mm256_set1_pd(v); }
    static D DAdd(D a, D b) { return _mm256_add_pd(a, b); }
    static D DSub(D a, D b) { return _mm256_sub_pd(a, b); }
    static D DMul(D a, D b) { return _mm256_mul_pd(a, b); }
    static D DDiv(D a, D b) { return _mm256_div_pd(a, b); }
    static D DFloor(D v) { return _mm256_floor_pd(v); }
    static D DSqrt(D v) { return _mm256_sqrt_pd(v); }
    // v / 65535 for whole v below 2^16, rounded as a division rounds: the
    // product by the rounded inverse corrected once by its exact remainder
    // (checked for every v).
    static D DByFull(D v)
    {
        const D inverse = _mm256_set1_pd(1.0 / 65535);
        const D q = _mm256_mul_pd(v, inverse);
        return _mm256_fmadd_pd(_mm256_fnmadd_pd(q, _mm256_set1_pd(65535), v), inverse, q);
    }
    // A product or sum rounded as it stands: the compiler may not fuse it
    // into a multiply-add with what follows.
    static D DRounded(D v)
    {
        asm("" : "+x"(v));
        return v;
    }
    static D DSelectEqual(D a, D b, D ifEqual, D otherwise)
    {
        return _mm256_blendv_pd(otherwise, ifEqual, _mm256_cmp_pd(a, b, _CMP_EQ_OQ));
    }
    static T IsZero64(D v) { return _mm256_castpd_si256(_mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_EQ_OQ)); }

    static D DLoad(const double* p) { return _mm256_loadu_pd(p); }
    static D DZero() { return _mm256_setzero_pd(); }
    static D DAbs(D v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
    static D DMin(D a, D b) { return _mm256_min_pd(a, b); }
    static D DMax(D a, D b) { return _mm256_max_pd(a, b); }
    static D DTrunc(D v) { return _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static D DRoundFloat(D v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
    static D DLess(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static D DEqual(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static D DNotEqual(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_UQ); }
    static D DAnd(D a, D b) { return _mm256_and_pd(a, b); }
    static D DOr(D a, D b) { return _mm256_or_pd(a, b); }
    // b where a is clear.
    static D DAndNot(D a, D b) { return _mm256_andnot_pd(a, b); }
    static D DSelect(D mask, D ifSet, D ifClear) { return _mm256_blendv_pd(ifClear, ifSet, mask); }
    static int DMaskBits(D mask) { return _mm256_movemask_pd(mask); }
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
    return CpuHasAvx2Fma() ? VectorRow32<TAvx2>(index, keepAlpha) : nullptr;
}

TVectorRow64 GetVectorRow64Avx2(int32_t index, bool keepAlpha)
{
    return CpuHasAvx2Fma() ? VectorRow64<TAvx2>(index, keepAlpha) : nullptr;
}

TVectorRow32 GetVectorLerpOverRow32Avx2()
{
    return CpuHasAvx2Fma() ? OverNormalRow<TAvx2, true> : nullptr;
}

TVectorDabRow32 GetVectorDabRow32Avx2()
{
    return CpuHasAvx2Fma() ? DabOverRow<TAvx2> : nullptr;
}

TVectorDabAlphaRow32 GetVectorDabAlphaRow32Avx2()
{
    return CpuHasAvx2Fma() ? DabOverAlphaRow<TAvx2> : nullptr;
}

TVectorDabRow64 GetVectorDabRow64Avx2()
{
    return CpuHasAvx2Fma() ? DabOverRow64<TAvx2> : nullptr;
}

TVectorDabAlphaRow64 GetVectorDabAlphaRow64Avx2()
{
    return CpuHasAvx2Fma() ? DabOverAlphaRow64<TAvx2> : nullptr;
}

TVectorCoverRow64 GetVectorCoverRow64Avx2()
{
    return CpuHasAvx2Fma() ? CoverOverOpaqueRow64<TAvx2> : nullptr;
}

} // namespace vask

#else

namespace vask {

TVectorRow32 GetVectorRow32Avx2(int32_t, bool) { return nullptr; }
TVectorRow64 GetVectorRow64Avx2(int32_t, bool) { return nullptr; }
TVectorRow32 GetVectorLerpOverRow32Avx2() { return nullptr; }
TVectorDabRow32 GetVectorDabRow32Avx2() { return nullptr; }
TVectorDabAlphaRow32 GetVectorDabAlphaRow32Avx2() { return nullptr; }
TVectorDabRow64 GetVectorDabRow64Avx2() { return nullptr; }
TVectorDabAlphaRow64 GetVectorDabAlphaRow64Avx2() { return nullptr; }
TVectorCoverRow64 GetVectorCoverRow64Avx2() { return nullptr; }

} // namespace vask

#endif
