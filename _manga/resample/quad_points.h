// Control points of a quad-mapped transform and the edge list built from them.
//
// A TQuadPoints holds up to four points, each pairing a destination position
// (x, y) with the source position (u, v) that lands there, in the pixel-edge
// convention: pixel (i, j) covers [i, i + 1) x [j, j + 1). Quadrilaterals go
// around top-left, top-right, bottom-right, bottom-left. A TQuadEdges joins
// consecutive points of such a list and intersects the edges with rows.
// Both are plain stack records; neither allocates.
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>

namespace vask {

// One control point: destination x, y, then source u, v.
struct TQuadPoint {
    double m_x;
    double m_y;
    double m_u;
    double m_v;
};

struct TQuadPoints {
    static constexpr int32_t kMaxPoints = 4;

    int32_t m_count = 0;
    // Only the first m_count entries are meaningful.
    TQuadPoint m_points[kMaxPoints] = {};

    void Clear() { m_count = 0; }
    // Appends a point; false, changing nothing, when four are held already.
    bool Add(double x, double y, double u, double v);
    int32_t GetCount() const { return m_count; }
    // The accessors below do not check index; it must be below 4.
    void GetPoint(double& x, double& y, int32_t index) const;
    void CopyPoint(TQuadPoint& out, int32_t index) const;
    TQuadPoint* PointAt(int32_t index) { return &m_points[index]; }
    const TQuadPoint* PointAt(int32_t index) const { return &m_points[index]; }

    // Mirror the mapped image: swap the source positions of points 0/1 and
    // 2/3 (horizontally) or of points 0/3 and 1/2 (vertically).
    void SwapSourceH();
    void SwapSourceV();
    // x = (x + dx) * s and y = (y + dy) * s for every point; returns the count.
    int32_t OffsetScale(double s, double dx, double dy);
    // True when every point lies left of rect.x or right of rect.x + width
    // (each point on its own, so points on both sides count); true when empty.
    bool IsOutsideX(const TRect& rect) const;
};

struct TQuadEdges {
    static constexpr int32_t kMaxEdges = 4;

    int32_t m_count = 0;
    // (first, second) pointers into a live TQuadPoints; not owned.
    const TQuadPoint* m_edges[kMaxEdges][2] = {};

    void Clear() { m_count = 0; }
    // Appends an edge; false when four are held already.
    bool Add(const TQuadPoint* first, const TQuadPoint* second);
    int32_t GetCount() const { return m_count; }
    void GetEdge(const TQuadPoint*& first, const TQuadPoint*& second, int32_t index) const;
    // Crossing of edge index with the row at height y. Edges cover the
    // half-open interval [top y, bottom y); horizontal edges never cross.
    // Writes x and the source u, v interpolated from the top point (exactly
    // the top point's values at y == top y) and returns true.
    bool IntersectRow(int32_t index, double y, double& x, double& u, double& v) const;
};

} // namespace vask
