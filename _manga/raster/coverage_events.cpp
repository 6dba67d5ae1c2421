/*
 * Turns per-column coverage changes into mean coverage over a group of sub-rows. A value in
 * m_fullDelta alters the running sum from its column onwards, while one in m_partial counts for
 * its own column alone; a bitmap and a range record the marked columns. TakeRuns visits just the
 * marked columns and returns runs, TakeMeans sweeps the span into an array, and IsDense helps to
 * choose between them. Both ways of taking zero what they read, so the buffers can be used again
 * without a refill.
 */
#include "_manga/raster/coverage_events.h"

#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <climits>


namespace vask {

void CCoverageEvents::Prepare(int32_t width)
{
    // One column more than the width gives a change just past the last pixel a place. An unchanged
    // size returns early and relies on the buffers having been zeroed by the last take.
    const size_t columns = static_cast<size_t>(width) + 1;
    if (m_fullDelta.size() == columns)
        return;
    m_fullDelta.assign(columns, 0);
    m_partial.assign(columns, 0);
    m_marks.assign((columns + 63) / 64, 0);
    // Enough for TakeRuns: each marked column appends at most a gap run and its own run, and one
    // tail run may follow.
    m_runs.resize(2 * columns + 1);
    m_markedLo = INT32_MAX;
    m_markedHi = -1;
    m_markCount = 0;
}

namespace {

// floor(sum / subRows) for the sums of 1, 4, 8, 12 or 16 sub-rows (at most
// 16 x 255) as a multiply and shift: the multiplier exceeds 2^22 / subRows by
// at most 1, which moves no quotient of a sum that small.
class CMeanDivider {
public:
    explicit CMeanDivider(int32_t subRows) : m_multiplier((uint64_t(1) << 22) / static_cast<uint32_t>(subRows) + 1) {}
    uint32_t operator()(int32_t sum) const { return static_cast<uint32_t>((static_cast<uint64_t>(sum) * m_multiplier) >> 22); }

private:
    uint64_t m_multiplier;
};

} // namespace

// With x0 = 0, x1 = 9, 4 sub-rows and full changes of +1020 at column 2 and -1020 at 6, it appends
// 0..1 with 0, 2 and 3..5 with 255, then 6 and 7..9 with 0. The result points into m_runs and
// holds until the next take of runs.
const TCoverageRun* CCoverageEvents::TakeRuns(int32_t x0, int32_t x1, int32_t subRows, int32_t& count)
{
    CRunJoiner runs(m_runs.data());
    const CMeanDivider mean(subRows);
    int32_t* fullDelta = m_fullDelta.data();
    int32_t* partialSum = m_partial.data();
    int32_t full = 0;
    int32_t next = x0;
    if (m_markedLo <= m_markedHi) {
        const size_t lastWord = static_cast<size_t>(m_markedHi) >> 6;
        for (size_t word = static_cast<size_t>(m_markedLo) >> 6; word <= lastWord; ++word) {
            uint64_t bits = m_marks[word];
            m_marks[word] = 0;
            while (bits != 0) {
                const int32_t x = static_cast<int32_t>(word * 64) + __builtin_ctzll(bits);
                bits &= bits - 1;
                if (x > next && next <= x1)
                    runs.Append(next, std::min(x - 1, x1), mean(full));
                // Columns outside x0..x1 are processed too: those on the left still feed the
                // running sum, and those on the right must be zeroed for the next use.
                full += fullDelta[x];
                fullDelta[x] = 0;
                const int32_t partial = partialSum[x];
                partialSum[x] = 0;
                if (x >= x0 && x <= x1)
                    runs.Append(x, x, mean(full + partial));
                next = std::max(next, x + 1);
            }
        }
    }
    if (next <= x1)
        runs.Append(next, x1, mean(full));
    count = runs.Finish();
    m_markedLo = INT32_MAX;
    m_markedHi = -1;
    m_markCount = 0;
    return m_runs.data();
}

bool CCoverageEvents::IsDense(int32_t x0, int32_t x1) const
{
    // A marked column costs TakeRuns and the run writes about as much as
    // four columns of the sweep and the per-pixel blend.
    const int32_t kColumnsPerMark = 4;
    // A span of 100 columns is dense from 25 marks on. Ask before taking, because both takes reset
    // the count.
    return m_markCount * kColumnsPerMark >= x1 - x0 + 1;
}

namespace {

#if defined(__SSE2__)
// The running sum of four columns of full changes from carry on.
__m128i RunningFull(int32_t* fullDelta, __m128i& carry)
{
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fullDelta));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fullDelta), _mm_setzero_si128());
    // Two shifted additions build the prefix sum: changes 4, 0, -4, 0 with a carry of 8 give 12,
    // 12, 8, 8, and the last lane becomes the next carry.
    d = _mm_add_epi32(d, _mm_slli_si128(d, 4));
    d = _mm_add_epi32(d, _mm_slli_si128(d, 8));
    d = _mm_add_epi32(d, carry);
    carry = _mm_shuffle_epi32(d, _MM_SHUFFLE(3, 3, 3, 3));
    return d;
}

