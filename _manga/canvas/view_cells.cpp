/*
 * Tracks which square cells of a view are marked, one byte per cell, row by row. Mark rounds
 * outwards to each cell a rectangle touches, while ClearInside rounds inwards to cells it covers
 * whole, so a partly covered cell stays marked. GetRuns turns the marks back into rectangles.
 * Marks must be exactly 0 or 1, because the searches look for those byte values.
 */
#include "_manga/canvas/view_cells.h"

#include <algorithm>
#include <cstring>

namespace vask {

namespace {

// marks[k] = op(marks[k], other[k]) for every cell of two sets of the same
// size, eight cells a word at a time (op works bitwise).
template <class TOp>
void CombineMarks(std::vector<uint8_t>& marks, const std::vector<uint8_t>& other, TOp op)
{
    // The caller checks that the sizes match. Going through memcpy avoids unaligned word access,
    // and the last loop takes the cells that do not fill a word: 20 cells are two words and four
    // single bytes.
    uint8_t* a = marks.data();
    const uint8_t* b = other.data();
    const size_t n = marks.size();
    size_t k = 0;
    for (; k + sizeof(uint64_t) <= n; k += sizeof(uint64_t)) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a + k, sizeof x);
        std::memcpy(&y, b + k, sizeof y);
        x = op(x, y);
        std::memcpy(a + k, &x, sizeof x);
    }
    for (; k < n; ++k)
        a[k] = static_cast<uint8_t>(op(uint64_t{a[k]}, uint64_t{b[k]}));
}

} // namespace

void CViewCells::Resize(int32_t w, int32_t h)
{
    m_width = std::max(w, 0);
    m_height = std::max(h, 0);
    // Rounds up so that a partial cell at the edge counts: if kCell were 64, a width of 100 would
    // give 2 columns. A new size starts with every cell marked.
    m_columns = (m_width + kCell - 1) / kCell;
    m_rows = (m_height + kCell - 1) / kCell;
    m_marks.assign(static_cast<size_t>(m_columns) * m_rows, 1);
}

void CViewCells::MarkAll()
{
    std::fill(m_marks.begin(), m_marks.end(), 1);
}

void CViewCells::ClearAll()
{
    std::fill(m_marks.begin(), m_marks.end(), 0);
}

void CViewCells::Mark(const TRect& rect)
{
    const TRect r = GetIntersectRect(rect, TRect(m_width, m_height));
    if (r.IsEmpty())
        return;
    // The right and bottom ends are exclusive, hence the - 1: a rectangle ending exactly on a cell
    // border does not mark the next cell.
    for (int32_t j = r.y / kCell; j <= (r.GetBottom() - 1) / kCell; ++j)
        for (int32_t i = r.x / kCell; i <= (r.GetRight() - 1) / kCell; ++i)
            m_marks[static_cast<size_t>(j) * m_columns + i] = 1;
}

void CViewCells::ClearInside(const TRect& rect)
{
    const TRect r = GetIntersectRect(rect, TRect(m_width, m_height));
    if (r.IsEmpty())
        return;
    for (int32_t j = (r.y + kCell - 1) / kCell; j < m_rows; ++j) {
        // An edge cell counts only up to the view's border. If kCell were 64, clearing x from 10
        // to 100 in a view 100 wide would keep cell 0 and clear cell 1, which ends at 100 and not
        // 128.
        if (std::min((j + 1) * kCell, m_height) > r.GetBottom())
            break;
        for (int32_t i = (r.x + kCell - 1) / kCell; i < m_columns; ++i) {
            if (std::min((i + 1) * kCell, m_width) > r.GetRight())
                break;
            m_marks[static_cast<size_t>(j) * m_columns + i] = 0;
        }
    }
}

bool CViewCells::IsEmpty() const
{
    // A set without cells is both empty and full.
    return m_marks.empty() || std::memchr(m_marks.data(), 1, m_marks.size()) == nullptr;
}

bool CViewCells::IsFull() const
{
    return m_marks.empty() || std::memchr(m_marks.data(), 0, m_marks.size()) == nullptr;
}

std::vector<TRect> CViewCells::GetRuns(const TRect& clip) const
{
    std::vector<TRect> runs;
    for (int32_t j = 0; j < m_rows; ++j) {
        const uint8_t* row = m_marks.data() + static_cast<size_t>(j) * m_columns;
        const uint8_t* end = row + m_columns;
        // Unmarked stretches skipped whole (memchr): a pan marks a strip only.
        for (const uint8_t* p = row; p < end;) {
            const uint8_t* start = static_cast<const uint8_t*>(std::memchr(p, 1, static_cast<size_t>(end - p)));
            if (start == nullptr)
                break;
            const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(start, 0, static_cast<size_t>(end - start)));
            p = stop == nullptr ? end : stop;
            const int32_t first = static_cast<int32_t>(start - row);
            const int32_t i = static_cast<int32_t>(p - row);
            const TRect run(first * kCell, j * kCell, (i - first) * kCell, kCell);
            // A run is cut to the view first, as the last column and row may reach past it. Runs
            // in neighbouring rows are not joined.
            const TRect part = GetIntersectRect(GetIntersectRect(run, TRect(m_width, m_height)), clip);
            if (!part.IsEmpty())
                runs.push_back(part);
        }
    }
    return runs;
}

void CViewCells::Shift(int32_t dx, int32_t dy)
{
    CViewCells moved;
    moved.Resize(m_width, m_height);
    // Resize leaves every cell marked, so they are cleared before the moved ones are added.
    moved.ClearAll();
    for (int32_t j = 0; j < m_rows; ++j)
        for (int32_t i = 0; i < m_columns; ++i)
            if (m_marks[static_cast<size_t>(j) * m_columns + i] != 0)
                moved.Mark(TRect(i * kCell + dx, j * kCell + dy, kCell, kCell));
    m_marks.swap(moved.m_marks);
}

void CViewCells::Include(const CViewCells& other)
{
    if (other.m_marks.size() != m_marks.size())
        return;
    CombineMarks(m_marks, other.m_marks, [](uint64_t a, uint64_t b) { return a | b; });
}

void CViewCells::Intersect(const CViewCells& other)
{
    if (other.m_marks.size() != m_marks.size())
        return;
    CombineMarks(m_marks, other.m_marks, [](uint64_t a, uint64_t b) { return a & b; });
}

void CViewCells::Subtract(const CViewCells& other)
{
    if (other.m_marks.size() != m_marks.size())
        return;
    // Marks of 0 and 1 stay so: the high bits that ~b sets are cleared again by the AND with a.
    CombineMarks(m_marks, other.m_marks, [](uint64_t a, uint64_t b) { return a & ~b; });
}

} // namespace vask
