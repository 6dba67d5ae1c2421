/*
 * Resamples a source image into a destination of the same pixel type under one of three
 * geometries: a scaled and rotated rectangle, a divided quad or a mesh. Each path first makes a
 * list of cells that pair destination points with source positions, then hands it to
 * ResampleCells, so a new geometry needs only its own way of making cells. The corner and mesh
 * paths read their shape from the session, while the free path gets its numbers as arguments. The
 * exported functions at the end are thin wrappers around the templates, one set for each pixel
 * type.
 */
#include "_manga/canvas/free_transform.h"

#include "_manga/core/parallel.h"
#include "_manga/canvas/transform_mapping.h"
#include "_manga/resample/mesh_grid.h"
#include "_manga/resample/tile_job_runner.h"
#include "_manga/canvas/transform_session.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// The least number of cells a side, the source pixels a cell covers once the source is large
// enough to need more, and the halving levels of the perspective grid.
const int32_t kCornerCells = 10;
const int32_t kCornerCellSource = 64;
const int32_t kCornerLevels = 6;

// The overloads map the source's type to the job's setter for that depth, which lets ResampleCells
// stay one template. A further pixel type needs its own overload here.
void SetQuadJob(TTileJob& job, const TTransformParam& params, const TQuadPoints& cell, const CImageTile64& src)
{
    job.SetQuad64(params, cell, src);
}

void SetQuadJob(TTileJob& job, const TTransformParam& params, const TQuadPoints& cell, const CImageTile32& src)
{
    job.SetQuad32(params, cell, src);
}

void SetQuadJob(TTileJob& job, const TTransformParam& params, const TQuadPoints& cell, const CImageTile16& src)
{
    job.SetQuad16(params, cell, src);
}

void SetQuadJob(TTileJob& job, const TTransformParam& params, const TQuadPoints& cell, const CImageTile8& src)
{
    job.SetQuad8(params, cell, src);
}

void SetQuadJob(TTileJob& job, const TTransformParam& params, const TQuadPoints& cell, const CImageTile1& src)
{
    job.SetQuad1(params, cell, src);
}

// Draws the cells in list order: serially on the calling thread, or tile by
// tile through the job runner.
template <class TTile>
void ResampleCells(const TTransformParam& params, TTile& dst, const TTile& src, const std::vector<TQuadPoints>& cells,
                   TProgressFunc progress)
{
    // The serial path draws straight into dst and does not use progress; only the job runner
    // receives it.
    if (!IsMultiThread()) {
        for (const TQuadPoints& cell : cells)
            TransformPolygon(params, dst, src, nullptr, cell);
        return;
    }
    CTileJobRunner runner(dst);
    // Jobs are added in cell order, the same order as in the serial loop. Nothing is drawn until
    // Run.
    for (const TQuadPoints& cell : cells) {
        TTileJob* job = runner.NewJob();
        SetQuadJob(*job, params, cell, src);
        runner.AddJob(job);
    }
    runner.Run(progress);
}

template <class TTile>
void ApplyFree(const TTransformParam& params, TTile& dst, const TTile& src, double cx, double cy, double angle,
               double scaleX, double scaleY, bool flipH, bool flipV, TProgressFunc progress)
{
    // The free transform is a list of one cell, so it shares the drawing code of the other
    // geometries.
    const std::vector<TQuadPoints> cells{
        MakeFreeTransformCell(src.m_width, src.m_height, cx, cy, angle, scaleX, scaleY, flipH, flipV)};
    ResampleCells(params, dst, src, cells, progress);
}

template <class TTile>
void ApplyCorner(const TTransformParam& params, TTile& dst, const TTile& src, const CTransformSession& session,
                 TProgressFunc progress)
{
    TQuadPoints quad;
    // The session gives the quad's shape, but the source positions are set up for the size of src,
    // which matters when src is a reduced copy.
    SetQuadFromTransform(quad, session, src.m_width, src.m_height);
    std::vector<TQuadPoints> cells;
    MakeCommitCornerGrid(src.m_width, src.m_height, session.IsPerspective()).Divide(quad, cells);
    ResampleCells(params, dst, src, cells, progress);
}

template <class TTile>
void ApplyMesh(const TTransformParam& params, TTile& dst, const TTile& src, const CTransformSession& session,
               int32_t n, TProgressFunc progress)
{
    TMeshRows rows;
    // The rows must be built before the grid can divide them into cells. As with the corner quad,
    // they are made for the size of the source passed in.
    BuildMeshGrid(rows, session, src.m_width, src.m_height);
    TMeshGrid<TTile, TTile> grid;
    grid.m_count = n;
    std::vector<TQuadPoints> cells;
    grid.Divide(rows, cells);
    ResampleCells(params, dst, src, cells, progress);
}

} // namespace

