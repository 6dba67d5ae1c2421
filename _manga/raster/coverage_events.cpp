#include "_manga/raster/coverage_events.h"

#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <climits>

namespace vask {

namespace {

const uint32_t kFullCoverage = 255;

// The sub-row buffer's write of a partial value: Lerp8 towards 255.
inline uint32_t MixTowardsFull(uint32_t value, uint32_t w)
{
    return Div255(kFullCoverage * w + value * (255 - w));
}

} // namespace

void CCoverageEvents::Prepare(int32_t width)
{
    const size_t columns = static_cast<size_t>(width) + 1;
    if (m_fullDelta.size() == columns)
        return;
    m_fullDelta.assign(columns, 0);
    m_partial.assign(columns, 0);
    m_marks.assign((columns + 63) / 64, 0);
    m_markedLo = 0;
    m_markedHi = -1;
}

void CCoverageEvents::BeginSubRow()
{
    m_last = INT32_MIN;
    m_lastIsRun = false;
}

inline void CCoverageEvents::Mark(int32_t x)
{
    m_marks[static_cast<size_t>(x) >> 6] |= uint64_t(1) << (x & 63);
    if (m_markedLo > m_markedHi) {
        m_markedLo = x;
        m_markedHi = x;
        return;
    }
    m_markedLo = std::min(m_markedLo, x);
    m_markedHi = std::max(m_markedHi, x);
}

void CCoverageEvents::AddFull(int32_t from, int32_t to)
{
    m_fullDelta[static_cast<size_t>(from)] += static_cast<int32_t>(kFullCoverage);
    m_fullDelta[static_cast<size_t>(to) + 1] -= static_cast<int32_t>(kFullCoverage);
    Mark(from);
    Mark(to + 1);
}

bool CCoverageEvents::AddPartial(int32_t x, uint32_t w)
{
    if (x > m_last) {
        m_beforeLast = m_last;
        m_lastValue = MixTowardsFull(0, w);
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

bool CCoverageEvents::AddRun(int32_t from, int32_t to)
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
        m_partial[static_cast<size_t>(from)] += static_cast<int32_t>(kFullCoverage - m_lastValue);
        m_lastValue = kFullCoverage;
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

namespace {

// Appends columns from .. to at mean to runs, joining it to the last run
// when that one ends just before with the same mean.
void AppendRun(std::vector<TCoverageRun>& runs, int32_t from, int32_t to, uint32_t mean)
{
    if (!runs.empty() && runs.back().m_mean == mean && runs.back().m_to + 1 == from) {
        runs.back().m_to = to;
        return;
    }
    runs.push_back({from, to, mean});
}

} // namespace

void CCoverageEvents::TakeRuns(int32_t x0, int32_t x1, int32_t subRows, std::vector<TCoverageRun>& runs)
{
    runs.clear();
    const uint32_t divisor = static_cast<uint32_t>(subRows);
    int32_t full = 0;
    int32_t next = x0;
    if (m_markedLo <= m_markedHi) {
        const size_t lastWord = static_cast<size_t>(m_markedHi) >> 6;
        for (size_t word = static_cast<size_t>(m_markedLo) >> 6; word <= lastWord; ++word) {
            uint64_t bits = m_marks[word];
            m_marks[word] = 0;
            while (bits != 0) {
                const int32_t x = static_cast<int32_t>(word * 64) + __builtin_ctzll(bits);
                bits &= bits - 1;
                if (x > next && next <= x1)
                    AppendRun(runs, next, std::min(x - 1, x1), static_cast<uint32_t>(full) / divisor);
                full += m_fullDelta[static_cast<size_t>(x)];
                m_fullDelta[static_cast<size_t>(x)] = 0;
                const int32_t partial = m_partial[static_cast<size_t>(x)];
                m_partial[static_cast<size_t>(x)] = 0;
                if (x >= x0 && x <= x1)
                    AppendRun(runs, x, x, static_cast<uint32_t>(full + partial) / divisor);
                next = std::max(next, x + 1);
            }
        }
    }
    if (next <= x1)
        AppendRun(runs, next, x1, static_cast<uint32_t>(full) / divisor);
    m_markedLo = 0;
    m_markedHi = -1;
}

void CCoverageEvents::Discard()
{
    std::vector<TCoverageRun> unused;
    TakeRuns(0, -1, 1, unused);
}

} // namespace vask
