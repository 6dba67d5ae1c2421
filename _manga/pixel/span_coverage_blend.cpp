#include "_manga/pixel/span_coverage_blend.h"

#include "_manga/pixel/blend.h"
#include "_manga/pixel/blend_kernels.h"
#include "_manga/pixel/pixel_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

const uint32_t kChannels = 0x00FFFFFFu;

// Groups narrower than this blend pixel by pixel: the vector row's set-up
// costs more than the kernel on so few.
const int32_t kScalarGroup = 4;

// BlendDabOver32 without its division where the pixel already holds the
// colour's channels: every case of the kernel then keeps the channels and
// gives alpha Div255(t), t = da x (255 - e) + a with a = colour alpha x
// alpha and e = Div255(a) (as the vector rows' same-colour form; checked
// against the kernel over every da, colour alpha and alpha).
void DabOverPixel32(uint32_t& dst, uint32_t colour, uint32_t alpha)
{
    if (((dst ^ colour) & kChannels) != 0) {
        kernel::DabOver32(dst, colour, alpha);
        return;
    }
    const uint32_t a = (colour >> 24) * alpha;
    const uint32_t t = (dst >> 24) * (255 - Div255(a)) + a;
    dst = (colour & kChannels) | Div255(t) << 24;
}

} // namespace

void BlendCoverageGroup32(uint32_t* dst, const uint32_t* alphas, int32_t count, uint32_t colour)
{
    if (count >= kScalarGroup) {
        BlendDabOverAlphaRow32(dst, alphas, count, colour);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        DabOverPixel32(dst[i], colour, alphas[i]);
}

#if defined(__SSE2__)

namespace {

// Eight pixels a step; a step whose transparent pixels all hold the
// channels already stores nothing.
int32_t EmptyRunStepsSse2(uint32_t* dst, int32_t count, uint32_t colour)
{
    const __m128i target = _mm_set1_epi32(static_cast<int32_t>(colour & kChannels));
    const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i* p = reinterpret_cast<__m128i*>(dst + i);
        const __m128i lo = _mm_loadu_si128(p);
        const __m128i hi = _mm_loadu_si128(p + 1);
        const __m128i clearLo = _mm_cmpeq_epi32(_mm_and_si128(lo, alpha), zero);
        const __m128i clearHi = _mm_cmpeq_epi32(_mm_and_si128(hi, alpha), zero);
        const __m128i changes = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi32(lo, target), clearLo),
                                             _mm_andnot_si128(_mm_cmpeq_epi32(hi, target), clearHi));
        if (_mm_movemask_epi8(changes) == 0)
            continue;
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(clearLo, target), _mm_andnot_si128(clearLo, lo)));
        _mm_storeu_si128(p + 1, _mm_or_si128(_mm_and_si128(clearHi, target), _mm_andnot_si128(clearHi, hi)));
    }
    return i;
}

} // namespace

TEmptyRunSteps GetEmptyRunStepsSse2()
{
    return EmptyRunStepsSse2;
}

#else

TEmptyRunSteps GetEmptyRunStepsSse2()
{
    return nullptr;
}

#endif

void BlendEmptyRun32(uint32_t* dst, int32_t count, uint32_t colour)
{
    static const TEmptyRunSteps s_steps = [] {
        const TEmptyRunSteps avx2 = GetEmptyRunStepsAvx2();
        return avx2 != nullptr ? avx2 : GetEmptyRunStepsSse2();
    }();
    const uint32_t cleared = colour & kChannels;
    for (int32_t i = s_steps != nullptr ? s_steps(dst, count, colour) : 0; i < count; ++i) {
        if ((dst[i] >> 24) == 0)
            dst[i] = cleared;
    }
}

} // namespace vask
