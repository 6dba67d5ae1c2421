#include "_manga/raster/dab_sample_lattice.h"

#include <algorithm>

namespace vask {

namespace {

// The 32-bit span the ranges and pixel offsets stay in, so that no
// difference of the count overflows.
constexpr int64_t kSpan = int64_t(1) << 30;

// The divisions by the step see values shifted by 2^32 steps, below the
// divider's limit for steps below kMaxStep.
constexpr int kShiftBits = 32;
constexpr int64_t kMaxStep = int64_t(1) << 16;

bool IsInSpan(int64_t v)
{
    return v > -kSpan && v < kSpan;
}

} // namespace

CDabSampleLattice::CDabSampleLattice(const TDabSampleGrid& grid, int64_t cnx) : m_cnx(cnx), m_step(grid.m_stepX)
{
    if (grid.m_samples <= 0 || grid.m_columns <= 0 || grid.m_rows <= 0 || grid.m_rows > kMaxRows ||
        m_step >= kMaxStep || grid.m_samples % m_step != 0 || !IsInSpan(grid.m_columns))
        return;
    m_perPixel = grid.m_samples / m_step;
    m_lastColumn = static_cast<int32_t>(grid.m_columns - 1);
    m_gridRows = static_cast<int32_t>(grid.m_rows);
    m_byStep = CExactDivider(m_step);
}

// floor(v / step) for |v| < 2^31: shifted by 2^32 steps the divider's
// range holds it (steps below 2^16).
inline int64_t CDabSampleLattice::FloorDivideByStep(int64_t v) const
{
    if (m_step == 1)
        return v;
    return m_byStep(v + (m_step << kShiftBits)) - (int64_t(1) << kShiftBits);
}

bool CDabSampleLattice::BeginRow(const int64_t* roots)
{
    m_rows = 0;
    if (m_perPixel == 0 || !IsInSpan(m_cnx))
        return false;
    const int32_t rows = m_gridRows;
    for (int32_t j = 0; j < rows; ++j) {
        const int64_t root = roots[j];
        if (root < 0) {
            m_lo[j] = 1; // lo > hi: no pixel counts a sample of the row
            m_hi[j] = 0;
            continue;
        }
        if (!IsInSpan(root))
            return false;
        const int64_t lo = -FloorDivideByStep(root - m_cnx);
        const int64_t hi = FloorDivideByStep(m_cnx + root);
        if (!IsInSpan(lo) || !IsInSpan(hi))
            return false;
        m_lo[j] = static_cast<int32_t>(lo);
        m_hi[j] = static_cast<int32_t>(hi);
    }
    const int32_t padded = (rows + 3) & ~3;
    std::fill(m_lo + rows, m_lo + padded, 1);
    std::fill(m_hi + rows, m_hi + padded, 0);
    m_rows = padded;
    return true;
}

bool CDabSampleLattice::Covers(int32_t x) const
{
    return m_rows > 0 && IsInSpan(m_perPixel * x);
}

int32_t CDabSampleLattice::Count(int32_t x) const
{
    return CountLatticeSamples(m_lo, m_hi, m_rows, static_cast<int32_t>(m_perPixel * x), m_lastColumn);
}

} // namespace vask
