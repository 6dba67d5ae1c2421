// The sub-row coverage of one pixel row of a polygon fill, kept as changes
// at the pixels where something happens instead of as bytes per sub-row.
//
// Each sub-row adds full runs (value 255) and end pixels with a partial
// value, in ascending pixel order, with the results the sub-row coverage
// buffer would hold: a partial value mixes into the pixel's earlier value of
// the same sub-row by the 8-bit lerp towards 255, a run sets 255. Per column
// the class keeps the change of the sum of full values where a run starts or
// ends and the sum of the sub-rows' partial values, with a bit per marked
// column; one pass over the marked columns gives the row as runs of equal
// mean sub-row value. The work per sub-row is that of its pieces, not of its
// width. A piece that goes back over earlier pixels of its sub-row other
// than the last run or partial pixel (which spans of sorted crossings do
// only when a crossing is not a number) is refused (false), and the caller
// then takes the buffer instead.
#pragma once

#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

#if defined(__SSE2__)
// floor(sum / subRows) of the sums of 1, 4, 8, 12 or 16 sub-rows on eight
// 16-bit lanes, exact for every sum up to subRows x 255; 12 goes through a
// reciprocal.
inline __m128i MeanLanes(__m128i sums, int32_t subRows)
{
    switch (subRows) {
    case 1: return sums;
    case 4: return _mm_srli_epi16(sums, 2);
    case 8: return _mm_srli_epi16(sums, 3);
    case 12: return _mm_srli_epi16(_mm_mulhi_epu16(sums, _mm_set1_epi16(static_cast<int16_t>(43691))), 3);
    default: return _mm_srli_epi16(sums, 4);
    }
}
#endif

// Columns m_from .. m_to hold the mean sub-row value m_mean.
struct TCoverageRun {
    int32_t m_from;
    int32_t m_to;
    uint32_t m_mean;
};

// Collects runs, joining a run to the one before when that one ends just
// before it with the same mean. The open run stays in registers until a run
// of another mean (or a gap) closes it.
class CRunJoiner {
public:
    explicit CRunJoiner(TCoverageRun* runs) : m_runs(runs) {}
    void Append(int32_t from, int32_t to, uint32_t mean)
    {
        if (m_open && m_run.m_mean == mean && m_run.m_to + 1 == from) {
            m_run.m_to = to;
            return;
        }
        if (m_open)
            m_runs[m_count++] = m_run;
        m_run = {from, to, mean};
        m_open = true;
    }
    // The number of runs, the open one stored.
    int32_t Finish()
    {
        if (m_open)
            m_runs[m_count++] = m_run;
        m_open = false;
        return m_count;
    }

private:
    TCoverageRun* m_runs;
    int32_t m_count = 0;
    TCoverageRun m_run = {0, 0, 0};
    bool m_open = false;
};

class CCoverageEvents {
public:
    // Sizes the tables for rows of width pixels; all of them start cleared.
    void Prepare(int32_t width);
    // Starts the pieces of the next sub-row.
    void BeginSubRow()
    {
        m_last = INT32_MIN;
        m_lastIsRun = false;
    }
    // Pixel x (0 .. width - 1) mixed towards 255 by weight w (0..255).
    bool AddPartial(int32_t x, uint32_t w);
    // Pixels from .. to (0 <= from <= to < width) set to 255.
    bool AddRun(int32_t from, int32_t to);
    // The spans xAt(0) .. xAt(1), xAt(2) .. xAt(3), ... of one sub-row
    // (count even, ascending): when every end lies inside the row
    // (0 .. width) on a pixel of its own, each span's end pixels take the
    // weights an anti-aliased span gives them and the pixels between are
    // full. Nothing is mixed, so the order of the sub-rows does not matter;
    // BeginSubRow is not needed. False as soon as an end does not (a number
    // or not): the spans before it stay added.
    template <class TXAt>
    bool AddSeparateSpans(int32_t count, int32_t width, TXAt xAt);
    // Adds whole edges' span starts and ends (below).
    class CEdgeAdder;
    // Columns x0 .. x1 as runs of equal mean, each mean the floor of the
    // column's sum over subRows sub-rows divided by subRows; clears every
    // table for the next row. The runs stay valid until the next call.
    const TCoverageRun* TakeRuns(int32_t x0, int32_t x1, int32_t subRows, int32_t& count);
    // Clears every table without taking anything.
    void Discard();
    // Whether the marked columns lie so close together in x0 .. x1 that a
    // sweep over every column costs less than visiting them.
    bool IsDense(int32_t x0, int32_t x1) const;
    // Columns x0 .. x1 (0 <= x0 <= x1 < width) as TakeRuns gives them, one
    // mean per column into means[x0 .. x1]; clears every table.
    void TakeMeans(int32_t x0, int32_t x1, int32_t subRows, uint32_t* means);

private:
    static const uint32_t kFull = 255;

