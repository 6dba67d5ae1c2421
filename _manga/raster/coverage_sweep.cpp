#include "_manga/raster/coverage_sweep.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

#if defined(__SSE2__)

namespace {

// Sub-rows a row may have, in groups of four lines.
const int32_t kSweepGroups = 4;

// The crossings of one edge with every line of the row: per line the pixel
// and the fractional weight, four lines a group.
struct TEdgeCrossings {
    __m128i m_pixels[kSweepGroups];
    __m128i m_weights[kSweepGroups];
};

// The row's lines with the offset of TEdgeList::XAtScanline, two a vector.
class CSweepLines {
public:
    CSweepLines(const double* lines, int32_t subRows) : m_groups(subRows / 4)
    {
        const double offset = TEdgeList::kScanlineOffset;
        for (int32_t k = 0; k < subRows; k += 2)
            m_pairs[k / 2] = _mm_set_pd(lines[k + 1] + offset, lines[k] + offset);
        m_top = lines[0] + offset;
        m_bottom = lines[subRows - 1] + offset;
    }

    int32_t Groups() const { return m_groups; }
    // Whether the edge crosses none of the lines.
    bool Misses(const CCrossingOrder::TOrderedEdge& e) const { return m_bottom < e.m_yLow || e.m_yHigh < m_top; }
    // Whether it crosses all of them.
    bool Spans(const CCrossingOrder::TOrderedEdge& e) const { return e.m_yLow <= m_top && m_bottom <= e.m_yHigh; }

    // The crossings of e as CCrossingOrder::Collect computes them, and
    // whether all of them lie at or right of 0.
    bool Cross(const CCrossingOrder::TOrderedEdge& e, TEdgeCrossings& out) const
    {
        const __m128d topX = _mm_set1_pd(e.m_topX);
        const __m128d topY = _mm_set1_pd(e.m_topY);
        const __m128d slope = _mm_set1_pd(e.m_inverseSlope);
        const __m128d scale = _mm_set1_pd(255.0);
        const __m128d zero = _mm_setzero_pd();
        __m128d inside = _mm_cmpeq_pd(zero, zero);
        for (int32_t g = 0; g < m_groups; ++g) {
            __m128i pixels[2];
            __m128i weights[2];
            for (int32_t h = 0; h < 2; ++h) {
                const __m128d x = _mm_add_pd(topX, _mm_mul_pd(slope, _mm_sub_pd(m_pairs[2 * g + h], topY)));
                inside = _mm_and_pd(inside, _mm_cmpge_pd(x, zero));
                pixels[h] = _mm_cvttpd_epi32(x);
                weights[h] = _mm_cvttpd_epi32(_mm_mul_pd(_mm_sub_pd(x, _mm_cvtepi32_pd(pixels[h])), scale));
            }
            out.m_pixels[g] = _mm_unpacklo_epi64(pixels[0], pixels[1]);
            out.m_weights[g] = _mm_unpacklo_epi64(weights[0], weights[1]);
        }
        return _mm_movemask_pd(inside) == 3;
    }

private:
    __m128d m_pairs[2 * kSweepGroups];
    double m_top = 0;
    double m_bottom = 0;
    int32_t m_groups;
};

bool AllLanes(__m128i mask)
{
    return _mm_movemask_epi8(mask) == 0xFFFF;
}

// Whether every crossing of c lies on a pixel of the row.
bool WithinRow(const TEdgeCrossings& c, int32_t groups, int32_t width)
{
    const __m128i below = _mm_set1_epi32(-1);
    const __m128i limit = _mm_set1_epi32(width);
    __m128i ok = _mm_cmpeq_epi32(limit, limit);
    for (int32_t g = 0; g < groups; ++g) {
        ok = _mm_and_si128(ok, _mm_cmpgt_epi32(c.m_pixels[g], below));
        ok = _mm_and_si128(ok, _mm_cmpgt_epi32(limit, c.m_pixels[g]));
    }
    return AllLanes(ok);
}

// Whether every crossing of c lies on a pixel right of that of the same
// line in previous.
bool Rises(const TEdgeCrossings& c, const TEdgeCrossings& previous, int32_t groups)
{
    __m128i ok = _mm_cmpeq_epi32(c.m_pixels[0], c.m_pixels[0]);
    for (int32_t g = 0; g < groups; ++g)
        ok = _mm_and_si128(ok, _mm_cmpgt_epi32(c.m_pixels[g], previous.m_pixels[g]));
    return AllLanes(ok);
}

// Adds the starts (start) or ends of spans at the crossings of c: one
// change when they share a pixel, else one per line.
void AddEdge(CCoverageEvents& events, const TEdgeCrossings& c, int32_t groups, bool start)
{
    const __m128i first = _mm_shuffle_epi32(c.m_pixels[0], 0);
    __m128i same = _mm_cmpeq_epi32(first, c.m_pixels[0]);
    __m128i sum = c.m_weights[0];
    for (int32_t g = 1; g < groups; ++g) {
        same = _mm_and_si128(same, _mm_cmpeq_epi32(first, c.m_pixels[g]));
        sum = _mm_add_epi32(sum, c.m_weights[g]);
    }
    if (AllLanes(same)) {
        sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
        sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
        const int32_t x = _mm_cvtsi128_si32(first);
        const int32_t weights = _mm_cvtsi128_si32(sum);
        if (start)
            events.AddStarts(x, weights, 4 * groups);
        else
            events.AddEnds(x, weights, 4 * groups);
        return;
    }
    alignas(16) int32_t pixels[4 * kSweepGroups];
    alignas(16) int32_t weights[4 * kSweepGroups];
    for (int32_t g = 0; g < groups; ++g) {
        _mm_store_si128(reinterpret_cast<__m128i*>(pixels + 4 * g), c.m_pixels[g]);
        _mm_store_si128(reinterpret_cast<__m128i*>(weights + 4 * g), c.m_weights[g]);
    }
    for (int32_t k = 0; k < 4 * groups; ++k) {
        if (start)
            events.AddStarts(pixels[k], weights[k], 1);
        else
            events.AddEnds(pixels[k], weights[k], 1);
    }
}

// The least (most) pixel of the crossings of c.
int32_t Extreme(const TEdgeCrossings& c, int32_t groups, bool least)
{
    alignas(16) int32_t pixels[4 * kSweepGroups];
    for (int32_t g = 0; g < groups; ++g)
        _mm_store_si128(reinterpret_cast<__m128i*>(pixels + 4 * g), c.m_pixels[g]);
    int32_t* end = pixels + 4 * groups;
    return least ? *std::min_element(pixels, end) : *std::max_element(pixels, end);
}

} // namespace