// Four columns' sums: the running full sum and the partial values.
__m128i ColumnSums(int32_t* fullDelta, int32_t* partial, __m128i& carry)
{
    const __m128i full = RunningFull(fullDelta, carry);
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(partial));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(partial), _mm_setzero_si128());
    return _mm_add_epi32(full, p);
}
#endif

} // namespace

void CCoverageEvents::TakeMeans(int32_t x0, int32_t x1, int32_t subRows, uint32_t* means)
{
    const CMeanDivider mean(subRows);
    int32_t* fullDelta = m_fullDelta.data();
    int32_t* partial = m_partial.data();
    const bool marked = m_markedLo <= m_markedHi;
    // The sweep covers marks beyond either end of the span, so no stale change is left behind;
    // means is indexed by column and written for x0..x1 alone.
    const int32_t last = marked ? std::max(x1, m_markedHi) : x1;
    int32_t full = 0;
    int32_t x = marked ? std::min(x0, m_markedLo) : x0;
    for (; x < x0; ++x) {
        full += fullDelta[x];
        fullDelta[x] = 0;
        partial[x] = 0;
    }
#if defined(__SSE2__)
    __m128i carry = _mm_set1_epi32(full);
    const __m128i zero = _mm_setzero_si128();
    for (; x + 7 <= x1; x += 8) {
        const __m128i lo = ColumnSums(fullDelta + x, partial + x, carry);
        const __m128i hi = ColumnSums(fullDelta + x + 4, partial + x + 4, carry);
        // Packing to 16 bits loses nothing, as sums reach at most 16 * 255 = 4080.
        const __m128i m = MeanLanes(_mm_packs_epi32(lo, hi), subRows);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(means + x), _mm_unpacklo_epi16(m, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(means + x + 4), _mm_unpackhi_epi16(m, zero));
    }
    // The lanes of carry are equal, so the lowest one hands the running sum to the scalar loop,
    // which does the columns left over: 16..20 of a span 0..20.
    full = _mm_cvtsi128_si32(carry);
#endif
    for (; x <= last; ++x) {
        full += fullDelta[x];
        fullDelta[x] = 0;
        if (x <= x1)
            means[x] = mean(full + partial[x]);
        partial[x] = 0;
    }
    if (marked) {
        const size_t lastWord = static_cast<size_t>(m_markedHi) >> 6;
        for (size_t word = static_cast<size_t>(m_markedLo) >> 6; word <= lastWord; ++word)
            m_marks[word] = 0;
    }
    m_markedLo = INT32_MAX;
    m_markedHi = -1;
    m_markCount = 0;
}

void CCoverageEvents::Discard()
{
    int32_t unused = 0;
    // The empty span 0..-1 appends no run, so just the clearing remains; the 1 keeps the divider
    // from dividing by zero.
    TakeRuns(0, -1, 1, unused);
}

} // namespace vask
