/*
 * Blends one grey value into a row of 8 or 16-bit pixels at per-pixel alphas, by lerp or by
 * maximum, and works out the falloff indices of soft rows. The row functions take whole SSE2
 * groups first and leave the remainder to scalar code with the same rounding, so the place where a
 * group ends does not show in the pixels. Long 16-bit lerps try AVX2 before that. Nothing is kept
 * between calls.
 */
#include "_manga/raster/dab_flat_rows.h"

#include "_manga/pixel/pixel_math.h"

#include <algorithm>

#if defined(__SSE2__)
#include "_manga/pixel/span_32_simd.h"
#include "_manga/raster/dab_lanes_sse2.h"
#endif

namespace vask {

namespace {

// Both rules give back d at alpha 0: Div255 and Div65535 are exact for
// products of two values of their width.
template <class TChannel>
uint32_t DivFull(uint32_t product)
{
    return sizeof(TChannel) == 1 ? Div255(product) : Div65535(product);
}

template <class TChannel>
void LerpGreyScalar(TChannel* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    const uint32_t full = sizeof(TChannel) == 1 ? 255 : 65535;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t a = alphas[i];
        // The weights a and full - a add up to full, so the sum is at most 65535 x 65535 and fits
        // 32 bits; an alpha above full would wrap the subtraction. In 8 bits, value 200 at alpha
        // 128 over 100 gives (25600 + 12700) / 255, rounded to 150.
        row[i] = static_cast<TChannel>(DivFull<TChannel>(value * a + row[i] * (full - a)));
    }
}

template <class TChannel>
void MaxGreyScalar(TChannel* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    for (int32_t i = 0; i < count; ++i)
        row[i] = static_cast<TChannel>(std::max<uint32_t>(row[i], DivFull<TChannel>(value * alphas[i])));
}

#if defined(__SSE2__)

__m128i LoadBytesAsLanes(const uint8_t* p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

void StoreLanesAsBytes(uint8_t* p, __m128i v)
{
    // The pack saturates, so lanes must already hold 0..255; only the low eight bytes are stored,
    // leaving the pixels after the group alone.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
}

__m128i LoadLanes(const uint16_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void StoreLanes(uint16_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

#endif

} // namespace

void LerpGreyRow(uint8_t* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi16(static_cast<int16_t>(value));
    const __m128i full = _mm_set1_epi16(255);
    for (; i + 8 <= count; i += 8) {
        const __m128i a = LoadLanes(alphas + i);
        const __m128i d = LoadBytesAsLanes(row + i);
        // With value and alphas within 0..255 the sum is at most 65025, so the unsigned 16-bit
        // lanes hold it whole.
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(v, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
        StoreLanesAsBytes(row + i, Div255x8(x));
    }
#endif
    LerpGreyScalar(row + i, count - i, value, alphas + i);
}

namespace {

void LerpGreyLanes(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    int32_t i = 0;
#if defined(__SSE2__)
    // The cast keeps the bits, and the lane multiplications read them as unsigned, so values above
    // 32767 work.
    const __m128i v = _mm_set1_epi16(static_cast<int16_t>(value));
    for (; i + 8 <= count; i += 8)
        StoreLanes(row + i, Lerp65535Lanes(LoadLanes(row + i), v, LoadLanes(alphas + i)));
#endif
    LerpGreyScalar(row + i, count - i, value, alphas + i);
}

// Apart, so that the short rows reach the lanes without the call's set-up.
__attribute__((noinline)) void LerpLongGreyRow(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    // Zero is returned without AVX2, and the narrower lanes then take the whole row. With it, a
    // count of 45 splits into 32 pixels here, 8 in SSE2 and 5 scalar.
    const int32_t done = LerpGreyRowAvx2(row, count, value, alphas);
    LerpGreyLanes(row + done, count - done, value, alphas + done);
}

} // namespace

void LerpGreyRow(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    if (count >= kGreyRowGroup)
        LerpLongGreyRow(row, count, value, alphas);
    else
        LerpGreyLanes(row, count, value, alphas);
}

void MaxGreyRow(uint8_t* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi16(static_cast<int16_t>(value));
    for (; i + 8 <= count; i += 8) {
        const __m128i s = Div255x8(_mm_mullo_epi16(v, LoadLanes(alphas + i)));
        // The signed maximum is enough because both sides stay within 0..255.
        StoreLanesAsBytes(row + i, _mm_max_epi16(LoadBytesAsLanes(row + i), s));
    }
#endif
    MaxGreyScalar(row + i, count - i, value, alphas + i);
}

void MaxGreyRow(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas)
{
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi16(static_cast<int16_t>(value));
    for (; i + 8 <= count; i += 8) {
        const __m128i s = MulDiv65535Lanes(v, LoadLanes(alphas + i));
        const __m128i d = LoadLanes(row + i);
        // SSE2 has no unsigned 16-bit maximum: the saturating difference is s - d where s is
        // larger and 0 elsewhere, so adding d gives the larger. For s 500 and d 300 that is 200 +
        // 300; for s 300 and d 500 it is 0 + 500.
        StoreLanes(row + i, _mm_add_epi16(d, _mm_subs_epu16(s, d)));
    }
#endif
    MaxGreyScalar(row + i, count - i, value, alphas + i);
}

void GetFalloffIndexRow(int64_t dx0, int64_t step, int64_t dy2, int64_t scale, int32_t count, double inverse,
                        double halfStep, int32_t* indices)
{
    int32_t i = 0;
#if defined(__SSE2__)
    // Every term is a whole number below 2^53, exact in double precision.
    const __m128d scaleLanes = _mm_set1_pd(static_cast<double>(scale));
    const __m128d inverseLanes = _mm_set1_pd(inverse);
    const __m128d half = _mm_set1_pd(halfStep);
    const __m128d rowTerm = _mm_set1_pd(static_cast<double>(dy2));
    const __m128d twoSteps = _mm_set1_pd(static_cast<double>(2 * step));
    __m128d dx = _mm_set_pd(static_cast<double>(dx0 + step), static_cast<double>(dx0));
    for (; i + 4 <= count; i += 4) {
        const __m128d dxNext = _mm_add_pd(dx, twoSteps);
        const __m128d w0 = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(dx, dx), rowTerm), scaleLanes);
        const __m128d w1 = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(dxNext, dxNext), rowTerm), scaleLanes);
        // Truncation equals floor because the sum is not negative. The half step keeps a quotient
        // that rounds to just under a whole number from dropping an index: scaled distance 20 with
        // d = 10 gives 2.05, hence 2.
        const __m128i q0 = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(w0, inverseLanes), half));
        const __m128i q1 = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(w1, inverseLanes), half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(indices + i), _mm_unpacklo_epi64(q0, q1));
        // Stepping by addition does not drift, since the offsets are whole numbers that doubles
        // hold exactly.
        dx = _mm_add_pd(dxNext, twoSteps);
    }
#endif
    for (; i < count; ++i) {
        const int64_t dx = dx0 + i * step;
        const int64_t w = dx * dx + dy2;
        // The same double operations in the same order as the lanes, so a pixel's index does not
        // depend on which loop reaches it.
        indices[i] = static_cast<int32_t>(static_cast<double>(w * scale) * inverse + halfStep);
    }
}

} // namespace vask