TEdgeRowResult AddSeparateEdgeRow(const CCrossingOrder& order, const double* lines, int32_t subRows, int32_t width,
                                  CCoverageEvents& events, int32_t& count, int32_t& lo, int32_t& hi)
{
    if (subRows % 4 != 0 || subRows > 4 * kSweepGroups)
        return EDGE_ROW_UNSORTED;
    const CSweepLines sweep(lines, subRows);
    const int32_t groups = sweep.Groups();
    TEdgeCrossings crossings[2];
    count = 0;
    for (const CCrossingOrder::TOrderedEdge& e : order.Edges()) {
        if (sweep.Misses(e))
            continue;
        if (!sweep.Spans(e) || count == kMaxCrossings)
            return EDGE_ROW_UNSORTED;
        TEdgeCrossings& c = crossings[count & 1];
        if (!sweep.Cross(e, c) || !WithinRow(c, groups, width))
            return EDGE_ROW_OUTSIDE;
        if (count > 0 && !Rises(c, crossings[(count & 1) ^ 1], groups))
            return EDGE_ROW_UNSORTED;
        if (count == 0)
            lo = Extreme(c, groups, true);
        AddEdge(events, c, groups, (count & 1) == 0);
        ++count;
    }
    if ((count & 1) != 0)
        return EDGE_ROW_UNSORTED;
    if (count > 0)
        hi = Extreme(crossings[1], groups, false);
    return EDGE_ROW_ADDED;
}

#else

TEdgeRowResult AddSeparateEdgeRow(const CCrossingOrder&, const double*, int32_t, int32_t, CCoverageEvents&,
                                  int32_t& count, int32_t&, int32_t&)
{
    count = 0;
    return EDGE_ROW_UNSORTED;
}

#endif

} // namespace vask
