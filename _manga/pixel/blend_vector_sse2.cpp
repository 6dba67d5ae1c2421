// The vector blend rows on SSE2: four 32-bit or two 64-bit pixels a group.
#include "_manga/pixel/blend_vector.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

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
    static T AddSat8(T a, T b) { return _mm_adds_epu8(a, b); }
    static T SubSat8(T a, T b) { return _mm_subs_epu8(a, b); }
    // A byte value (0..255) in each 32-bit lane spread to all four of its bytes.
    static T SpreadLowByte(T v)
    {
        const T twice = _mm_or_si128(v, _mm_slli_epi32(v, 8));
        return _mm_or_si128(twice, _mm_slli_epi32(twice, 16));
    }
    static T Greater(T a, T b) { return _mm_cmpgt_epi16(a, b); }
    static T And(T a, T b) { return _mm_and_si128(a, b); }
    static T Or(T a, T b) { return _mm_or_si128(a, b); }
    static T Select(T mask, T ifSet, T ifClear) { return Or(And(mask, ifSet), _mm_andnot_si128(mask, ifClear)); }
    static T AlphaLanes(T v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
    static T AlphaIs(T v, uint32_t a) { return _mm_cmpeq_epi32(And(v, Set32(0xFF000000u)), Set32(a << 24)); }
    static bool AllLanes(T mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    static bool AllAlphaAre(T v, uint32_t a) { return AllLanes(AlphaIs(v, a)); }
    static void Prefetch(const uint32_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }
    static T Shift32Right(T a, int n) { return _mm_srli_epi32(a, n); }
    static T Shift32Left(T a, int n) { return _mm_slli_epi32(a, n); }
    static T Sub32(T a, T b) { return _mm_sub_epi32(a, b); }
    static T Add32(T a, T b) { return _mm_add_epi32(a, b); }
    // The 16-bit lanes of the low (Lo) or high (Hi) half of each 128 bits of
    // a and b, alternating: the 32-bit lanes a | b << 16.
    static T Interleave16Lo(T a, T b) { return _mm_unpacklo_epi16(a, b); }
    static T Interleave16Hi(T a, T b) { return _mm_unpackhi_epi16(a, b); }
    // 32-bit lanes of 0..65535 packed into 16-bit lanes, lo's first: SSE2
    // packs signed lanes only, so the values travel shifted by 32768.
    static T Pack32(T lo, T hi)
    {
        const T bias = Set32(32768);
        return Xor(_mm_packs_epi32(Sub32(lo, bias), Sub32(hi, bias)), Set16(-32768));
    }
    static T IsZero32(T v) { return _mm_cmpeq_epi32(v, _mm_setzero_si128()); }
    static T Xor(T a, T b) { return _mm_xor_si128(a, b); }

    typedef __m128 F;
    static F ToFloat(T v) { return _mm_cvtepi32_ps(v); }
    static F FAdd(F a, F b) { return _mm_add_ps(a, b); }
    static F FMul(F a, F b) { return _mm_mul_ps(a, b); }
    static F FDiv(F a, F b) { return _mm_div_ps(a, b); }
    // Each lane truncated to a whole number.
    static T TruncToInt(F v) { return _mm_cvttps_epi32(v); }
    // a x b + c, used where every product and sum is exact.
    static F FMulAdd(F a, F b, F c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
    // The byte at bit kShift of every 32-bit lane, alone in its lane.
    template <int kShift>
    static T ByteLanes(T v) { return And(Shift32Right(v, kShift), Set32(0xFF)); }

    // The low byte of every 32-bit lane moved to bit kShift, the rest cleared.
    template <int kShift>
    static T LowByteTo(T v) { return Shift32Left(And(v, Set32(0xFF)), kShift); }

    // Pixels from their blue, green, red and alpha values (0..255), one a
    // 32-bit lane each; other values give other pixels.
    static T PackPixels(T b, T g, T r, T a)
    {
        return Or(Or(LowByteTo<0>(b), LowByteTo<8>(g)), Or(LowByteTo<16>(r), Shift32Left(a, 24)));
    }

    typedef __m128d D;
    static constexpr int32_t kPixels64 = 2;
    static T Load64(const uint64_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store64(uint64_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static T Set64(uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
    static T Shift64Left(T a, int n) { return _mm_slli_epi64(a, n); }
    static T Shift64Right(T a, int n) { return _mm_srli_epi64(a, n); }
    // Two 16-bit values, each alone in a 64-bit lane.
    static T Cover64(const uint16_t* p)
    {
        uint32_t pair;
        std::memcpy(&pair, p, sizeof pair);
        const __m128i zero = _mm_setzero_si128();
        return _mm_unpacklo_epi32(_mm_unpacklo_epi16(_mm_cvtsi32_si128(static_cast<int32_t>(pair)), zero), zero);
    }
    static bool AllZero(T v) { return AllLanes(_mm_cmpeq_epi32(v, _mm_setzero_si128())); }
    // The alpha lies in the high half of each 64-bit lane: its comparison
    // is copied to the low half.
    static T Alpha64Is(T v, uint32_t a)
    {
        const T high = _mm_cmpeq_epi32(And(v, Set64(0xFFFF000000000000ull)), Set64(uint64_t(a) << 48));
        return _mm_shuffle_epi32(high, _MM_SHUFFLE(3, 3, 1, 1));
    }
    static bool AllAlpha64Are(T v, uint32_t a) { return AllLanes(Alpha64Is(v, a)); }
    static D AsDouble(T v) { return _mm_castsi128_pd(v); }
    static T AsInteger(D v) { return _mm_castpd_si128(v); }
    static D DSet(double v) { return _mm_set1_pd(v); }
    static D DAdd(D a, D b) { return _mm_add_pd(a, b); }
    static D DSub(D a, D b) { return _mm_sub_pd(a, b); }
    static D DMul(D a, D b) { return _mm_mul_pd(a, b); }
    static D DDiv(D a, D b) { return _mm_div_pd(a, b); }
    static D DFloor(D v) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(v)); }
    static D DSqrt(D v) { return _mm_sqrt_pd(v); }
    // v / 65535, rounded as a division rounds.
    static D DByFull(D v) { return _mm_div_pd(v, _mm_set1_pd(65535)); }
    // A product or sum rounded as it stands: the compiler may not fuse it
    // into a multiply-add with what follows.
    static D DRounded(D v)
    {
        asm("" : "+x"(v));
        return v;
    }
    static D DSelectEqual(D a, D b, D ifEqual, D otherwise)
    {
        const D mask = _mm_cmpeq_pd(a, b);
        return _mm_or_pd(_mm_and_pd(mask, ifEqual), _mm_andnot_pd(mask, otherwise));
    }
    static T IsZero64(D v) { return _mm_castpd_si128(_mm_cmpeq_pd(v, _mm_setzero_pd())); }

    static D DLoad(const double* p) { return _mm_loadu_pd(p); }
    static D DZero() { return _mm_setzero_pd(); }
    static D DAbs(D v) { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }
    static D DMin(D a, D b) { return _mm_min_pd(a, b); }
    static D DMax(D a, D b) { return _mm_max_pd(a, b); }
    // For values within the 32-bit integers.
    static D DTrunc(D v) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(v)); }
    static D DRoundFloat(D v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
    static D DLess(D a, D b) { return _mm_cmplt_pd(a, b); }
    static D DEqual(D a, D b) { return _mm_cmpeq_pd(a, b); }
    static D DNotEqual(D a, D b) { return _mm_cmpneq_pd(a, b); }
    static D DAnd(D a, D b) { return _mm_and_pd(a, b); }
    static D DOr(D a, D b) { return _mm_or_pd(a, b); }
    // b where a is clear.
    static D DAndNot(D a, D b) { return _mm_andnot_pd(a, b); }
    static D DSelect(D mask, D ifSet, D ifClear) { return DOr(DAnd(mask, ifSet), DAndNot(mask, ifClear)); }
    static int DMaskBits(D mask) { return _mm_movemask_pd(mask); }
};

} // namespace

} // namespace vask

