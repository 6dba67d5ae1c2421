// The mappings the free transform's resampling reads from the transform
// state: the corner quad, the mesh grid, and the wrap of a repeating source.
#pragma once

#include "_manga/resample/mesh_grid.h"
#include "_manga/resample/quad_points.h"

#include <cstdint>

namespace vask {

class CTransformSession;

// Appends the four corners (top-left, top-right, bottom-right, bottom-left)
// with the source points (0, 0), (w, 0), (w, h), (0, h), then swaps the
// source points for a horizontal flip, then for a vertical one. The quad is
// expected empty.
void SetQuadFromTransform(TQuadPoints& quad, const CTransformSession& transform, int32_t width, int32_t height);

// Row i, column j of the grid: the mesh point (j, i) with its source
// position (j x w / (columns - 1), i x h / (rows - 1)). The grid gets the
// mesh's rows (extra rows freed); a mesh of fewer than 2 x 2 points or
// holding fewer points than it names leaves it empty.
void BuildMeshGrid(TMeshRows& grid, const CTransformSession& transform, int32_t width, int32_t height);

// x into 0 .. width - 1 and y into 0 .. height - 1, repeating (also below 0).
void WrapCoords(int32_t& x, int32_t& y, const int32_t& width, const int32_t& height);

} // namespace vask
