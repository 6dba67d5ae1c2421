/*
 * Cuts the cells of a control mesh into small quadrilaterals that follow a smooth surface through
 * the mesh points. Divide walks the mesh and reuses one scratch grid: MapCell overwrites it with
 * the patch positions of the current cell, then AppendPatchCells pairs them with source positions
 * stepped evenly by GetSourceSteps. Positions past the border come from reflection, so border
 * cells need no separate path. Nothing is drawn here; the resulting list is the output.
 */
#include "_manga/resample/mesh_grid.h"

#include <algorithm>

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/core/spline.h"

namespace vask {

namespace {

// The mesh point at (row, column), both clamped into the mesh (a row shorter
// than the others by its own length); null for an empty mesh or row.
const TMeshPoint* GetClampedMeshPoint(const TMeshRows& mesh, int row, int column)
{
    if (mesh.empty())
        return nullptr;
    const std::vector<TMeshPoint>& points = mesh[std::clamp(row, 0, static_cast<int>(mesh.size()) - 1)];
    if (points.empty())
        return nullptr;
    return &points[std::clamp(column, 0, static_cast<int>(points.size()) - 1)];
}

TPointD GetClampedDestination(const TMeshRows& mesh, int row, int column)
{
    const TMeshPoint* point = GetClampedMeshPoint(mesh, row, column);
    return point ? TPointD(point->m_x, point->m_y) : TPointD();
}

// The destination of mesh point (row, column), extended beyond the mesh's
// border by reflecting the point next to the border across it; beyond two
// borders both reflections add up.
TPointD GetReflectedDestination(const TMeshRows& mesh, int row, int column)
{
    // The column count is taken from row 0, so the border test is right for the other rows only
    // while all rows are equally long.
    if (mesh.empty() || mesh[0].empty())
        return TPointD();
    const int lastRow = static_cast<int>(mesh.size()) - 1;
    const int lastColumn = static_cast<int>(mesh[0].size()) - 1;
    const int r = std::clamp(row, 0, lastRow);
    const int c = std::clamp(column, 0, lastColumn);
    const TPointD p = GetClampedDestination(mesh, r, c);
    // Each border crossed adds the step from the inner neighbour to the border point. With the
    // border at x = 10 and its neighbour at 14, the outside point lands at 10 + (10 - 14) = 6. In
    // a mesh of one column the neighbour clamps back to the border point itself, so the step is
    // zero.
    TPointD q = p;
    auto reflect = [&](int neighbourRow, int neighbourColumn) {
        const TPointD n = GetClampedDestination(mesh, neighbourRow, neighbourColumn);
        q.x += p.x - n.x;
        q.y += p.y - n.y;
    };
    if (column < 0)
        reflect(r, c + 1);
    if (column > lastColumn)
        reflect(r, c - 1);
    if (row < 0)
        reflect(r + 1, c);
    if (row > lastRow)
        reflect(r - 1, c);
    return q;
}

// Source rectangle of a mesh cell, cut into n x n equal steps.
struct TSourceSteps {
    double m_u;
    double m_v;
    double m_du;
    double m_dv;
};

// The pointers are used unchecked, so rows r and r + 1 must hold points. Reading u only from the
// right neighbour and v only from the one below relies on the source grid being axis-aligned: u
// from 0 to 64 with n = 4 gives steps of 16.
TSourceSteps GetSourceSteps(const TMeshRows& mesh, int c, int r, int n)
{
    const TMeshPoint& origin = *GetClampedMeshPoint(mesh, r, c);
    const TMeshPoint& right = *GetClampedMeshPoint(mesh, r, c + 1);
    const TMeshPoint& below = *GetClampedMeshPoint(mesh, r + 1, c);
    return {origin.m_u, origin.m_v, (right.m_u - origin.m_u) / n, (below.m_v - origin.m_v) / n};
}

// Here j is the lower grid row of a sub-cell and j - 1 its upper one, which is why j runs from 1
// to n while k, the left column, runs from 0 to n - 1.
void AppendPatchCells(const TMeshPatchGrid& grid, const TSourceSteps& src, int n, std::vector<TQuadPoints>& cells)
{
    auto add = [&](TQuadPoints& cell, int k, int j) {
        const TPointD& d = grid[j][k];
        cell.Add(d.x, d.y, src.m_u + k * src.m_du, src.m_v + j * src.m_dv);
    };
    for (int j = 1; j <= n; ++j) {
        for (int k = 0; k < n; ++k) {
            TQuadPoints cell;
            cell.Clear();
            add(cell, k, j - 1);
            add(cell, k + 1, j - 1);
            add(cell, k + 1, j);
            add(cell, k, j);
            cells.push_back(cell);
        }
    }
}

// Each row is measured, not just the row count, because MapCell writes up to grid[n][n] without
// further checks.
bool IsGridSized(const TMeshPatchGrid& grid, int n)
{
    if (grid.size() != static_cast<size_t>(n) + 1)
        return false;
    return std::all_of(grid.begin(), grid.end(),
                       [n](const std::vector<TPointD>& row) { return row.size() == static_cast<size_t>(n) + 1; });
}

} // namespace

template <class TDst, class TSrc>
bool TMeshGrid<TDst, TSrc>::MapCell(TMeshPatchGrid& grid, const TMeshRows& mesh, int c, int r) const
{
    const int n = m_count;
    if (n < 1 || !IsGridSized(grid, n))
        return false;
    // The mesh cell itself lies between q[1][1] and q[2][2]; the outer ring only shapes the
    // tangents at its edges.
    TPointD q[4][4];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            q[i][k] = GetReflectedDestination(mesh, r - 1 + i, c - 1 + k);

    const double step = 1.0 / n;
    // The four row curves depend on s alone, so they are evaluated once per grid column and then
    // joined by one curve down the column. For n = 4 that takes 5 x 4 + 25 = 45 curve evaluations.
    for (int k = 0; k <= n; ++k) {
        const double s = k * step;
        TPointD a[4];
        for (int i = 0; i < 4; ++i)
            a[i] = CatmullRomPoint(q[i][0], q[i][1], q[i][2], q[i][3], s);
        for (int j = 0; j <= n; ++j)
            grid[j][k] = CatmullRomPoint(a[0], a[1], a[2], a[3], j * step);
    }
    return true;
}

// The list is emptied before the checks, so a mesh of fewer than two rows yields an empty list
// rather than stale cells. A mesh of 3 rows by 4 points with n = 2 has 2 x 3 mesh cells and gives
// 24 sub-cells.
template <class TDst, class TSrc>
void TMeshGrid<TDst, TSrc>::Divide(const TMeshRows& mesh, std::vector<TQuadPoints>& cells) const
{
    cells.clear();
    const int n = m_count;
    if (n < 1 || mesh.size() < 2)
        return;
    TMeshPatchGrid grid(n + 1, std::vector<TPointD>(n + 1));
    for (size_t r = 0; r + 1 < mesh.size(); ++r) {
        const int columns = static_cast<int>(mesh[r].size());
        for (int c = 0; c + 1 < columns; ++c) {
            if (!MapCell(grid, mesh, c, static_cast<int>(r)))
                continue;
            AppendPatchCells(grid, GetSourceSteps(mesh, c, static_cast<int>(r), n), n, cells);
        }
    }
}

// The member definitions live in this source file, so an image pair used elsewhere needs its own
// instantiation here to link.
template struct TMeshGrid<CImageTile1, CImageTile1>;
template struct TMeshGrid<CImageTile8, CImageTile8>;
template struct TMeshGrid<CImageTile16, CImageTile16>;
template struct TMeshGrid<CImageTile32, CImageTile32>;
template struct TMeshGrid<CImageTile64, CImageTile64>;
template struct TMeshGrid<CImageTile32, CImageTile1>;
template struct TMeshGrid<CImageTile32, CImageTile8>;
template struct TMeshGrid<CImageTile32, CImageTile16>;
template struct TMeshGrid<CImageTile32, CImageTile64>;
template struct TMeshGrid<CImage16, CImageTile16>;

} // namespace vask
