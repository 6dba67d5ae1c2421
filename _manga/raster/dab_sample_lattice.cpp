#include "_manga/raster/dab_sample_lattice.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace vask {

namespace {

// The 32-bit span the ranges and pixel offsets stay in, so that no
// difference of the count overflows.
constexpr int64_t kSpan = int64_t(1) << 30;

// The divisions by the step see values shifted by 2^32 steps, below the
// divider's limit for steps below kMaxStep.
constexpr int kShiftBits = 32;
constexpr int64_t kMaxStep = int64_t(1) << 16;

bool IsInSpan(int64_t v)
{
    return v > -kSpan && v < kSpan;
}

} // namespace

CDabSampleLattice::CDabSampleLattice(const TDabSampleGrid& grid, int64_t cnx) : m_cnx(cnx), m_step(grid.m_stepX)
{
    if (grid.m_samples <= 0 || grid.m_columns <= 0 || grid.m_rows <= 0 || grid.m_rows > kMaxRows ||
        m_step >= kMaxStep || grid.m_samples % m_step != 0 || !IsInSpan(grid.m_columns))
        return;
    m_perPixel = grid.m_samples / m_step;
    m_lastColumn = static_cast<int32_t>(grid.m_columns - 1);
    m_gridRows = static_cast<int32_t>(grid.m_rows);
    m_byStep = CExactDivider(m_step);
}

// floor(v / step) for |v| < 2^31: shifted by 2^32 steps the divider's
// range holds it (steps below 2^16).
inline int64_t CDabSampleLattice::FloorDivideByStep(int64_t v) const
{
    if (m_step == 1)
        return v;
    return m_byStep(v + (m_step << kShiftBits)) - (int64_t(1) << kShiftBits);
}

bool CDabSampleLattice::BeginRow(const int64_t* roots)
{
    m_rows = 0;
    if (m_perPixel == 0 || !IsInSpan(m_cnx))
        return false;
    const int32_t rows = m_gridRows;
    for (int32_t j = 0; j < rows; ++j) {
        const int64_t root = roots[j];
        if (root < 0) {
            m_lo[j] = 1; // lo > hi: no pixel counts a sample of the row
            m_hi[j] = 0;
            continue;
        }
        if (!IsInSpan(root))
            return false;
        const int64_t lo = -FloorDivideByStep(root - m_cnx);
        const int64_t hi = FloorDivideByStep(m_cnx + root);
        if (!IsInSpan(lo) || !IsInSpan(hi))
            return false;
        m_lo[j] = static_cast<int32_t>(lo);
        m_hi[j] = static_cast<int32_t>(hi);
    }
    const int32_t padded = (rows + 3) & ~3;
    std::fill(m_lo + rows, m_lo + padded, 1);
    std::fill(m_hi + rows, m_hi + padded, 0);
    m_rows = padded;
    return true;
}

bool CDabSampleLattice::Covers(int32_t x) const
{
    return m_rows > 0 && IsInSpan(m_perPixel * x);
}

int32_t CDabSampleLattice::Count(int32_t x) const
{
    return CountLatticeSamples(m_lo, m_hi, m_rows, static_cast<int32_t>(m_perPixel * x), m_lastColumn);
}

int32_t CountLatticeSamples(const int32_t* lo, const int32_t* hi, int32_t rows, int32_t p, int32_t lastColumn)
{
#if defined(__SSE2__)
    const __m128i offset = _mm_set1_epi32(p);
    const __m128i last = _mm_set1_epi32(lastColumn);
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi32(1);
    __m128i sum = zero;
    for (int32_t j = 0; j < rows; j += 4) {
        __m128i from = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo + j)), offset);
        from = _mm_and_si128(from, _mm_cmpgt_epi32(from, zero));
        __m128i to = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hi + j)), offset);
        const __m128i beyond = _mm_cmpgt_epi32(to, last);
        to = _mm_or_si128(_mm_and_si128(beyond, last), _mm_andnot_si128(beyond, to));
        __m128i count = _mm_add_epi32(_mm_sub_epi32(to, from), one);
        count = _mm_and_si128(count, _mm_cmpgt_epi32(count, zero));
        sum = _mm_add_epi32(sum, count);
    }
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(sum);
#else
    int32_t inside = 0;
    for (int32_t j = 0; j < rows; ++j) {
        const int32_t from = std::max(lo[j] - p, 0);
        const int32_t to = std::min(hi[j] - p, lastColumn);
        inside += std::max(to - from + 1, 0);
    }
    return inside;
#endif
}

} // namespace vask
