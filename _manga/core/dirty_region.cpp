/*
 * Keeps a grid of cell records, every mark passing through MarkCell, which AddRect calls for the
 * cells a rectangle reaches and AddRegion reaches by way of AddRect. Two ranges shorten the scans:
 * the used range bounds what Clear and VisitUsedCells walk, the new range what GetNewRects walks.
 * MarkCell grows both, Clear empties both and GetNewRects empties the new one, so asking for new
 * cells changes the region while the other readers are const. CRectList and MergeRectsPerCell work
 * on plain lists, apart from the grid.
 */
#include "_manga/core/dirty_region.h"

#include "_manga/core/vector_bytes.h"

#include <algorithm>

namespace vask {

namespace {

// Grows the cell range [left, right) x [top, bottom), empty when right <=
// left, by cell (col, row).
void IncludeCell(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom, int32_t col, int32_t row)
{
    // Testing the columns alone is enough, as both axes grow together. From empty, cell (3, 1)
    // gives [3, 4) x [1, 2), and cell (1, 2) then widens it to [1, 4) x [1, 3).
    if (right <= left) {
        left = col;
        top = row;
        right = col + 1;
        bottom = row + 1;
        return;
    }
    left = std::min(left, col);
    top = std::min(top, row);
    right = std::max(right, col + 1);
    bottom = std::max(bottom, row + 1);
}

} // namespace

bool FindSingleCell(const TRect& r, int32_t cellSize, int32_t& col, int32_t& row)
{
    // Division truncates towards zero, so x = -5 would land in column 0; negative coordinates are
    // turned away first.
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0)
        return false;
    col = r.x / cellSize;
    row = r.y / cellSize;
    // The end is exclusive: with 128-pixel cells, x = 100 and w = 28 end at 128 and stay in column
    // 0, while w = 29 spills over. The sums are 64-bit because x + w may pass the int32 range.
    return int64_t(r.x) + r.w <= (int64_t(col) + 1) * cellSize && int64_t(r.y) + r.h <= (int64_t(row) + 1) * cellSize;
}

CDirtyRegion::CDirtyRegion()
{
    Init(128, 128, 128, true);
}

CDirtyRegion::CDirtyRegion(int32_t width, int32_t height, int32_t cellSize)
{
    Init(width, height, cellSize, true);
}

void CDirtyRegion::Init(int32_t width, int32_t height, int32_t cellSize, bool force)
{
    if (cellSize <= 0)
        return;
    if (width == m_width && height == m_height && cellSize == m_cellSize) {
        if (force)
            Clear();
        return;
    }
    // Rounds up so that a partial cell covers the rest: width 300 with 128-pixel cells gives 427 /
    // 128 = 3 columns.
    const int32_t cols = (width + cellSize - 1) / cellSize;
    const int32_t rows = (height + cellSize - 1) / cellSize;
    // The cells first: a grid that cannot be had leaves the region as it was.
    m_cells.resize(static_cast<size_t>(std::max(cols, 0)) * static_cast<size_t>(std::max(rows, 0)));
    m_width = width;
    m_height = height;
    m_cellSize = cellSize;
    m_cols = cols;
    m_rows = rows;
    std::fill(m_cells.begin(), m_cells.end(), TDirtyCell());
    // The used range still describes the old grid; it must be emptied before Clear, which would
    // otherwise index the new cells with old rows and columns.
    m_usedLeft = m_usedTop = m_usedRight = m_usedBottom = 0;
    Clear();
}

void CDirtyRegion::Clear()
{
    for (int32_t row = m_usedTop; row < m_usedBottom; ++row) {
        TDirtyCell* cells = &m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_cols)];
        std::fill(cells + m_usedLeft, cells + m_usedRight, TDirtyCell());
    }
    m_usedLeft = m_usedTop = m_usedRight = m_usedBottom = 0;
    m_empty = true;
    m_newLeft = m_newTop = m_newRight = m_newBottom = 0;
}

const TDirtyCell* CDirtyRegion::CellAt(int32_t col, int32_t row) const
{
    return const_cast<CDirtyRegion*>(this)->CellAt(col, row);
}

// Unmarked cells inside the range are visited as well, so the visitors test m_marked themselves.
template <class TVisit>
void CDirtyRegion::VisitUsedCells(TVisit visit) const
{
    for (int32_t row = m_usedTop; row < m_usedBottom; ++row) {
        const TDirtyCell* cells = &m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_cols)];
        for (int32_t col = m_usedLeft; col < m_usedRight; ++col)
            visit(cells[col]);
    }
}

const TDirtyCell* CDirtyRegion::GetCell(int32_t col, int32_t row) const
{
    return CellAt(col, row);
}

