#include "_manga/raster/dab_sample_rows.h"

#include "_manga/pixel/span_32_simd.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

constexpr int64_t kGridLimit = 64;
constexpr int64_t kRootLimit = int64_t(1) << 22;
constexpr int64_t kRowLimit = int64_t(1) << 11;
constexpr int64_t kColumnLimit = int64_t(1) << 20;
// An empty range, far from every pixel's columns.
constexpr int32_t kEmptyFirst = 1 << 29;
constexpr int32_t kEmptyLast = -(1 << 29);

#if defined(__SSE2__)
// CountBandPixels in 16-bit lanes: a pixel's count is at most 64 x 64, and
// its lattice offset p x columns lies in [0, 8192) (p < 128, columns <= 64);
// the lanes past the last pixel, which are not stored, stay below 136 x 64.
// Range ends saturate to 16 bits and every difference saturates too: an end
// that saturates lies before or after every column of every pixel either
// way, and a saturated difference counts nothing, as the exact one does.
static_assert(CSampleRowRanges::kMaxPixels * kGridLimit <= 8192, "lattice offsets fit below 8192");

// Lane k of the low four of v in every lane.
template <int k>
__m128i BroadcastLane(__m128i v)
{
    return _mm_shuffle_epi32(_mm_shufflelo_epi16(v, _MM_SHUFFLE(k, k, k, k)), 0);
}

// The samples of one sample row, first .. last (every lane alike), inside the
// columns offset .. offset + last column of each lane's pixel.
__m128i CountRowLanes(__m128i first, __m128i last, __m128i offset, __m128i lastColumn)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i from = _mm_max_epi16(_mm_subs_epi16(first, offset), zero);
    const __m128i to = _mm_min_epi16(_mm_subs_epi16(last, offset), lastColumn);
    return _mm_max_epi16(_mm_adds_epi16(_mm_subs_epi16(to, from), _mm_set1_epi16(1)), zero);
}

// The range ends of rows j .. j + 3 saturated to 16 bits, in lanes 0 .. 3.
__m128i LoadRangeEnds(const int32_t* ends)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ends));
    return _mm_packs_epi32(v, v);
}

// floor(a / step) of 32-bit lanes below 2^21 in magnitude: the single
// precision quotient lies on the right side of every whole number (it is
// exact where the quotient is whole, and at most a quarter of 1 / step off
// elsewhere), so its truncation corrected towards minus infinity is the floor.
__m128i FloorLanes(__m128i a, __m128 step)
{
    const __m128 q = _mm_div_ps(_mm_cvtepi32_ps(a), step);
    const __m128i t = _mm_cvttps_epi32(q);
    return _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), q)));
}
#endif

} // namespace

bool CSampleRowRanges::Prepare(const TDabSampleGrid& grid, int64_t sx0, int64_t sy0, int64_t rn2)
{
    const int64_t syEnd = sy0 + (grid.m_rows - 1) * grid.m_stepY;
    if (grid.m_samples < 1 || grid.m_samples > kGridLimit || grid.m_columns * grid.m_stepX != grid.m_samples ||
        grid.m_rows > kGridLimit || rn2 > kRootLimit || sy0 <= -kRowLimit || syEnd >= kRowLimit ||
        sx0 <= -kColumnLimit || sx0 >= kColumnLimit)
        return false;
    m_columns = static_cast<int32_t>(grid.m_columns);
    m_rows = static_cast<int32_t>((grid.m_rows + 3) & ~int64_t(3));
    m_gridRows = static_cast<int32_t>(grid.m_rows);
    m_countBegin = 0;
    m_countEnd = 0;
#if defined(__SSE2__)
    PrepareVector(grid, sx0, sy0, rn2);
#else
    PrepareScalar(grid, sx0, sy0, rn2);
#endif
    for (int64_t j = grid.m_rows; j < m_rows; ++j) {
        m_first[j] = kEmptyFirst;
        m_last[j] = kEmptyLast;
    }
    return true;
}

