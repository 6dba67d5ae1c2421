// The edge-by-edge row of coverage_sweep.h over a line record L, included
// only by the coverage_sweep*.cpp files, each with its own L. L, derived
// from TSweepBounds<L>, holds the row's lines and finds an edge's crossings
// with them, four lines a group:
//   L(y, steps, subRows);
//   Cross<G>(e, TEdgeCrossings&): the crossings with the G groups of lines.
#pragma once

#include "_manga/raster/coverage_sweep.h"

#include <algorithm>
#include <cstdint>

#include <emmintrin.h>

namespace vask {

// Groups of four lines a row may have.
const int32_t kSweepGroups = 4;

// The crossings of one edge with every line of the row: per line the pixel
// (the truncated position) and the fractional weight (255 x the fraction,
// truncated), four lines a group. Along the lines the positions, and so the
// pixels, never turn back: each step of their computation keeps the order
// of its inputs.
struct TEdgeCrossings {
    __m128i m_pixels[kSweepGroups];
    __m128i m_weights[kSweepGroups];
};

// The first and last line of a row and what they tell of an edge; the base
// of each line record L, a template so that every instruction set has its
// own copy.
template <class L>
struct TSweepBounds {
    double m_top = 0;
    double m_bottom = 0;

    // Whether the edge crosses none of the lines.
    bool Misses(const CCrossingOrder::TOrderedEdge& e) const { return m_bottom < e.m_yLow || e.m_yHigh < m_top; }
    // Whether it crosses all of them.
    bool Spans(const CCrossingOrder::TOrderedEdge& e) const { return e.m_yLow <= m_top && m_bottom <= e.m_yHigh; }
    // Whether its crossings with the first and the last line lie at or
    // right of 0, computed as Collect computes them. Along the lines the
    // crossings never turn back, so then all of them do (or one is not a
    // number, which gives no pixel).
    bool EndsRightOfZero(const CCrossingOrder::TOrderedEdge& e) const
    {
        return e.m_topX + e.m_inverseSlope * (m_top - e.m_topY) >= 0 &&
               e.m_topX + e.m_inverseSlope * (m_bottom - e.m_topY) >= 0;
    }
};

// AddSeparateEdgeRow on AVX2; nullptr on processors without it.
TEdgeRowAdder GetEdgeRowAdderAvx2();

template <class L>
class TEdgeRowSweep {
public:
    static TEdgeRowResult Add(const CCrossingOrder& order, int32_t y, const double* steps, int32_t subRows,
                              int32_t width, CCoverageEvents& events, int32_t& count, int32_t& lo, int32_t& hi,
                              TEdgeRowRuns* runs)
    {
        count = 0;
        switch (subRows) {
        case 4: return AddRow<1>(order, L(y, steps, subRows), width, events, count, lo, hi, runs);
        case 8: return AddRow<2>(order, L(y, steps, subRows), width, events, count, lo, hi, runs);
        case 12: return AddRow<3>(order, L(y, steps, subRows), width, events, count, lo, hi, runs);
        case 16: return AddRow<4>(order, L(y, steps, subRows), width, events, count, lo, hi, runs);
        default: return EDGE_ROW_UNSORTED;
        }
    }

private:
    // The row as runs where TEdgeRowRuns serves it, else as changes. One
    // function per number of lines, each with its sweep and sinks inline:
    // in one body for all four the compiler stops inlining the edge loops.
    template <int32_t G>
    __attribute__((noinline)) static TEdgeRowResult AddRow(const CCrossingOrder& order, const L& sweep, int32_t width,
                                                           CCoverageEvents& events, int32_t& count, int32_t& lo,
                                                           int32_t& hi, TEdgeRowRuns* runs)
    {
        if (runs != nullptr && order.Edges().size() <= static_cast<size_t>(2 * TEdgeRowRuns::kMaxEdges)) {
            CRunSink<G> sink(*runs);
            bool refused = false;
            const TEdgeRowResult result = Sweep<G>(order, sweep, width, count, lo, hi, sink, refused);
            if (!refused) {
                if (result == EDGE_ROW_ADDED)
                    sink.Finish();
                return result == EDGE_ROW_ADDED ? EDGE_ROW_RUNS : result;
            }
            count = 0;
        }
        CEventSink<G> sink(events);
        bool refused = false;
        return Sweep<G>(order, sweep, width, count, lo, hi, sink, refused);
    }