// Leaves m_empty and both ranges as they are, so the ranges may be wider than needed. With
// m_reported reset too, the cell can be handed out again once it is marked anew.
void CDirtyRegion::ClearCell(int32_t col, int32_t row)
{
    if (TDirtyCell* cell = CellAt(col, row))
        *cell = TDirtyCell();
}

void CDirtyRegion::MarkCell(int32_t col, int32_t row, const TRect* r)
{
    TDirtyCell* cell = CellAt(col, row);
    if (!cell)
        return;
    cell->m_marked = true;
    m_empty = false;
    IncludeCell(m_usedLeft, m_usedTop, m_usedRight, m_usedBottom, col, row);
    // A cell already handed out stays out of the new range, so further changes in it are not
    // reported until Clear or ClearCell resets it.
    if (!cell->m_reported)
        IncludeCell(m_newLeft, m_newTop, m_newRight, m_newBottom, col, row);
    if (r)
        cell->m_rect.Include(ClipToCell(col, row, *r));
}

TRect CDirtyRegion::ClipToCell(int32_t col, int32_t row, const TRect& r) const
{
    const TRect square = CellSquare(col, row);
    // The last column and row may stick out of the image: with width 300, column 2 spans 256 to
    // 384 but its right limit is 300.
    const int64_t right = std::min<int64_t>(int64_t(square.x) + square.w, m_width);
    const int64_t bottom = std::min<int64_t>(int64_t(square.y) + square.h, m_height);
    if (r.w > 0 && r.h > 0 && r.x >= square.x && r.y >= square.y && int64_t(r.x) + r.w <= right &&
        int64_t(r.y) + r.h <= bottom)
        return r;
    TRect inImage;
    inImage.SetClippedToSize(square, m_width, m_height);
    return GetIntersectRect(inImage, r);
}

void CDirtyRegion::AddRect(const TRect& r)
{
    int32_t col = 0;
    int32_t row = 0;
    if (FindSingleCell(r, m_cellSize, col, row)) {
        MarkCell(col, row, &r);
        return;
    }
    TRect c = r;
    c.ToCells(m_cellSize);
    // Cells left of, above or beyond the grid would be ignored one by one.
    const int32_t rowEnd = std::min(c.y + c.h, m_rows);
    const int32_t colEnd = std::min(c.x + c.w, m_cols);
    for (int32_t i = std::max(c.y, 0); i < rowEnd; ++i)
        for (int32_t j = std::max(c.x, 0); j < colEnd; ++j)
            MarkCell(j, i, &r);
}

void CDirtyRegion::AddRegion(const CDirtyRegion& other)
{
    // The rectangles of GetDirtyRects, in its order, without a list: a
    // region added to itself marks only cells it visits anyway.
    if (other.m_empty)
        return;
    // The rectangles are in image coordinates and are split anew by AddRect, so the two regions
    // may differ in cell size. Cells marked without a rectangle are not carried over.
    other.VisitUsedCells([this](const TDirtyCell& cell) {
        if (cell.m_marked && !cell.m_rect.IsEmpty())
            AddRect(cell.m_rect);
    });
}

bool CDirtyRegion::IsEmpty() const
{
    if (m_empty)
        return true;
    // ClearCell may have unmarked the last cell without setting m_empty, so a false flag has to be
    // checked against the records.
    return std::none_of(m_cells.begin(), m_cells.end(), [](const TDirtyCell& c) { return c.m_marked; });
}

TRect CDirtyRegion::GetBounds() const
{
    TRect bounds;
    if (m_empty)
        return bounds;
    VisitUsedCells([&bounds](const TDirtyCell& cell) {
        if (cell.m_marked)
            bounds.Include(cell.m_rect);
    });
    return bounds;
}

TRect CDirtyRegion::GetCellBounds() const
{
    std::vector<TRect> squares;
    GetRects(squares);
    TRect bounds;
    for (const TRect& q : squares)
        bounds.Include(q);
    return bounds;
}

void CDirtyRegion::GetRects(std::vector<TRect>& list) const
{
    list.clear();
    if (m_empty)
        return;
    for (int32_t row = 0; row < m_rows; ++row)
        for (int32_t col = 0; col < m_cols; ++col)
            if (CellAt(col, row)->m_marked)
                list.push_back(CellSquare(col, row));
}

void CDirtyRegion::GetNewRects(std::vector<TRect>& list)
{
    list.clear();
    if (m_empty)
        return;
    for (int32_t row = m_newTop; row < m_newBottom; ++row) {
        TDirtyCell* cells = &m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_cols)];
        for (int32_t col = m_newLeft; col < m_newRight; ++col) {
            TDirtyCell& cell = cells[col];
            if (cell.m_marked && !cell.m_reported) {
                cell.m_reported = true;
                list.push_back(CellSquare(col, row));
            }
        }
    }
    // The marked cells in the range have now been reported, so the next call has nothing to walk
    // until MarkCell meets an unreported cell.
    m_newLeft = m_newTop = m_newRight = m_newBottom = 0;
}

