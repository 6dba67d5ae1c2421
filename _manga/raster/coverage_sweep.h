// The sub-rows of one pixel row of an even-odd fill with fractional ends,
// added to the coverage changes edge by edge instead of line by line.
//
// In most rows no edge starts, ends or passes another: every sub-row then
// crosses the same edges in the same order, each edge starts or ends a span
// on all of them, and an edge's crossings with all the row's lines are found
// at once (two lines a vector) and, when they share a pixel (a steep edge),
// added as one change.
#pragma once

#include "_manga/raster/coverage_events.h"
#include "_manga/raster/polygon_rows.h"

#include <cstdint>
#include <vector>

namespace vask {

enum TEdgeRowResult {
    // The row was added.
    EDGE_ROW_ADDED,
    // An edge starts or ends between the row's lines, or the order's edges
    // do not cross every line in that order: the next row may serve.
    EDGE_ROW_UNSORTED,
    // A crossing lies outside the row or is not a number: the rows that
    // follow will most likely not serve either.
    EDGE_ROW_OUTSIDE,
    // The row was given as its edges' column means (TEdgeRowRuns), the
    // changes left untouched.
    EDGE_ROW_RUNS,
};

// A row of a few edges, each keeping its crossings on pixels of its own
// (every crossing of an edge right of every crossing of the edge before),
// taken straight to the values of its columns, without the changes: edge i
// covers columns m_lo[i] .. m_hi[i], each column's mean sub-row value (as
// TakeRuns gives it) in m_means, and the columns between edge i and the
// next are full (255) for an even i, empty (0) for an odd one.
struct TEdgeRowRuns {
    // Rows of at most this many crossing edges, out of a remembered order
    // of at most twice as many, are tried as runs.
    static constexpr int32_t kMaxEdges = 8;

    // Sizes the buffers for rows of width pixels.
    void Prepare(int32_t width);
    // The last row given as runs, columns m_lo[0] .. m_hi[m_edges - 1], as
    // runs of equal mean, as TakeRuns would give them; count says how many.
    const TCoverageRun* TakeRuns(int32_t& count);

    int32_t m_edges = 0;
    int32_t m_lo[kMaxEdges];
    int32_t m_hi[kMaxEdges];
    // Per column; only the edges' columns of the last row hold values.
    std::vector<uint32_t> m_means;
    std::vector<TCoverageRun> m_runs;
};

// The instruction set a row is added with: the best the processor has, or
// SSE2 (tests hold the two against each other).
enum TEdgeRowPath { EDGE_ROW_BEST, EDGE_ROW_SSE2 };

// The row at y has subRows sampled lines (4, 8, 12 or 16), line k at
// y + steps[k] as handed to CCrossingOrder::Collect. Adds to events what
// AddSeparateSpans adds for the sorted crossings of each line, and gives the
// number of crossing edges and the pixels of the first and last crossing
// (lo, hi; untouched for no crossing), when every edge of order crosses all
// the lines or none, an even number up to kMaxCrossings crosses them, and on
// every line their crossings lie in the order's order on rising pixels, the
// first at or right of 0 and the last left of width. Otherwise it may have
// added some edges: the caller discards the changes. Never EDGE_ROW_ADDED
// without SSE2. With runs, a row that TEdgeRowRuns serves is given there
// instead: EDGE_ROW_RUNS with the same count, lo and hi, the changes left
// untouched.
TEdgeRowResult AddSeparateEdgeRow(const CCrossingOrder& order, int32_t y, const double* steps, int32_t subRows,
                                  int32_t width, CCoverageEvents& events, int32_t& count, int32_t& lo, int32_t& hi,
                                  TEdgeRowPath path = EDGE_ROW_BEST, TEdgeRowRuns* runs = nullptr);

// AddSeparateEdgeRow on one path, for callers that add many rows: its
// arguments but the path, in the same order.
typedef TEdgeRowResult (*TEdgeRowAdder)(const CCrossingOrder&, int32_t, const double*, int32_t, int32_t,
                                        CCoverageEvents&, int32_t&, int32_t&, int32_t&, TEdgeRowRuns*);
TEdgeRowAdder GetEdgeRowAdder(TEdgeRowPath path);

} // namespace vask
