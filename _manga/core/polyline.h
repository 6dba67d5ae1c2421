// Point lists, polylines and polygons of doubles: orientation and convexity
// tests, nearest-point searches, thinning, moving polygon edges, mapping the
// unit square onto a quadrilateral and clipping segments to rectangles.
// A polygon is closed implicitly from its last point back to the first.
#pragma once

#include <vector>

#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"

namespace vask {

using TPolylineD = std::vector<TPointD>;

// Replaces (u, v) of the unit square by its bilinear image in a quadrilateral
// of exactly 4 points; with any other number of points nothing changes.
void MapUnitToQuad(TPointD& point, const TPolylineD& quad);

// -1 clockwise on the screen, 1 counter-clockwise, 0 degenerate or fewer than 3 points.
int GetPolygonOrientation(const TPolylineD& polygon);
// 1 convex, -1 not convex, 0 collinear or fewer than 3 points.
int IsConvexPolygon(const TPolylineD& polygon);
// 1 inside or on the outline, -1 outside, 0 for fewer than 3 points.
int PointInConvexPolygon(const TPolylineD& polygon, double x, double y);

// Bounds of every point; the empty TRectD for an empty list.
TRectD GetPolylineBounds(const TPolylineD& points);
// Index of the first point exactly equal to p, -1 when none.
int FindPoint(const TPolylineD& points, const TPointD& p);
// Index of the nearest point (first on ties); index 0 and distance 0 when empty.
int GetNearestPointIndex(const TPolylineD& points, double x, double y, double& distance);
double GetDistanceToNearestPoint(const TPolylineD& points, double x, double y, int& index);
// Distance to the nearest segment whose perpendicular foot lies on it, with
// that segment's index and the foot; 0 with index -1 when no segment qualifies.
double GetNearestPointOnPolyline(const TPolylineD& points, bool closed, double x, double y,
                                 int& segment, double& fx, double& fy);

// Sum of the distances between consecutive points; 0 for fewer than two.
double GetPolylineLength(const TPolylineD& points);

// Drops interior points closer than minDistance to the last point kept.
void ThinPolyline(TPolylineD& points, double minDistance);
// Appends a copy of the first point to a non-empty list.
void ClosePolyline(TPolylineD& points);
// Moves every edge away from the polygon's mean point (mostly horizontal edges
// by dy vertically, the others by dx horizontally); out[i] is the new position
// of point i + 1. False when two neighbouring moved edges are parallel.
bool OffsetPolygonEdges(const TPolylineD& polygon, TPolylineD& out, int dx, int dy);

// The point of the line p-q at the given x (or y).
void PointOnLineAtX(const TPointD& p, const TPointD& q, double x, TPointD& out);
void PointOnLineAtY(const TPointD& p, const TPointD& q, double y, TPointD& out);

// Clips a segment to the rectangle along its major axis only (the minor
// coordinate is left to the rasteriser). swapped tells that the ends were
// exchanged to run left to right (or top to bottom); false when the segment
// lies wholly on the far side of one edge.
bool ClipLineToRect(double& x0, double& y0, double& x1, double& y1, const TRect& rect,
                    bool& swapped, bool& xMajor);
bool ClipLineToRect(double& x0, double& y0, double& x1, double& y1, const TRect& rect);
// Moves the ends of a segment onto the rectangle's edges; false when nothing
// of it is left inside.
bool ClipLineToRectEdges(double& x0, double& y0, double& x1, double& y1, const TRect& rect);
// The segment touches the rectangle: false at once when both ends lie
// beyond one side, else whether anything of it is left inside.
bool SegmentTouchesRect(double x0, double y0, double x1, double y1, const TRect& rect);

} // namespace vask
