/*
 * Pairs destination points of the transform with the source positions they show, for a quad or a
 * mesh, and wraps coordinates into a repeating source. The session's fields are read without
 * locking, so a caller that shares the session with other threads holds its Lock() around these
 * calls.
 */
#include "_manga/canvas/transform_mapping.h"

#include "_manga/resample/sampler_read.h"
#include "_manga/canvas/transform_session.h"

namespace vask {

void SetQuadFromTransform(TQuadPoints& quad, const CTransformSession& transform, int32_t width, int32_t height)
{
    const double w = width;
    const double h = height;
    const double sources[4][2] = {{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}};
    for (int32_t i = 0; i < 4; ++i)
        quad.Add(transform.m_corners[i].x, transform.m_corners[i].y, sources[i][0], sources[i][1]);
    if (transform.m_flipH != 0)
        quad.SwapSourceH();
    if (transform.m_flipV != 0)
        quad.SwapSourceV();
}

void BuildMeshGrid(TMeshRows& grid, const CTransformSession& transform, int32_t width, int32_t height)
{
    const int32_t columns = transform.m_meshColumns;
    const int32_t rows = transform.m_meshRows;
    // Fewer than two columns or rows would make the steps below divide by zero. With width 100 and
    // 5 columns stepU is 25, so the last column lands on 100.
    if (columns < 2 || rows < 2 || transform.m_mesh.size() < static_cast<size_t>(columns) * rows) {
        grid.clear();
        return;
    }
    grid.resize(static_cast<size_t>(rows));
    const double stepU = static_cast<double>(width) / (columns - 1);
    const double stepV = static_cast<double>(height) / (rows - 1);
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            const TPointD& point = transform.m_mesh[static_cast<size_t>(i) * columns + j];
            grid[i].push_back(TMeshPoint{point.x, point.y, j * stepU, i * stepV});
        }
    }
}

void WrapCoords(int32_t& x, int32_t& y, const int32_t& width, const int32_t& height)
{
    x = WrapCoordinate(x, width);
    y = WrapCoordinate(y, height);
}

} // namespace vask
