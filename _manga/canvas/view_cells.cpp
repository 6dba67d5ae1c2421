#include "_manga/canvas/view_cells.h"

#include <algorithm>

namespace vask {

void CViewCells::Resize(int32_t w, int32_t h)
{
    m_width = std::max(w, 0);
    m_height = std::max(h, 0);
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
    return std::find(m_marks.begin(), m_marks.end(), 1) == m_marks.end();
}

bool CViewCells::IsFull() const
{
    return std::find(m_marks.begin(), m_marks.end(), 0) == m_marks.end();
}

std::vector<TRect> CViewCells::GetRuns(const TRect& clip) const
{
    std::vector<TRect> runs;
    for (int32_t j = 0; j < m_rows; ++j) {
        int32_t i = 0;
        while (i < m_columns) {
            if (m_marks[static_cast<size_t>(j) * m_columns + i] == 0) {
                ++i;
                continue;
            }
            const int32_t first = i;
            while (i < m_columns && m_marks[static_cast<size_t>(j) * m_columns + i] != 0)
                ++i;
            const TRect run(first * kCell, j * kCell, (i - first) * kCell, kCell);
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
    for (size_t k = 0; k < m_marks.size(); ++k)
        m_marks[k] |= other.m_marks[k];
}

void CViewCells::Intersect(const CViewCells& other)
{
    if (other.m_marks.size() != m_marks.size())
        return;
    for (size_t k = 0; k < m_marks.size(); ++k)
        m_marks[k] &= other.m_marks[k];
}

void CViewCells::Subtract(const CViewCells& other)
{
    if (other.m_marks.size() != m_marks.size())
        return;
    for (size_t k = 0; k < m_marks.size(); ++k)
        m_marks[k] &= static_cast<uint8_t>(other.m_marks[k] ^ 1);
}

} // namespace vask
