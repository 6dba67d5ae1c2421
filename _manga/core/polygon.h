// Outlines of the shapes that tools and operations fill: rectangles,
// ellipses, superellipses, rounded rectangles, stroke segments, wedges,
// thick lines and bands along an outline. Every builder replaces its output
// except AppendRegularPolygon. Angles are in radians; the unit normal of a
// direction d is (-dy, dx) / |d|, zero for a zero-length direction.
#pragma once

#include <vector>

#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"

namespace vask {

class CPolygon {
public:
    CPolygon() = default;

    // A w x h rectangle centred on (cx, cy), rotated by a.
    void SetRect(double cx, double cy, double w, double h, double a);
    // 32..512 points, about one per 8 units of the enclosing circle.
    void SetEllipse(double cx, double cy, double w, double h, double a);
    // 512 points; exponent 2 gives the ellipse, larger ones approach the rectangle.
    void SetSuperellipse(double cx, double cy, double w, double h, double e, double a);
    // Corner radius min(w, h) / 2 * ratio, rotated by a.
    void SetRoundRect(double cx, double cy, double w, double h, double a, double ratio);
    // A stroke segment whose half-width changes from r0 at P0 to r1 at P1.
    void SetLineQuad(double x0, double y0, double r0, double x1, double y1, double r1);
    // Triangle with its base (half-width r) at P0 and its tip at P1.
    void SetWedge(double x0, double y0, double x1, double y1, double r);
    // Outline of the polyline drawn with the given width: along one side and
    // back along the other; empty for fewer than 2 points.
    void SetThickLine(const std::vector<TPointD>& polyline, double width);

    std::vector<TPointD> m_points;
    TRect m_bounds;
};

// Rotates every point about (cx, cy) by a.
void RotatePoints(std::vector<TPointD>& points, double cx, double cy, double a);
// Corners and edge midpoints of a rotated rectangle, clockwise from the top-left corner.
void SetRectWithMidpoints(std::vector<TPointD>& points, double cx, double cy, double w, double h, double a);
void SetCircle(std::vector<TPointD>& points, double cx, double cy, double r);
// Appends n vertices (n >= 3), the first straight up before rotating by a.
void AppendRegularPolygon(std::vector<TPointD>& points, double cx, double cy, int n, double r, double a);
// 2n points alternating between radius r and r * innerRatio, the first straight up.
void SetStar(std::vector<TPointD>& points, double cx, double cy, double r, double innerRatio, int n);
// Rounded rectangle, clockwise on the screen from the top edge, unrotated.
void RoundRectOutline(std::vector<TPointD>& points, double cx, double cy, double w, double h, double ratio);
// CPolygon::SetLineQuad with both ends pushed out by their half-widths.
void SetCappedLineQuad(std::vector<TPointD>& points, double x0, double y0, double r0, double x1, double y1,
                       double r1);
// P0, a side point at fraction f, P1, the other side point.
void SetDiamond(std::vector<TPointD>& points, double x0, double y0, double x1, double y1, double r, double f);
// A hexagon whose full width 2r runs over a window of length g centred at
// fraction f of P0 -> P1 (moved to fit within 0..1).
void SetSpindle(std::vector<TPointD>& points, double x0, double y0, double x1, double y1, double r, double f,
                double g);
// Thick outline of a closed polyline whose last point repeats the first
// (4 points at least, else empty).
void GetClosedThickLineOutline(std::vector<TPointD>& points, const std::vector<TPointD>& closed, double width);
// The two borders of a band along the polygon: at +distance/2 and
// -distance/2, or (one-sided) at distance towards the inside and the polygon itself.
void GetOffsetOutlines(std::vector<TPointD>& outline0, std::vector<TPointD>& outline1,
                       const std::vector<TPointD>& polygon, double distance, bool oneSided);

} // namespace vask
