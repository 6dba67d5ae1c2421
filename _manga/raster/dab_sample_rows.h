// Sub-sample coverage of one pixel row of a round dab, pixel by pixel: for
// every sample row of the pixel row the range of sub-sample columns inside
// the circle is worked out once (four sample rows at a time on SSE2, the
// roots in single precision where that is exact), and a pixel's count is
// then the sum of its columns within those ranges.
#pragma once

#include "_manga/raster/dab.h"
#include "_manga/raster/dab_sample_lattice.h"

#include <cstdint>

namespace vask {

class CSampleRowRanges {
public:
    // Most pixels a prepared row serves, and most sample rows of its grid.
    static constexpr int32_t kMaxPixels = 128;
    static constexpr int32_t kMaxRows = 64;

    // Prepares the row whose pixel 0 has its first sub-sample at (sx0, sy0)
    // units from the centre of a circle of squared radius rn2; pixel p's lies
    // p x samples units further right. False where it does not apply: grids
    // of more than 64 units a side or whose column step does not divide the
    // units, squared radii above 2^22, sample rows 2^11 units or more from the
    // centre and first columns 2^20 units or more from it.
    bool Prepare(const TDabSampleGrid& grid, int64_t sx0, int64_t sy0, int64_t rn2);
    // The samples inside the circle of pixel p (0 <= p < kMaxPixels) of the
    // prepared row: the count GetDabCoverage scales.
    int32_t Count(int32_t p) const
    {
        return CountLatticeSamples(m_first + m_countBegin, m_last + m_countBegin, m_countEnd - m_countBegin,
                                   p * m_columns, m_columns - 1);
    }
    // Count of the pixels 0 .. count - 1 (count <= kMaxPixels) into out,
    // which holds count rounded up to a multiple of four: eight pixels at a
    // time on SSE2, over the grid's sample rows that can hold samples inside.
    void CountPixels(int32_t count, int32_t* out) const { CountBandPixels(0, m_gridRows, 0, count, out); }
    // CountPixels of the pixels first .. first + count - 1 (first + count <=
    // kMaxPixels) over the grid's sample rows [rowBegin, rowEnd) alone: a
    // grid of several pixel rows stacked, prepared at once, counts each of
    // them as its own, and a row narrower than the stack from its own first
    // pixel.
    void CountBandPixels(int32_t rowBegin, int32_t rowEnd, int32_t first, int32_t count, int32_t* out) const;

private:
    void PrepareScalar(const TDabSampleGrid& grid, int64_t sx0, int64_t sy0, int64_t rn2);
    void PrepareVector(const TDabSampleGrid& grid, int64_t sx0, int64_t sy0, int64_t rn2);

    // Per sample row, the lattice columns first..last (k for the sample at
    // sx0 + k x step) inside the circle; empty ranges past the grid's rows.
    // Three more entries let a group of four be read from any row.
    alignas(16) int32_t m_first[kMaxRows + 4];
    alignas(16) int32_t m_last[kMaxRows + 4];
    int32_t m_rows = 0; // the grid's rows rounded up to a multiple of four
    int32_t m_gridRows = 0;
    // The rows Count sums, [begin, end) in whole groups of four; the others
    // lie wholly outside the circle.
    int32_t m_countBegin = 0;
    int32_t m_countEnd = 0;
    int32_t m_columns = 0;
};

} // namespace vask
