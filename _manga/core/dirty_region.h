// Records which parts of a width x height image have changed, on a fixed grid
// of square cells (128 pixels by default, the tile size of the tiled images).
// Adding a rectangle marks every cell it touches and grows each cell's
// sub-rectangle to the changed pixels inside it, so however much is added the
// region never holds more than one rectangle per cell. Consumers read it back
// as a bounding box, whole cells, per-cell rectangles, horizontal runs, merged
// cells, only the cells not yet handed out, or a coverage percentage.
#pragma once

#include "_manga/core/rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vask {

// The cell (col, row) of a non-empty r at non-negative coordinates that lies
// in one cell of the grid, as r.ToCells(cellSize) would give it; false for
// any other r. A cell size must be positive.
bool FindSingleCell(const TRect& r, int32_t cellSize, int32_t& col, int32_t& row);

struct TDirtyCell {
    bool m_marked = false;   // changed since the last clear
    bool m_reported = false; // handed out by GetNewRects / GetNewMergedRects since the last clear
    TRect m_rect;            // union of the changed pixels inside the cell, image coordinates
};

class CDirtyRegion {
public:
    // An empty 128 x 128 region with 128-pixel cells.
    CDirtyRegion();
    // A region of the given size; a non-positive cell size leaves an empty
    // 0 x 0 region without cells.
    CDirtyRegion(int32_t width, int32_t height, int32_t cellSize);

    // Resizes the grid (clearing it) when any of the three values differs;
    // with the same values it clears only when force is true. A cell size of
    // zero or less changes nothing.
    void Init(int32_t width, int32_t height, int32_t cellSize, bool force);
    void Clear();

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetCellSize() const { return m_cellSize; }
    int32_t GetCols() const { return m_cols; }
    int32_t GetRows() const { return m_rows; }
    // Heap bytes of the cell records.
    uint64_t GetCellMemory() const { return m_cells.capacity() * sizeof(TDirtyCell); }
    // The cell record, or null outside the grid.
    const TDirtyCell* GetCell(int32_t col, int32_t row) const;
    void ClearCell(int32_t col, int32_t row);

    // Marks one cell and, when r is given, grows its rectangle by the part of
    // r inside the cell and the image. Cells outside the grid are ignored.
    void MarkCell(int32_t col, int32_t row, const TRect* r = nullptr);
    void AddRect(const TRect& r);
    void AddRectXYWH(int32_t x, int32_t y, int32_t w, int32_t h) { AddRect(TRect(x, y, w, h)); }
    void AddRegion(const CDirtyRegion& other);

    bool IsEmpty() const;
    TRect GetBounds() const;
    TRect GetCellBounds() const;
    // Whole cell squares of the marked cells, row by row (not clipped to the image).
    void GetRects(std::vector<TRect>& list) const;
    // As GetRects, only cells not handed out before; marks them handed out.
    void GetNewRects(std::vector<TRect>& list);
    // The cells of GetNewRects, greedily merged along shared edges.
    void GetNewMergedRects(std::vector<TRect>& list);
    // The non-zero rectangles of the marked cells, row by row.
    std::vector<TRect> GetDirtyRectList() const;
    void GetDirtyRects(std::vector<TRect>& list) const;
    // One union rectangle per run of consecutive dirty cells in a row.
    std::vector<TRect> GetRowRectList() const;
    void GetRowRects(std::vector<TRect>& list) const;
    std::vector<TRect> GetRectList(bool rows) const;
    // Percentage of the bounding rectangle covered by the cells' rectangles.
    int32_t GetCoveragePercent() const;
    // Bytes of the cells' storage.
    uint64_t GetMemoryUsage() const;

private:
    // Inline, as AddRect asks them for every dab.
    TDirtyCell* CellAt(int32_t col, int32_t row)
    {
        if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
            return nullptr;
        return &m_cells[static_cast<size_t>(col) + static_cast<size_t>(row) * m_cols];
    }
    const TDirtyCell* CellAt(int32_t col, int32_t row) const;
    TRect CellSquare(int32_t col, int32_t row) const
    {
        return TRect(col * m_cellSize, row * m_cellSize, m_cellSize, m_cellSize);
    }
    // The part of r inside cell (col, row) of the grid and the image; r
    // itself when it lies wholly inside both.
    TRect ClipToCell(int32_t col, int32_t row, const TRect& r) const;
    // The cells of the used rows' used columns, row by row.
    template <class TVisit>
    void VisitUsedCells(TVisit visit) const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_cols = 0;
    int32_t m_rows = 0;
    int32_t m_cellSize = 128;
    bool m_empty = true;
    // The cells marked and not handed out yet lie in columns
    // [m_newLeft, m_newRight) of rows [m_newTop, m_newBottom), so that
    // GetNewRects looks at those only.
    int32_t m_newLeft = 0;
    int32_t m_newTop = 0;
    int32_t m_newRight = 0;
    int32_t m_newBottom = 0;
    // Every cell that is not as Clear leaves it lies in columns
    // [m_usedLeft, m_usedRight) of rows [m_usedTop, m_usedBottom).
    int32_t m_usedLeft = 0;
    int32_t m_usedTop = 0;
    int32_t m_usedRight = 0;
    int32_t m_usedBottom = 0;
    std::vector<TDirtyCell> m_cells;
};

// A list of rectangles with their running bounds; all-zero rectangles are skipped.
class CRectList {
public:
    void Add(const TRect& r);
    // Adds every rectangle of list in order; list may be this list itself.
    void AddList(const CRectList& list);

    const TRect& GetBounds() const { return m_bounds; }
    const std::vector<TRect>& GetRects() const { return m_rects; }

private:
    TRect m_bounds;
    std::vector<TRect> m_rects;
};

// For every cellW x cellH cell of (0, 0, width, height), rows outer, the union
// of the pieces of the given rectangles inside the cell; empty unions are left
// out. Empty for a non-positive cell size.
CRectList MergeRectsPerCell(const CRectList& list, int32_t width, int32_t height, int32_t cellW, int32_t cellH);

} // namespace vask