// Rows outside [m_countBegin, m_countEnd) lie wholly outside the circle
// (and were not prepared), the padding rows past the grid's are empty: both
// count nothing, so the pixels' sums leave them out.
void CSampleRowRanges::CountBandPixels(int32_t rowBegin, int32_t rowEnd, int32_t first, int32_t count,
                                       int32_t* out) const
{
    const int32_t begin = std::max(rowBegin, m_countBegin);
    const int32_t end = std::min({rowEnd, m_countEnd, m_gridRows});
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lastColumn = _mm_set1_epi16(static_cast<int16_t>(m_columns - 1));
    const __m128i pixelStep = _mm_set1_epi16(static_cast<int16_t>(8 * m_columns));
    const __m128i columns = _mm_set1_epi16(static_cast<int16_t>(m_columns));
    const __m128i firstLane = _mm_set1_epi16(static_cast<int16_t>(first));
    __m128i offset = _mm_mullo_epi16(_mm_add_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), firstLane), columns);
    for (int32_t p = 0; p < count; p += 8) {
        __m128i sum = zero;
        const auto addRow = [&](__m128i first, __m128i last) {
            sum = _mm_add_epi16(sum, CountRowLanes(first, last, offset, lastColumn));
        };
        int32_t j = begin;
        for (; j + 4 <= end; j += 4) {
            const __m128i first = LoadRangeEnds(m_first + j);
            const __m128i last = LoadRangeEnds(m_last + j);
            addRow(BroadcastLane<0>(first), BroadcastLane<0>(last));
            addRow(BroadcastLane<1>(first), BroadcastLane<1>(last));
            addRow(BroadcastLane<2>(first), BroadcastLane<2>(last));
            addRow(BroadcastLane<3>(first), BroadcastLane<3>(last));
        }
        if (j < end) {
            // The last one to three rows from one group, its lanes past the
            // end left out.
            const __m128i first = LoadRangeEnds(m_first + j);
            const __m128i last = LoadRangeEnds(m_last + j);
            addRow(BroadcastLane<0>(first), BroadcastLane<0>(last));
            if (j + 1 < end)
                addRow(BroadcastLane<1>(first), BroadcastLane<1>(last));
            if (j + 2 < end)
                addRow(BroadcastLane<2>(first), BroadcastLane<2>(last));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + p), _mm_unpacklo_epi16(sum, zero));
        if (p + 4 < count)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + p + 4), _mm_unpackhi_epi16(sum, zero));
        offset = _mm_add_epi16(offset, pixelStep);
    }
#else
    for (int32_t p = 0; p < count; ++p)
        out[p] = end > begin ? CountLatticeSamples(m_first + begin, m_last + begin, end - begin, (first + p) * m_columns,
                                                   m_columns - 1)
                             : 0;
#endif
}

// The sample row sy holds the samples -m <= sx <= m, m = LargestRootBelow(rn2
// - sy^2) (none for m = -1); sx = sx0 + k x step.
void CSampleRowRanges::PrepareScalar(const TDabSampleGrid& grid, int64_t sx0, int64_t sy0, int64_t rn2)
{
    m_countEnd = m_rows;
    for (int64_t j = 0; j < grid.m_rows; ++j) {
        const int64_t sy = sy0 + j * grid.m_stepY;
        const int64_t m = LargestRootBelow(rn2 - sy * sy);
        m_first[j] = static_cast<int32_t>(-FloorDivide(m + sx0, grid.m_stepX));
        m_last[j] = static_cast<int32_t>(FloorDivide(m - sx0, grid.m_stepX));
    }
}

// PrepareScalar four rows at a time: below 2^22 the squares and differences
// are exact in single precision, and the truncated root of limit - 1 is the
// largest whole root below the limit. Groups of four rows wholly outside are
// left out of the count rather than prepared: the rows inside a circle are
// consecutive, so the groups counted are too.
void CSampleRowRanges::PrepareVector(const TDabSampleGrid& grid, int64_t sx0, int64_t sy0, int64_t rn2)
{
#if defined(__SSE2__)
    const float stepY = static_cast<float>(grid.m_stepY);
    const __m128 rowStep = _mm_set1_ps(4.0f * stepY);
    const __m128 below0 = _mm_set1_ps(static_cast<float>(rn2 - 1));
    const __m128 zero = _mm_setzero_ps();
    const __m128i none = _mm_set1_epi32(-1);
    const __m128i x0 = _mm_set1_epi32(static_cast<int32_t>(sx0));
    const __m128 stepX = _mm_set1_ps(static_cast<float>(grid.m_stepX));
    const bool divide = grid.m_stepX != 1;
    const float y0 = static_cast<float>(sy0);
    __m128 sy = _mm_setr_ps(y0, y0 + stepY, y0 + 2.0f * stepY, y0 + 3.0f * stepY);
    for (int32_t j = 0; j < m_rows; j += 4) {
        const __m128 below = _mm_sub_ps(below0, _mm_mul_ps(sy, sy));
        const __m128i outside = _mm_castps_si128(_mm_cmplt_ps(below, zero));
        if (_mm_movemask_ps(_mm_castsi128_ps(outside)) == 15) {
            sy = _mm_add_ps(sy, rowStep);
            continue;
        }
        if (m_countEnd == 0)
            m_countBegin = j;
        m_countEnd = j + 4;
        const __m128i m = Select(outside, none, _mm_cvttps_epi32(_mm_sqrt_ps(_mm_max_ps(below, zero))));
        __m128i first = _mm_sub_epi32(_mm_setzero_si128(), _mm_add_epi32(m, x0));
        __m128i last = _mm_sub_epi32(m, x0);
        if (divide) {
            first = _mm_sub_epi32(_mm_setzero_si128(), FloorLanes(_mm_sub_epi32(_mm_setzero_si128(), first), stepX));
            last = FloorLanes(last, stepX);
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(m_first + j), first);
        _mm_store_si128(reinterpret_cast<__m128i*>(m_last + j), last);
        sy = _mm_add_ps(sy, rowStep);
    }
#else
    PrepareScalar(grid, sx0, sy0, rn2);
#endif
}

} // namespace vask
