// The edge-by-edge rows on SSE2, two lines a vector, and the choice of
// AVX2 where the processor has it.
#include "_manga/raster/coverage_sweep.h"

namespace vask {

void TEdgeRowRuns::Prepare(int32_t width)
{
    // A run per column at most.
    m_runs.resize(static_cast<size_t>(width) + 1);
    m_means.resize(static_cast<size_t>(width) + 1);
    // With no edges, TakeRuns gives a count of 0 until a row has been finished into this record.
    m_edges = 0;
}

// Call it only after EDGE_ROW_RUNS: a refused row may already have overwritten m_lo, m_hi and
// m_means while m_edges still counts the edges of an earlier row.
const TCoverageRun* TEdgeRowRuns::TakeRuns(int32_t& count)
{
    CRunJoiner joiner(m_runs.data());
    const uint32_t kFull = 255;
    for (int32_t i = 0; i < m_edges; ++i) {
        for (int32_t x = m_lo[i]; x <= m_hi[i]; ++x)
            joiner.Append(x, x, m_means[static_cast<size_t>(x)]);
        // Edges on touching columns leave no gap, and the test keeps an empty run out. With edge 0
        // on columns 3 .. 5 and edge 1 on 9, columns 6 .. 8 become one run of 255.
        if (i + 1 < m_edges && m_hi[i] + 1 < m_lo[i + 1])
            joiner.Append(m_hi[i] + 1, m_lo[i + 1] - 1, (i & 1) == 0 ? kFull : 0);
    }
    count = joiner.Finish();
    return m_runs.data();
}

} // namespace vask

#if defined(__SSE2__)

#include <emmintrin.h>

#include "_manga/raster/coverage_sweep_ops.h"

namespace vask {

namespace {

// The row's lines with the offset of TEdgeList::XAtScanline, two a vector.
class CSweepLinesSse2 : public TSweepBounds<CSweepLinesSse2> {
public:
    CSweepLinesSse2(int32_t y, const double* steps, int32_t subRows)
    {
        // Summed in the same order as in the AVX2 record, so that both paths round to the same
        // line positions.
        const __m128d row = _mm_set1_pd(y);
        const __m128d offset = _mm_set1_pd(TEdgeList::kScanlineOffset);
        for (int32_t k = 0; k < subRows; k += 2)
            m_pairs[k / 2] = _mm_add_pd(_mm_add_pd(row, _mm_loadu_pd(steps + k)), offset);
        m_top = _mm_cvtsd_f64(m_pairs[0]);
        m_bottom = _mm_cvtsd_f64(_mm_unpackhi_pd(m_pairs[subRows / 2 - 1], m_pairs[subRows / 2 - 1]));
    }

    // The crossings as CCrossingOrder::Collect computes them.
    template <int32_t G>
    void Cross(const CCrossingOrder::TOrderedEdge& e, TEdgeCrossings& out) const
    {
        const __m128d topX = _mm_set1_pd(e.m_topX);
        const __m128d topY = _mm_set1_pd(e.m_topY);
        const __m128d slope = _mm_set1_pd(e.m_inverseSlope);
        const __m128d scale = _mm_set1_pd(255.0);
        #pragma GCC unroll 4
        for (int32_t g = 0; g < G; ++g) {
            __m128i pixels[2];
            __m128i weights[2];
            for (int32_t h = 0; h < 2; ++h) {
                const __m128d x = _mm_add_pd(topX, _mm_mul_pd(slope, _mm_sub_pd(m_pairs[2 * g + h], topY)));
                // Truncation goes towards zero, so -0.5 lands on pixel 0, which is why Sweep also
                // asks EndsRightOfZero. A value that is not a number or does not fit becomes
                // INT32_MIN and fails the rising test. A crossing at 7.5 gives pixel 7 and weight
                // 127.
                pixels[h] = _mm_cvttpd_epi32(x);
                weights[h] = _mm_cvttpd_epi32(_mm_mul_pd(_mm_sub_pd(x, _mm_cvtepi32_pd(pixels[h])), scale));
            }
            // Each conversion leaves its two results in the low half, so joining the low halves
            // keeps the four lines in order.
            out.m_pixels[g] = _mm_unpacklo_epi64(pixels[0], pixels[1]);
            out.m_weights[g] = _mm_unpacklo_epi64(weights[0], weights[1]);
        }
    }

private:
    __m128d m_pairs[2 * kSweepGroups];
};

TEdgeRowAdder ChooseEdgeRowAdder()
{
    const TEdgeRowAdder avx2 = GetEdgeRowAdderAvx2();
    return avx2 != nullptr ? avx2 : TEdgeRowSweep<CSweepLinesSse2>::Add;
}

} // namespace

TEdgeRowAdder GetEdgeRowAdder(TEdgeRowPath path)
{
    // Chosen once, on the first call, whatever path that call asks for.
    static const TEdgeRowAdder s_best = ChooseEdgeRowAdder();
    return path == EDGE_ROW_SSE2 ? TEdgeRowSweep<CSweepLinesSse2>::Add : s_best;
}

} // namespace vask

#else

namespace vask {

namespace {

TEdgeRowResult AddNoEdgeRow(const CCrossingOrder&, int32_t, const double*, int32_t, int32_t, CCoverageEvents&,
                            int32_t& count, int32_t&, int32_t&, TEdgeRowRuns*)
{
    // No edge is added and lo and hi stay untouched, so the caller has to produce every row
    // another way.
    count = 0;
    return EDGE_ROW_UNSORTED;
}

} // namespace

TEdgeRowAdder GetEdgeRowAdder(TEdgeRowPath)
{
    return AddNoEdgeRow;
}

} // namespace vask

#endif

namespace vask {

TEdgeRowResult AddSeparateEdgeRow(const CCrossingOrder& order, int32_t y, const double* steps, int32_t subRows,
                                  int32_t width, CCoverageEvents& events, int32_t& count, int32_t& lo, int32_t& hi,
                                  TEdgeRowPath path, TEdgeRowRuns* runs)
{
    return GetEdgeRowAdder(path)(order, y, steps, subRows, width, events, count, lo, hi, runs);
}

} // namespace vask