    // Adds each edge's crossings to the changes.
    template <int32_t G>
    class CEventSink {
    public:
        explicit CEventSink(CCoverageEvents& events) : m_adder(events) {}
        bool Take(const TEdgeCrossings& c, bool start)
        {
            AddEdge<G>(m_adder, c, start);
            return true;
        }

    private:
        CCoverageEvents::CEdgeAdder m_adder;
    };

    // Takes up to TEdgeRowRuns::kMaxEdges edges on pixels of their own,
    // each edge's column means written to runs as it comes; refuses any
    // other row.
    template <int32_t G>
    class CRunSink {
    public:
        // A full sub-row's value.
        static constexpr int32_t kFull = 255;

        explicit CRunSink(TEdgeRowRuns& runs) : m_runs(runs) {}

        bool Take(const TEdgeCrossings& c, bool start)
        {
            if (m_count == TEdgeRowRuns::kMaxEdges)
                return false;
            const int32_t first = FirstPixel(c);
            const int32_t last = LastPixel<G>(c);
            const int32_t lo = std::min(first, last);
            if (m_count > 0 && lo <= m_runs.m_hi[m_count - 1])
                return false;
            const int32_t hi = std::max(first, last);
            m_runs.m_lo[m_count] = lo;
            m_runs.m_hi[m_count] = hi;
            WriteMeans(c, lo, hi, start, m_runs.m_means.data());
            ++m_count;
            return true;
        }

        // Gives runs the edges taken, once the row is known to serve.
        void Finish() { m_runs.m_edges = m_count; }

    private:
        // Edges over fewer columns than this sum each column over all lines
        // at once; wider ones walk their lines.
        static constexpr int32_t kSummedColumns = 8;

        // The means of an edge's columns lo .. hi as the changes would sum
        // them: on each line a start gives its pixel 255 less the weight and
        // the pixels after it 255, an end gives the pixels before it 255
        // and its pixel the weight.
        static void WriteMeans(const TEdgeCrossings& c, int32_t lo, int32_t hi, bool start, uint32_t* means)
        {
            const int32_t lines = 4 * G;
            if (lo == hi) {
                const int32_t weights = WeightSum<G>(c);
                means[lo] = Mean(start ? lines * kFull - weights : weights);
                return;
            }
            // On every line a start and an end give a column 255 together,
            // so a start's sums are the full sum less an end's.
            const int32_t allFull = lines * kFull;
            if (hi == lo + 1) {
                // The lines not on lo lie on hi.
                int32_t onLo = 0;
                int32_t weightsLo = 0;
                LinesOn(c, lo, onLo, weightsLo);
                const int32_t endLo = (lines - onLo) * kFull + weightsLo;
                const int32_t endHi = WeightSum<G>(c) - weightsLo;
                means[lo] = Mean(start ? allFull - endLo : endLo);
                means[hi] = Mean(start ? allFull - endHi : endHi);
                return;
            }
            if (hi - lo < kSummedColumns) {
                for (int32_t x = lo; x <= hi; ++x) {
                    const int32_t end = EndColumnSum(c, x);
                    means[x] = Mean(start ? allFull - end : end);
                }
                return;
            }
            // Along the lines the pixels never turn back, so a walk over the
            // lines in pixel order meets the columns in order: each column
            // sums the lines left of it and those on it.
            alignas(16) int32_t pixels[4 * kSweepGroups];
            alignas(16) int32_t weights[4 * kSweepGroups];
            #pragma GCC unroll 4
            for (int32_t g = 0; g < G; ++g) {
                _mm_store_si128(reinterpret_cast<__m128i*>(pixels + 4 * g), c.m_pixels[g]);
                _mm_store_si128(reinterpret_cast<__m128i*>(weights + 4 * g), c.m_weights[g]);
            }
            const bool rising = pixels[0] <= pixels[lines - 1];
            int32_t left = 0;
            int32_t x = lo;
            for (int32_t j = 0; j < lines;) {
                const int32_t p = pixels[rising ? j : lines - 1 - j];
                std::fill(means + x, means + p, Mean((start ? left : lines - left) * kFull));
                int32_t on = 0;
                int32_t w = 0;
                for (; j < lines && pixels[rising ? j : lines - 1 - j] == p; ++j) {
                    ++on;
                    w += weights[rising ? j : lines - 1 - j];
                }
                means[p] = Mean(start ? (left + on) * kFull - w : (lines - left - on) * kFull + w);
                left += on;
                x = p + 1;
            }
        }