void TCornerGrid::Divide(const TQuadPoints& quad, std::vector<TQuadPoints>& cells) const
{
    // The perspective grid is tried only when the flag is set. If it returns false, the quad is
    // divided by the bilinear grid, so a quad without a usable perspective still yields cells.
    if (m_perspective && m_perspectiveGrid.Divide(quad, cells))
        return;
    m_grid.Divide(quad, cells);
}

// Works on the calling thread whatever the threading setting, and mixes types: an 8-bit source
// drawn into a 32-bit destination.
void TCornerGrid::Apply(const TTransformParam& params, CImageTile32& dst, const CImageTile8& src,
                        const TQuadPoints& quad) const
{
    std::vector<TQuadPoints> cells;
    Divide(quad, cells);
    for (const TQuadPoints& cell : cells)
        TransformPolygon(params, dst, src, nullptr, cell);
}

// Scaling comes before rotation, so the scales act along the source's own axes. A 100 x 50 source
// at centre (200, 100) with scales 2 and 1 and angle 0 has its first corner at (200 - 100, 100 -
// 25) = (100, 75); at a quarter turn that corner lands at about (225, 0).
TQuadPoints MakeFreeTransformCell(int32_t width, int32_t height, double cx, double cy, double angle,
                                  double scaleX, double scaleY, bool flipH, bool flipV)
{
    const double w = width;
    const double h = height;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A flip swaps only the source positions and leaves the destination outline alone. With flipH
    // the left corners read from x = w and the right ones from x = 0.
    const double left = flipH ? w : 0.0;
    const double right = flipH ? 0.0 : w;
    const double top = flipV ? h : 0.0;
    const double bottom = flipV ? 0.0 : h;
    // Each row holds a corner's offset from the centre and its source position. The corners run
    // round the rectangle from the top left; another order would make the outline cross itself.
    const double corners[4][4] = {{-w / 2, -h / 2, left, top},
                                  {w / 2, -h / 2, right, top},
                                  {w / 2, h / 2, right, bottom},
                                  {-w / 2, h / 2, left, bottom}};
    TQuadPoints cell;
    for (const auto& corner : corners) {
        const double px = corner[0];
        const double py = corner[1];
        cell.Add(cx + c * scaleX * px - s * scaleY * py, cy + s * scaleX * px + c * scaleY * py, corner[2],
                 corner[3]);
    }
    return cell;
}

TCornerGrid MakeCommitCornerGrid(int32_t width, int32_t height, bool perspective)
{
    TCornerGrid grid;
    // The divisions drop the remainder: 2000 x 1000 gives 31 and 15, so 31 cells a side, while a
    // source up to 703 pixels on its longer side stays at 10.
    grid.m_grid.m_count = std::max(kCornerCells, std::max(width / kCornerCellSource, height / kCornerCellSource));
    grid.m_perspectiveGrid.m_levels = kCornerLevels;
    grid.m_perspective = perspective;
    return grid;
}

// The header uses a macro of the same name for the declarations and undefines it, so the name is
// free here. The two parameter lists must agree, or the declared functions would have no
// definition.
#define VASK_FREE_TRANSFORM_KERNELS(TTile)                                                                             \
    void ApplyFreeTransform(const TTransformParam& params, TTile& dst, const TTile& src, double cx, double cy,          \
                            double angle, double scaleX, double scaleY, bool flipH, bool flipV,                        \
                            TProgressFunc progress)                                                                    \
    {                                                                                                                  \
        ApplyFree(params, dst, src, cx, cy, angle, scaleX, scaleY, flipH, flipV, progress);                            \
    }                                                                                                                  \
    void ApplyCornerTransform(const TTransformParam& params, TTile& dst, const TTile& src,                             \
                              const CTransformSession& session, TProgressFunc progress)                                \
    {                                                                                                                  \
        ApplyCorner(params, dst, src, session, progress);                                                              \
    }                                                                                                                  \
    void ApplyMeshTransform(const TTransformParam& params, TTile& dst, const TTile& src,                               \
                            const CTransformSession& session, int32_t n, TProgressFunc progress)                       \
    {                                                                                                                  \
        ApplyMesh(params, dst, src, session, n, progress);                                                             \
    }

// The types listed here must match those in the header, and each needs a SetQuadJob overload.
VASK_FREE_TRANSFORM_KERNELS(CImageTile64)
VASK_FREE_TRANSFORM_KERNELS(CImageTile32)
VASK_FREE_TRANSFORM_KERNELS(CImageTile16)
VASK_FREE_TRANSFORM_KERNELS(CImageTile8)
VASK_FREE_TRANSFORM_KERNELS(CImageTile1)

#undef VASK_FREE_TRANSFORM_KERNELS

} // namespace vask
