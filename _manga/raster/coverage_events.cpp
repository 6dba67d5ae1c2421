#include "_manga/raster/coverage_events.h"

#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <climits>

namespace vask {

void CCoverageEvents::Prepare(int32_t width)
{
    const size_t columns = static_cast<size_t>(width) + 1;
    if (m_fullDelta.size() == columns)
        return;
    m_fullDelta.assign(columns, 0);
    m_partial.assign(columns, 0);
    m_marks.assign((columns + 63) / 64, 0);
    m_runs.resize(2 * columns + 1);
    m_markedLo = INT32_MAX;
    m_markedHi = -1;
}

namespace {

// floor(sum / subRows) for the sums of 1, 4, 8, 12 or 16 sub-rows (at most
// 16 x 255) as a multiply and shift: the multiplier exceeds 2^22 / subRows by
// at most 1, which moves no quotient of a sum that small.
class CMeanDivider {
public:
    explicit CMeanDivider(int32_t subRows) : m_multiplier((uint64_t(1) << 22) / static_cast<uint32_t>(subRows) + 1) {}
    uint32_t operator()(int32_t sum) const { return static_cast<uint32_t>((static_cast<uint64_t>(sum) * m_multiplier) >> 22); }

private:
    uint64_t m_multiplier;
};

// Appends columns from .. to at mean to the runs, joining it to the last
// run when that one ends just before with the same mean.
inline void AppendRun(TCoverageRun* runs, int32_t& count, int32_t from, int32_t to, uint32_t mean)
{
    if (count > 0 && runs[count - 1].m_mean == mean && runs[count - 1].m_to + 1 == from) {
        runs[count - 1].m_to = to;
        return;
    }
    runs[count++] = {from, to, mean};
}

} // namespace

const TCoverageRun* CCoverageEvents::TakeRuns(int32_t x0, int32_t x1, int32_t subRows, int32_t& count)
{
    TCoverageRun* runs = m_runs.data();
    count = 0;
    const CMeanDivider mean(subRows);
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
                    AppendRun(runs, count, next, std::min(x - 1, x1), mean(full));
                full += m_fullDelta[static_cast<size_t>(x)];
                m_fullDelta[static_cast<size_t>(x)] = 0;
                const int32_t partial = m_partial[static_cast<size_t>(x)];
                m_partial[static_cast<size_t>(x)] = 0;
                if (x >= x0 && x <= x1)
                    AppendRun(runs, count, x, x, mean(full + partial));
                next = std::max(next, x + 1);
            }
        }
    }
    if (next <= x1)
        AppendRun(runs, count, next, x1, mean(full));
    m_markedLo = INT32_MAX;
    m_markedHi = -1;
    return runs;
}

void CCoverageEvents::Discard()
{
    int32_t unused = 0;
    TakeRuns(0, -1, 1, unused);
}

} // namespace vask
