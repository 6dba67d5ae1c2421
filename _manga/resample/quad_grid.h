// Bilinear cells of a quadrilateral: the quad is cut into n x n cells whose
// corners, destination and source alike, are the bilinear images of an even
// grid of the unit square. Drawn cell by cell with TransformPolygon, they
// follow the bilinear mapping of the whole quad the closer the larger n is.
#pragma once

#include <vector>

#include "_manga/resample/quad_points.h"
#include "_manga/resample/transform_polygon.h"

namespace vask {

// TDst and TSrc name the image pair that Apply draws; MapPoint and Divide do
// not depend on them.
template <class TDst, class TSrc>
struct TQuadGrid {
    // Cells n along each side.
    int m_count = 0;

    // Grid point (a, b), a and b in 0..n (a along the top edge, b along the
    // left edge) of a quad of four points going top-left, top-right,
    // bottom-right, bottom-left.
    void MapPoint(const TQuadPoints& quad, int a, int b, double& x, double& y, double& u, double& v) const;

    // Appends the n x n cells of the quad, row by row from the top edge (cell
    // (a, b) after the cells already there at b * n + a), each in the quad's
    // corner order; nothing for n < 1 or a quad of fewer than four points.
    void Divide(const TQuadPoints& quad, std::vector<TQuadPoints>& cells) const;

    // Draws the source into the destination cell by cell, without a mask.
    void Apply(const TTransformParam& params, TDst& dst, const TSrc& src, const TQuadPoints& quad) const;
};

} // namespace vask