    // The sub-row buffer's write of a partial value: Lerp8 towards 255.
    static uint32_t MixTowardsFull(uint32_t value, uint32_t w) { return Div255(kFull * w + value * (255 - w)); }
    void Mark(int32_t x);
    void AddFull(int32_t from, int32_t to);

    // Per column: the change of 255 x (full sub-rows) from the column on.
    std::vector<int32_t> m_fullDelta;
    // Per column: the sum of the sub-rows' partial values.
    std::vector<int32_t> m_partial;
    // One bit per column with an entry in either table, and the first and
    // last marked column (INT32_MAX and -1 while none is).
    std::vector<uint64_t> m_marks;
    int32_t m_markedLo = INT32_MAX;
    int32_t m_markedHi = -1;
    // Marks set since the tables were last taken, a column marked twice
    // counting twice.
    int32_t m_markCount = 0;
    // The current sub-row: its last pixel, whether a run wrote it (else a
    // partial value did), the first pixel of that run, that partial value,
    // and the last pixel before the run or partial pixel.
    int32_t m_last = 0;
    int32_t m_beforeLast = 0;
    bool m_lastIsRun = false;
    int32_t m_runStart = 0;
    uint32_t m_lastValue = 0;
    // What TakeRuns hands out: at most two runs per marked column and one more.
    std::vector<TCoverageRun> m_runs;
};

inline void CCoverageEvents::Mark(int32_t x)
{
    m_marks[static_cast<size_t>(x) >> 6] |= uint64_t(1) << (x & 63);
    ++m_markCount;
    m_markedLo = std::min(m_markedLo, x);
    m_markedHi = std::max(m_markedHi, x);
}

inline void CCoverageEvents::AddFull(int32_t from, int32_t to)
{
    m_fullDelta[static_cast<size_t>(from)] += static_cast<int32_t>(kFull);
    m_fullDelta[static_cast<size_t>(to) + 1] -= static_cast<int32_t>(kFull);
    Mark(from);
    Mark(to + 1);
}

inline bool CCoverageEvents::AddPartial(int32_t x, uint32_t w)
{
    if (x > m_last) {
        m_beforeLast = m_last;
        // The lerp of 0 towards 255 by w is w.
        m_lastValue = w;
        m_partial[static_cast<size_t>(x)] += static_cast<int32_t>(m_lastValue);
        Mark(x);
        m_last = x;
        m_lastIsRun = false;
        return true;
    }
    if (x != m_last)
        return false;
    // A run's 255 stays 255 under the lerp.
    if (!m_lastIsRun) {
        const uint32_t mixed = MixTowardsFull(m_lastValue, w);
        m_partial[static_cast<size_t>(x)] += static_cast<int32_t>(mixed) - static_cast<int32_t>(m_lastValue);
        m_lastValue = mixed;
    }
    return true;
}

inline bool CCoverageEvents::AddRun(int32_t from, int32_t to)
{
    if (from > m_last) {
        m_beforeLast = m_last;
        AddFull(from, to);
        m_runStart = from;
    } else if (m_lastIsRun && from > m_beforeLast && to + 1 >= m_runStart) {
        // Joins the last run (a start moved back to a whole pixel reaches
        // left of it): only the pixels beyond it are new.
        if (from < m_runStart) {
            AddFull(from, m_runStart - 1);
            m_runStart = from;
        }
        if (to <= m_last)
            return true;
        AddFull(m_last + 1, to);
    } else if (!m_lastIsRun && from == m_last) {
        // Covers the last partial pixel, which becomes full.
        m_partial[static_cast<size_t>(from)] += static_cast<int32_t>(kFull - m_lastValue);
        m_lastValue = kFull;
        if (to == from)
            return true;
        AddFull(from + 1, to);
        m_runStart = from;
    } else {
        return false;
    }
    m_last = to;
    m_lastIsRun = true;
    return true;
}

// Sets the mark bits of columns that mostly come in order, gathering those
// of one word in a register until a column of another word comes.
class CMarkWriter {
public:
    explicit CMarkWriter(uint64_t* marks) : m_marks(marks) {}
    void Mark(int32_t x)
    {
        const size_t at = static_cast<size_t>(x) >> 6;
        if (at != m_word) {
            m_marks[m_word] |= m_bits;
            m_word = at;
            m_bits = 0;
        }
        m_bits |= uint64_t(1) << (x & 63);
        ++m_count;
    }
    // Stores the gathered bits.
    void Finish() { m_marks[m_word] |= m_bits; }
    // The columns marked, one marked twice counting twice.
    int32_t Count() const { return m_count; }

private:
    uint64_t* m_marks;
    size_t m_word = 0;
    uint64_t m_bits = 0;
    int32_t m_count = 0;
};

