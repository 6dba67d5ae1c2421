// The supersampled coverage of one pixel row of a round dab, counted in
// lattice steps. When the grid's column step divides the sample count, the
// sample columns of every pixel lie on one lattice: pixel x's are the points
// m x + k (m = samples / step, 0 <= k < columns), and each sample row's inside
// samples are the lattice points lo .. hi. A pixel's count on a row is then a
// difference of two clamps, summed over the rows four at a time; the counts
// equal CountSamplesInside's over the row's roots.
#pragma once

#include "_manga/raster/dab.h"

#include <cstdint>

namespace vask {

// The inside samples of the pixel at lattice offset p: over the sample rows
// 0 .. rows - 1 (rows a multiple of four), the lattice points lo[j] - p ..
// hi[j] - p that lie in 0 .. lastColumn. Every difference must fit in 32 bits.
int32_t CountLatticeSamples(const int32_t* lo, const int32_t* hi, int32_t rows, int32_t p, int32_t lastColumn);

class CDabSampleLattice {
public:
    static constexpr int64_t kMaxRows = 64;

    // The lattice of the grid, for samples x stepped column offsets from the
    // centre cnx (sample units); unusable when the step does not divide the
    // sample count or the grid has no samples or more than kMaxRows rows.
    CDabSampleLattice() = default;
    CDabSampleLattice(const TDabSampleGrid& grid, int64_t cnx);

    // The ranges of one pixel row from the roots of its sample rows
    // (GetSampleRowRoots); false, leaving the row unprepared, where the
    // lattice does not apply or a range leaves the 32-bit span it counts in.
    bool BeginRow(const int64_t* roots);
    // Whether Count takes pixel x of the prepared row.
    bool Covers(int32_t x) const;
    // The samples of pixel x inside the circle.
    int32_t Count(int32_t x) const;

private:
    int64_t FloorDivideByStep(int64_t v) const;

    int64_t m_cnx = 0;
    int64_t m_step = 1;
    int32_t m_gridRows = 0;
    int64_t m_perPixel = 0; // m, 0 when the lattice does not apply
    int32_t m_lastColumn = 0;
    int32_t m_rows = 0; // the prepared row's sample rows, rounded up to four; 0 when unprepared
    CExactDivider m_byStep{1};
    int32_t m_lo[kMaxRows];
    int32_t m_hi[kMaxRows];
};

} // namespace vask
