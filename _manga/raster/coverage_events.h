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

#include <cstdint>
#include <vector>

namespace vask {

// Columns m_from .. m_to hold the mean sub-row value m_mean.
struct TCoverageRun {
    int32_t m_from;
    int32_t m_to;
    uint32_t m_mean;
};

class CCoverageEvents {
public:
    // Sizes the tables for rows of width pixels; all of them start cleared.
    void Prepare(int32_t width);
    // Starts the pieces of the next sub-row.
    void BeginSubRow();
    // Pixel x (0 .. width - 1) mixed towards 255 by weight w (0..255).
    bool AddPartial(int32_t x, uint32_t w);
    // Pixels from .. to (0 <= from <= to < width) set to 255.
    bool AddRun(int32_t from, int32_t to);
    // Columns x0 .. x1 as runs of equal mean, each mean the floor of the
    // column's sum over subRows sub-rows divided by subRows; clears every
    // table for the next row.
    void TakeRuns(int32_t x0, int32_t x1, int32_t subRows, std::vector<TCoverageRun>& runs);
    // Clears every table without taking anything.
    void Discard();

private:
    void Mark(int32_t x);
    void AddFull(int32_t from, int32_t to);

    // Per column: the change of 255 x (full sub-rows) from the column on.
    std::vector<int32_t> m_fullDelta;
    // Per column: the sum of the sub-rows' partial values.
    std::vector<int32_t> m_partial;
    // One bit per column with an entry in either table.
    std::vector<uint64_t> m_marks;
    int32_t m_markedLo = 0;
    int32_t m_markedHi = -1;
    // The current sub-row: its last pixel, whether a run wrote it (else a
    // partial value did), the first pixel of that run, that partial value,
    // and the last pixel before the run or partial pixel.
    int32_t m_last = 0;
    int32_t m_beforeLast = 0;
    bool m_lastIsRun = false;
    int32_t m_runStart = 0;
    uint32_t m_lastValue = 0;
};

} // namespace vask