        // Column x's sum over the lines of c as an end gives it: 255 for
        // each line right of x, the weight of each line on x; four lines a
        // step.
        static int32_t EndColumnSum(const TEdgeCrossings& c, int32_t x)
        {
            const __m128i column = _mm_set1_epi32(x);
            const __m128i full = _mm_set1_epi32(kFull);
            __m128i sum = _mm_setzero_si128();
            #pragma GCC unroll 4
            for (int32_t g = 0; g < G; ++g) {
                const __m128i right = _mm_cmpgt_epi32(c.m_pixels[g], column);
                const __m128i on = _mm_cmpeq_epi32(c.m_pixels[g], column);
                sum = _mm_add_epi32(sum, _mm_and_si128(right, full));
                sum = _mm_add_epi32(sum, _mm_and_si128(on, c.m_weights[g]));
            }
            return LaneSum(sum);
        }

        // The number of lines of c on column x and the sum of their weights.
        static void LinesOn(const TEdgeCrossings& c, int32_t x, int32_t& on, int32_t& weights)
        {
            const __m128i column = _mm_set1_epi32(x);
            __m128i count = _mm_setzero_si128();
            __m128i sum = _mm_setzero_si128();
            #pragma GCC unroll 4
            for (int32_t g = 0; g < G; ++g) {
                const __m128i equal = _mm_cmpeq_epi32(c.m_pixels[g], column);
                count = _mm_sub_epi32(count, equal);
                sum = _mm_add_epi32(sum, _mm_and_si128(equal, c.m_weights[g]));
            }
            on = LaneSum(count);
            weights = LaneSum(sum);
        }

        // The mean sub-row value of a column's sum.
        static uint32_t Mean(int32_t sum) { return static_cast<uint32_t>(sum) / (4 * G); }

        TEdgeRowRuns& m_runs;
        int32_t m_count = 0;
    };

    // The row of G groups of lines, each crossing edge handed to sink.Take
    // with whether it starts a span; refused set when it refuses one.
    template <int32_t G, class TSink>
    static TEdgeRowResult Sweep(const CCrossingOrder& order, const L& sweep, int32_t width, int32_t& count,
                                int32_t& lo, int32_t& hi, TSink& sink, bool& refused)
    {
        TEdgeCrossings crossings[2];
        // The first crossing edge's pixels must exceed -1 on every line.
        crossings[1].m_pixels[0] = _mm_set1_epi32(-1);
        #pragma GCC unroll 4
        for (int32_t g = 1; g < G; ++g)
            crossings[1].m_pixels[g] = crossings[1].m_pixels[0];
        for (const CCrossingOrder::TOrderedEdge& e : order.Edges()) {
            if (sweep.Misses(e))
                continue;
            if (!sweep.Spans(e) || count == kMaxCrossings)
                return EDGE_ROW_UNSORTED;
            TEdgeCrossings& c = crossings[count & 1];
            sweep.template Cross<G>(e, c);
            const TEdgeCrossings& previous = crossings[(count & 1) ^ 1];
            if (!(G == kSweepGroups && ClearsWithin<G>(c, previous, width)) && !RisesWithin<G>(c, previous, width))
                return WithinRow<G>(c, width) ? EDGE_ROW_UNSORTED : EDGE_ROW_OUTSIDE;
            if (count == 0) {
                if (!sweep.EndsRightOfZero(e))
                    return EDGE_ROW_OUTSIDE;
                lo = std::min(FirstPixel(c), LastPixel<G>(c));
            }
            if (!sink.Take(c, (count & 1) == 0)) {
                refused = true;
                return EDGE_ROW_UNSORTED;
            }
            ++count;
        }
        if ((count & 1) != 0)
            return EDGE_ROW_UNSORTED;
        if (count > 0)
            hi = std::max(FirstPixel(crossings[1]), LastPixel<G>(crossings[1]));
        return EDGE_ROW_ADDED;
    }

