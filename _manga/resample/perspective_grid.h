// Perspective subdivision of a convex quadrilateral into cells: the source
// rectangle is halved evenly, level by level, while the destination
// quadrilateral is halved by perspective construction (diagonals and vanishing
// points), so every cell corner lands on the projective image of its source
// position. Draw each cell with TransformPolygon; when Divide fails, fall back
// to the bilinear cells of TQuadGrid for the same quadrilateral.
#pragma once

#include <cstdint>
#include <vector>

#include "_manga/core/geometry_d.h"
#include "_manga/resample/quad_points.h"

namespace vask {

struct TPerspectiveGrid {
    // Halving levels L: 2^L cells per side; L <= 0 gives the quadrilateral itself.
    int32_t m_levels = 0;

    // The most levels Divide accepts (64 x 64 cells); more are refused.
    static constexpr int32_t kMaxLevels = 6;

    // Appends the cells of the quadrilateral (four points going around it:
    // top-left, top-right, bottom-right, bottom-left, either winding), row by
    // row, each in the quadrilateral's corner order. False, appending nothing,
    // when the quad lacks four points, its destination corners are collinear
    // or not convex, m_levels exceeds kMaxLevels, or a split fails.
    bool Divide(const TQuadPoints& quad, std::vector<TQuadPoints>& cells) const;

    // Perspective split of the quadrilateral with corners in row order (tl, tr,
    // bl, br): its centre and the points where the two middle lines through
    // the centre meet the top, bottom, left and right edges. False when two
    // lines do not intersect; the outputs found before that are written.
    bool SplitQuad(const TPointD& tl, const TPointD& tr, const TPointD& bl, const TPointD& br,
                   TPointD& centre, TPointD& top, TPointD& bottom, TPointD& left, TPointD& right) const;

    // Makes each segment whose direction lies within 0.05 degree of vertical
    // exactly vertical by moving its start x onto its end x.
    void SnapVertical(TLineD& a, TLineD& b) const;
};

} // namespace vask