void CDirtyRegion::GetNewMergedRects(std::vector<TRect>& list)
{
    list.clear();
    if (m_empty)
        return;
    std::vector<TRect> squares;
    GetNewRects(squares);
    for (const TRect& q : squares) {
        // A square joins the first rectangle it touches, in one pass; rectangles that come to
        // touch later stay separate. Include grows to the bounding rectangle, so an L of three
        // cells becomes a 2 x 2 block, unmarked cell included.
        auto joined = std::find_if(list.begin(), list.end(), [&q](const TRect& m) { return q.Touches(m); });
        if (joined != list.end())
            joined->Include(q);
        else
            list.push_back(q);
    }
}

std::vector<TRect> CDirtyRegion::GetDirtyRectList() const
{
    std::vector<TRect> list;
    GetDirtyRects(list);
    return list;
}

void CDirtyRegion::GetDirtyRects(std::vector<TRect>& list) const
{
    list.clear();
    if (m_empty)
        return;
    VisitUsedCells([&list](const TDirtyCell& cell) {
        if (cell.m_marked && !cell.m_rect.IsEmpty())
            list.push_back(cell.m_rect);
    });
}

std::vector<TRect> CDirtyRegion::GetRowRectList() const
{
    std::vector<TRect> list;
    GetRowRects(list);
    return list;
}

void CDirtyRegion::GetRowRects(std::vector<TRect>& list) const
{
    list.clear();
    if (m_empty)
        return;
    for (int32_t row = 0; row < m_rows; ++row) {
        TRect run;
        for (int32_t col = 0; col < m_cols; ++col) {
            const TDirtyCell* cell = CellAt(col, row);
            if (cell->m_marked && !cell->m_rect.IsEmpty()) {
                run.Include(cell->m_rect);
                // A run goes on to the next column, except in the last one, which must fall
                // through to be stored. With columns 0, 1 and 3 of 4 dirty, the first run is
                // stored at column 2 and the second at column 3.
                if (col + 1 < m_cols)
                    continue;
            }
            if (!run.IsEmpty())
                list.push_back(run);
            run.Clear();
        }
    }
}

std::vector<TRect> CDirtyRegion::GetRectList(bool rows) const
{
    return rows ? GetRowRectList() : GetDirtyRectList();
}

int32_t CDirtyRegion::GetCoveragePercent() const
{
    if (m_empty)
        return 100;
    const TRect bounds = GetBounds();
    const int64_t boundsArea = int64_t(bounds.w) * bounds.h;
    if (boundsArea == 0)
        return 100;
    // The rectangles are clipped to their own cells and cannot overlap, so their areas add up. Two
    // 10 x 10 pieces in opposite corners of 100 x 100 bounds give 200 * 100 / 10000 = 2 percent;
    // fractions are dropped.
    int64_t covered = 0;
    for (const TRect& r : GetDirtyRectList())
        covered += int64_t(r.w) * r.h;
    return static_cast<int32_t>(covered * 100 / boundsArea);
}

uint64_t CDirtyRegion::GetMemoryUsage() const
{
    return GetVectorBytes(m_cells);
}

void CRectList::Add(const TRect& r)
{
    if (r.IsEmpty())
        return;
    m_rects.push_back(r);
    m_bounds.Include(r);
}

void CRectList::AddList(const CRectList& list)
{
    // Copied first, because adding this list to itself would grow m_rects while it is being
    // walked.
    const std::vector<TRect> rects = list.m_rects;
    for (const TRect& r : rects)
        Add(r);
}

CRectList MergeRectsPerCell(const CRectList& list, int32_t width, int32_t height, int32_t cellW, int32_t cellH)
{
    CRectList merged;
    if (cellW <= 0 || cellH <= 0)
        return merged;
    // The counters are 64-bit, as adding a cell size near the end of a large image could pass the
    // int32 range.
    for (int64_t top = 0; top < height; top += cellH)
        for (int64_t left = 0; left < width; left += cellW) {
            TRect cell;
            cell.SetClippedToSize(TRect(int32_t(left), int32_t(top), cellW, cellH), width, height);
            TRect piece;
            for (const TRect& r : list.GetRects()) {
                if (r.GetRight() < cell.x || r.x >= cell.GetRight() || r.GetBottom() < cell.y ||
                    r.y >= cell.GetBottom())
                    continue;
                piece.Include(GetIntersectRect(cell, r));
            }
            merged.Add(piece);
        }
    return merged;
}

} // namespace vask