// Adds to the changes what AddSeparateSpans adds for the span starts or
// ends of whole edges, an edge at a time, the edges mostly from left to
// right. The tables are reached through local pointers (their stores cannot
// then be taken for changes of the marked range) and the marks gathered in
// a register; both are stored when the adder goes.
class CCoverageEvents::CEdgeAdder {
public:
    explicit CEdgeAdder(CCoverageEvents& events)
        : m_events(events), m_partial(events.m_partial.data()), m_fullDelta(events.m_fullDelta.data()),
          m_marks(events.m_marks.data())
    {
    }
    ~CEdgeAdder()
    {
        m_marks.Finish();
        m_events.m_markCount += m_marks.Count();
        if (m_lo <= m_hi) {
            m_events.m_markedLo = std::min(m_events.m_markedLo, m_lo);
            m_events.m_markedHi = std::max(m_events.m_markedHi, m_hi);
        }
    }
    CEdgeAdder(const CEdgeAdder&) = delete;
    CEdgeAdder& operator=(const CEdgeAdder&) = delete;

    // The starts (start) or ends of n sub-rows, all on pixel x (0 ..
    // width - 1), their fractional weights (255 x the fraction of the
    // position, truncated) summing to weights.
    void AddPixel(int32_t x, int32_t weights, int32_t n, bool start)
    {
        const int32_t full = n * static_cast<int32_t>(kFull);
        m_lo = std::min(m_lo, x);
        m_marks.Mark(x);
        if (start) {
            m_partial[x] += full - weights;
            m_fullDelta[x + 1] += full;
            m_marks.Mark(x + 1);
            m_hi = std::max(m_hi, x + 1);
            return;
        }
        m_partial[x] += weights;
        m_fullDelta[x] -= full;
        m_hi = std::max(m_hi, x);
    }
    // The starts or ends of n sub-rows, the one of sub-row k on pixel
    // pixels[k] with the weight weights[k]: one change per pixel.
    void AddPixels(const int32_t* pixels, const int32_t* weights, int32_t n, bool start)
    {
        for (int32_t k = 0; k < n;) {
            const int32_t x = pixels[k];
            int32_t sum = 0;
            int32_t lines = 0;
            for (; k < n && pixels[k] == x; ++k) {
                sum += weights[k];
                ++lines;
            }
            AddPixel(x, sum, lines, start);
        }
    }

private:
    CCoverageEvents& m_events;
    int32_t* m_partial;
    int32_t* m_fullDelta;
    CMarkWriter m_marks;
    int32_t m_lo = INT32_MAX;
    int32_t m_hi = -1;
};

template <class TXAt>
bool CCoverageEvents::AddSeparateSpans(int32_t count, int32_t width, TXAt xAt)
{
    // The tables through local pointers: their stores cannot then be taken
    // for changes of the marked range.
    int32_t* partial = m_partial.data();
    int32_t* fullDelta = m_fullDelta.data();
    // The marks of the spans rise.
    CMarkWriter marks(m_marks.data());
    int32_t previous = -1;
    bool separate = true;
    int32_t j = 0;
    for (; j < count; j += 2) {
        const double start = xAt(j);
        const double end = xAt(j + 1);
        if (!(start >= 0 && end < width)) {
            separate = false;
            break;
        }
        const int32_t startPixel = static_cast<int32_t>(start);
        const int32_t endPixel = static_cast<int32_t>(end);
        if (startPixel <= previous || endPixel <= startPixel) {
            separate = false;
            break;
        }
        previous = endPixel;
        partial[startPixel] += static_cast<int32_t>(255 - static_cast<uint32_t>((start - startPixel) * 255));
        fullDelta[startPixel + 1] += static_cast<int32_t>(kFull);
        partial[endPixel] += static_cast<int32_t>((end - endPixel) * 255);
        fullDelta[endPixel] -= static_cast<int32_t>(kFull);
        marks.Mark(startPixel);
        marks.Mark(startPixel + 1);
        marks.Mark(endPixel);
    }
    marks.Finish();
    m_markCount += marks.Count();
    // The marks run from the first start to the last end.
    if (j > 0) {
        m_markedLo = std::min(m_markedLo, static_cast<int32_t>(xAt(0)));
        m_markedHi = std::max(m_markedHi, previous);
    }
    return separate;
}

} // namespace vask
