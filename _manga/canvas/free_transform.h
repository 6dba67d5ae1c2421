// The free-transform kernels: a layer's saved pixels resampled into its
// bitmap through the session's free, corner or mesh geometry. Each kernel
// turns its geometry into quadrilateral cells and draws them with the
// polygon-mapped transform, tile by tile in parallel through the tile job
// runner when multi-threading is on, else cell by cell on the calling
// thread. The source size is that of the source given, which may be a
// reduced copy.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/image_tile.h"
#include "_manga/resample/perspective_grid.h"
#include "_manga/resample/quad_grid.h"
#include "_manga/resample/transform_polygon.h"

#include <cstdint>
#include <vector>

namespace vask {

class CTransformSession;

// The corner cells of a quad: perspective cells when m_perspective is set
// and they can be made, else m_grid's bilinear cells.
struct TCornerGrid {
    TQuadGrid<CImageTile32, CImageTile8> m_grid;
    TPerspectiveGrid m_perspectiveGrid;
    bool m_perspective = false;

    // Appends the cells of quad.
    void Divide(const TQuadPoints& quad, std::vector<TQuadPoints>& cells) const;
    // Draws src into dst cell by cell, without a mask.
    void Apply(const TTransformParam& params, CImageTile32& dst, const CImageTile8& src,
               const TQuadPoints& quad) const;
};

// The one cell of the free transform: the source rectangle centred on the
// origin, scaled, rotated by angle (radians) and moved to (cx, cy), its
// source positions mirrored by the flips.
TQuadPoints MakeFreeTransformCell(int32_t width, int32_t height, double cx, double cy, double angle,
                                  double scaleX, double scaleY, bool flipH, bool flipV);

// The corner kernel's cell choice for a source of the given size: 10 cells a
// side, or the larger of width / 64 and height / 64 above that; 6 halving
// levels; the session's perspective flag.
TCornerGrid MakeCommitCornerGrid(int32_t width, int32_t height, bool perspective);

#define VASK_FREE_TRANSFORM_KERNELS(TTile)                                                                             \
    void ApplyFreeTransform(const TTransformParam& params, TTile& dst, const TTile& src, double cx, double cy,          \
                            double angle, double scaleX, double scaleY, bool flipH, bool flipV,                        \
                            TProgressFunc progress);                                                                   \
    void ApplyCornerTransform(const TTransformParam& params, TTile& dst, const TTile& src,                             \
                              const CTransformSession& session, TProgressFunc progress);                               \
    void ApplyMeshTransform(const TTransformParam& params, TTile& dst, const TTile& src,                               \
                            const CTransformSession& session, int32_t n, TProgressFunc progress)

VASK_FREE_TRANSFORM_KERNELS(CImageTile64);
VASK_FREE_TRANSFORM_KERNELS(CImageTile32);
VASK_FREE_TRANSFORM_KERNELS(CImageTile16);
VASK_FREE_TRANSFORM_KERNELS(CImageTile8);
VASK_FREE_TRANSFORM_KERNELS(CImageTile1);

#undef VASK_FREE_TRANSFORM_KERNELS

} // namespace vask