    static bool AllLanes(__m128i mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }

    static int32_t FirstPixel(const TEdgeCrossings& c) { return _mm_cvtsi128_si32(c.m_pixels[0]); }
    template <int32_t G>
    static int32_t LastPixel(const TEdgeCrossings& c)
    {
        return _mm_cvtsi128_si32(_mm_shuffle_epi32(c.m_pixels[G - 1], _MM_SHUFFLE(3, 3, 3, 3)));
    }

    // Whether every crossing of c lies on a pixel of the row.
    template <int32_t G>
    static bool WithinRow(const TEdgeCrossings& c, int32_t width)
    {
        const __m128i below = _mm_set1_epi32(-1);
        const __m128i limit = _mm_set1_epi32(width);
        __m128i ok = _mm_cmpeq_epi32(limit, limit);
        #pragma GCC unroll 4
        for (int32_t g = 0; g < G; ++g) {
            ok = _mm_and_si128(ok, _mm_cmpgt_epi32(c.m_pixels[g], below));
            ok = _mm_and_si128(ok, _mm_cmpgt_epi32(limit, c.m_pixels[g]));
        }
        return AllLanes(ok);
    }

    // RisesWithin's answer where it is quickly seen to be yes: along the
    // lines the pixels never turn back, so an edge's first and last line
    // bound the others, and c lies wholly left of width and right of
    // previous when its bounds do. False says nothing. Taken on rows of 16
    // lines (many edges a row, as in text); on fewer lines the vector test
    // costs as little.
    template <int32_t G>
    static bool ClearsWithin(const TEdgeCrossings& c, const TEdgeCrossings& previous, int32_t width)
    {
        const int32_t first = FirstPixel(c);
        const int32_t last = LastPixel<G>(c);
        return std::max(FirstPixel(previous), LastPixel<G>(previous)) < std::min(first, last) &&
               std::max(first, last) < width;
    }

    // Whether every crossing of c lies on a pixel left of width and right
    // of that of the same line in previous.
    template <int32_t G>
    static bool RisesWithin(const TEdgeCrossings& c, const TEdgeCrossings& previous, int32_t width)
    {
        const __m128i limit = _mm_set1_epi32(width);
        __m128i ok = _mm_cmpeq_epi32(limit, limit);
        #pragma GCC unroll 4
        for (int32_t g = 0; g < G; ++g) {
            ok = _mm_and_si128(ok, _mm_cmpgt_epi32(c.m_pixels[g], previous.m_pixels[g]));
            ok = _mm_and_si128(ok, _mm_cmpgt_epi32(limit, c.m_pixels[g]));
        }
        return AllLanes(ok);
    }

    // The sum of the four lanes of v.
    static int32_t LaneSum(__m128i v)
    {
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtsi128_si32(v);
    }

    // The sum of the weights of c over its G groups of lines.
    template <int32_t G>
    static int32_t WeightSum(const TEdgeCrossings& c)
    {
        __m128i sum = c.m_weights[0];
        #pragma GCC unroll 4
        for (int32_t g = 1; g < G; ++g)
            sum = _mm_add_epi32(sum, c.m_weights[g]);
        return LaneSum(sum);
    }

    // Adds the starts (start) or ends of spans at the crossings of c: one
    // change when they share a pixel.
    template <int32_t G>
    static void AddEdge(CCoverageEvents::CEdgeAdder& adder, const TEdgeCrossings& c, bool start)
    {
        const int32_t first = FirstPixel(c);
        if (first == LastPixel<G>(c)) {
            adder.AddPixel(first, WeightSum<G>(c), 4 * G, start);
            return;
        }
        alignas(16) int32_t pixels[4 * kSweepGroups];
        alignas(16) int32_t weights[4 * kSweepGroups];
        #pragma GCC unroll 4
        for (int32_t g = 0; g < G; ++g) {
            _mm_store_si128(reinterpret_cast<__m128i*>(pixels + 4 * g), c.m_pixels[g]);
            _mm_store_si128(reinterpret_cast<__m128i*>(weights + 4 * g), c.m_weights[g]);
        }
        adder.AddPixels(pixels, weights, 4 * G, start);
    }
};

} // namespace vask