#include "_manga/pixel/blend_vector_ops.h"

namespace vask {

TVectorRow32 GetVectorRow32Sse2(int32_t index, bool keepAlpha)
{
    return VectorRow32<TSse2>(index, keepAlpha);
}

TVectorRow64 GetVectorRow64Sse2(int32_t index, bool keepAlpha)
{
    return VectorRow64<TSse2>(index, keepAlpha);
}

TVectorRow32 GetVectorLerpOverRow32Sse2()
{
    return OverNormalRow<TSse2, true>;
}

TVectorDabRow32 GetVectorDabRow32Sse2()
{
    return DabOverRow<TSse2>;
}

TVectorDabAlphaRow32 GetVectorDabAlphaRow32Sse2()
{
    return DabOverAlphaRow<TSse2>;
}

TVectorDabRow64 GetVectorDabRow64Sse2()
{
    return DabOverRow64<TSse2>;
}

TVectorDabAlphaRow64 GetVectorDabAlphaRow64Sse2()
{
    return DabOverAlphaRow64<TSse2>;
}

TVectorCoverRow64 GetVectorCoverRow64Sse2()
{
    return CoverOverOpaqueRow64<TSse2>;
}

} // namespace vask

#else

namespace vask {

TVectorRow32 GetVectorRow32Sse2(int32_t, bool) { return nullptr; }
TVectorRow64 GetVectorRow64Sse2(int32_t, bool) { return nullptr; }
TVectorRow32 GetVectorLerpOverRow32Sse2() { return nullptr; }
TVectorDabRow32 GetVectorDabRow32Sse2() { return nullptr; }
TVectorDabAlphaRow32 GetVectorDabAlphaRow32Sse2() { return nullptr; }
TVectorDabRow64 GetVectorDabRow64Sse2() { return nullptr; }
TVectorDabAlphaRow64 GetVectorDabAlphaRow64Sse2() { return nullptr; }
TVectorCoverRow64 GetVectorCoverRow64Sse2() { return nullptr; }

} // namespace vask

#endif
