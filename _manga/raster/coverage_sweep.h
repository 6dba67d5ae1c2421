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
// without SSE2.
TEdgeRowResult AddSeparateEdgeRow(const CCrossingOrder& order, int32_t y, const double* steps, int32_t subRows,
                                  int32_t width, CCoverageEvents& events, int32_t& count, int32_t& lo, int32_t& hi,
                                  TEdgeRowPath path = EDGE_ROW_BEST);

} // namespace vask
