// Mesh cells of the mesh transform: every cell of a mesh of control points
// becomes a smooth Catmull-Rom patch through its 4 x 4 neighbourhood,
// evaluated on an n x n sub-grid; each sub-cell pairs its corners on the patch
// with a regular subdivision of the mesh cell's source rectangle. The cells
// are drawn one by one with TransformPolygon of the same image pair.
#pragma once

#include <vector>

#include "_manga/core/geometry_d.h"
#include "_manga/resample/quad_points.h"

namespace vask {

// One mesh point: destination x, y and source u, v.
struct TMeshPoint {
    double m_x = 0.0;
    double m_y = 0.0;
    double m_u = 0.0;
    double m_v = 0.0;
};

// Rows of mesh points, row 0 at the top, point 0 of a row at the left; all
// rows hold the same number of points, and the source positions form a
// regular axis-aligned grid (u by column, v by row).
using TMeshRows = std::vector<std::vector<TMeshPoint>>;

// n + 1 rows of n + 1 destination points; grid[j][k] is grid point (k, j).
using TMeshPatchGrid = std::vector<std::vector<TPointD>>;

// TDst and TSrc name the image pair whose TransformPolygon draws the cells;
// the cells themselves do not depend on them.
template <class TDst, class TSrc>
struct TMeshGrid {
    // Sub-cells n along each side of a mesh cell.
    int m_count = 0;

    // Fills the grid, sized n + 1 by n + 1, with the patch of mesh cell
    // (c, r), whose top-left mesh point is point c of row r. Points outside
    // the mesh are reflected across its border; an empty mesh gives (0, 0)
    // everywhere. False, leaving the grid as it was, when n < 1 or the grid
    // is not sized n + 1 by n + 1.
    bool MapCell(TMeshPatchGrid& grid, const TMeshRows& mesh, int c, int r) const;

    // Replaces the cells by the n x n sub-cells of every mesh cell: mesh cells
    // row by row, and within each its sub-cells row by row, each going
    // top-left, top-right, bottom-right, bottom-left.
    void Divide(const TMeshRows& mesh, std::vector<TQuadPoints>& cells) const;
};

} // namespace vask
