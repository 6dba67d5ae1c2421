// The supersampled coverage of one pixel row of a round dab, counted in
// lattice steps. When the grid's column step divides the sample count, the
// sample columns of every pixel lie on one lattice: pixel x's are the points
// m x + k (m = samples / step, 0 <= k < columns), and each sample row's inside
// samples are the lattice points lo .. hi. A pixel's count on a row is then a
// difference of two clamps, summed over the rows four at a time; the counts
// equal CountSamplesInside's over the row's roots.
#pragma once

#include "_manga/raster/dab.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

// The inside samples of the pixel at lattice offset p: over the sample rows
// 0 .. rows - 1 (rows a multiple of four), the lattice points lo[j] - p ..
// hi[j] - p that lie in 0 .. lastColumn. Every difference must fit in 32 bits.
// Inline: the rasterisers count pixel after pixel with it.
inline int32_t CountLatticeSamples(const int32_t* lo, const int32_t* hi, int32_t rows, int32_t p, int32_t lastColumn)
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

class CDabSampleLattice {
public:
    static constexpr int64_t kMaxRows = 64;

    // The lattice of the grid, for samples x stepped column offsets from the
    // centre cnx (sample units); unusable when the step does not divide the
    // sample count or the grid has no samples or more than kMaxRows rows.
    CDabSampleLattice() = default;
    CDabSampleLattice(const TDabSampleGrid& grid, int64_t cnx);

    // The ranges of one pixel row from the roots of its sample rows
    // (GetSampleRowRoots); false, leaving the row unprepared, where the
    // lattice does not apply or a range leaves the 32-bit span it counts in.
    bool BeginRow(const int64_t* roots);
    // Whether Count takes pixel x of the prepared row.
    bool Covers(int32_t x) const;
    // The samples of pixel x inside the circle.
    int32_t Count(int32_t x) const;

private:
    int64_t FloorDivideByStep(int64_t v) const;

    int64_t m_cnx = 0;
    int64_t m_step = 1;
    int32_t m_gridRows = 0;
    int64_t m_perPixel = 0; // m, 0 when the lattice does not apply
    int32_t m_lastColumn = 0;
    int32_t m_rows = 0; // the prepared row's sample rows, rounded up to four; 0 when unprepared
    CExactDivider m_byStep{1};
    int32_t m_lo[kMaxRows];
    int32_t m_hi[kMaxRows];
};

} // namespace vask
