/*
 * Measures, tests and reshapes lists of double points, and clips segments to rectangles. The
 * polygon tests take indices modulo the point count, so the last point joins the first without
 * being repeated. Orientation and convexity rest on the sign of the turn at each corner, while the
 * inside test compares the sides of the edges on which a point lies. The clipping functions share
 * a quick rejection of segments beyond one edge, then either cut along the major axis or move the
 * ends onto the edges. Nothing is kept between calls.
 */
#include "_manga/core/polyline.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace vask {

namespace {

double Distance(const TPointD& p, double x, double y)
{
    return std::hypot(p.x - x, p.y - y);
}

// Sign of the turn at point i: (Pi - Pi-1) x (Pi+1 - Pi), indices modulo n.
int TurnSign(const TPolylineD& polygon, size_t i)
{
    const size_t n = polygon.size();
    // Adding n before taking 1 keeps the unsigned index from wrapping below zero at i = 0.
    const TPointD& prev = polygon[(i + n - 1) % n];
    const TPointD& cur = polygon[i];
    const TPointD& next = polygon[(i + 1) % n];
    const double cross = (cur.x - prev.x) * (next.y - cur.y) - (cur.y - prev.y) * (next.x - cur.x);
    return (cross > 0.0) - (cross < 0.0);
}

} // namespace

// Interpolates by u along the side from point 0 to 1 and the side from 3 to 2, then by v between
// the two results. The corners must follow the outline: (0, 0) lands on point 0, (1, 0) on 1, (1,
// 1) on 2 and (0, 1) on 3.
void MapUnitToQuad(TPointD& point, const TPolylineD& quad)
{
    if (quad.size() != 4)
        return;
    const double u = point.x;
    const double v = point.y;
    const TPointD top(quad[0].x + u * (quad[1].x - quad[0].x), quad[0].y + u * (quad[1].y - quad[0].y));
    const TPointD bottom(quad[3].x + u * (quad[2].x - quad[3].x), quad[3].y + u * (quad[2].y - quad[3].y));
    point = TPointD(top.x + v * (bottom.x - top.x), top.y + v * (bottom.y - top.y));
}

// Each corner has one vote whatever its angle, and a straight one has none. With y growing
// downwards, the square (0,0), (1,0), (1,1), (0,1) turns positively four times, so the sum 4 gives
// -1, clockwise.
int GetPolygonOrientation(const TPolylineD& polygon)
{
    if (polygon.size() < 3)
        return 0;
    int sum = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
        sum += TurnSign(polygon, i);
    if (sum > 0)
        return -1;
    return sum < 0 ? 1 : 0;
}

int IsConvexPolygon(const TPolylineD& polygon)
{
    if (polygon.size() < 3)
        return 0;
    // Straight corners set neither flag, so extra points along a side do not matter.
    bool negative = false;
    bool positive = false;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const int sign = TurnSign(polygon, i);
        negative = negative || sign < 0;
        positive = positive || sign > 0;
        if (negative && positive)
            return -1;
    }
    return positive || negative ? 1 : 0;
}

// A point on an edge's line gives that edge a zero side value; such an edge
// takes no part in the comparison, so the sides of the edges around it are
// still compared with each other (a point on the extension of an edge, outside
// the polygon, is found outside).
int PointInConvexPolygon(const TPolylineD& polygon, double x, double y)
{
    const size_t n = polygon.size();
    if (n < 3)
        return 0;
    // Zero lets the first edge pass the product test. Only agreement between edges counts, not the
    // sign itself, so both windings work.
    double lastSide = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const TPointD& a = polygon[i];
        const TPointD& b = polygon[(i + 1) % n];
        const double side = (b.x - a.x) * (y - b.y) - (b.y - a.y) * (x - b.x);
        if (side * lastSide < 0.0)
            return -1;
        if (side != 0.0)
            lastSide = side;
    }
    return 1;
}

TRectD GetPolylineBounds(const TPolylineD& points)
{
    TRectD bounds;
    for (const TPointD& p : points)
        bounds.IncludePoint(p.x, p.y);
    return bounds;
}

int FindPoint(const TPolylineD& points, const TPointD& p)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i] == p)
            return static_cast<int>(i);
    }
    return -1;
}

int GetNearestPointIndex(const TPolylineD& points, double x, double y, double& distance)
{
    int best = 0;
    distance = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double d = Distance(points[i], x, y);
        // The first point must be taken unconditionally: distance starts at 0, and no real
        // distance is below that.
        if (i == 0 || d < distance) {
            best = static_cast<int>(i);
            distance = d;
        }
    }
    return best;
}

double GetDistanceToNearestPoint(const TPolylineD& points, double x, double y, int& index)
{
    double distance = 0.0;
    index = GetNearestPointIndex(points, x, y, distance);
    return distance;
}

double GetNearestPointOnPolyline(const TPolylineD& points, bool closed, double x, double y,
                                 int& segment, double& fx, double& fy)
{
    segment = -1;
    const size_t n = points.size();
    if (n < (closed ? 1u : 2u))
        return 0.0;
    const size_t count = closed ? n : n - 1;
    const TPointD q(x, y);
    double best = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const TLineD line(points[i], points[(i + 1) % n]);
        // Beside an outer corner the foot can miss both adjoining segments, so the search may end
        // with segment -1, a distance of 0 and fx, fy untouched. Callers must test the index
        // before using the distance.
        if (!line.IsFootInside(q))
            continue;
        TPointD foot;
        const double d = line.GetFoot(q, foot);
        if (segment < 0 || d < best) {
            segment = static_cast<int>(i);
            best = d;
            fx = foot.x;
            fy = foot.y;
        }
    }
    return best;
}

double GetPolylineLength(const TPolylineD& points)
{
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    return length;
}

void ThinPolyline(TPolylineD& points, double minDistance)
{
    if (points.size() < 3)
        return;
    TPolylineD kept;
    kept.push_back(points.front());
    // Distances run from the last point kept, not the previous point. With x = 0, 3, 5, 9, 10 and
    // minDistance 4, 3 is dropped and 0, 5, 9, 10 remain: the last point stays even when it is too
    // close.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        if (Distance(kept.back(), points[i].x, points[i].y) >= minDistance)
            kept.push_back(points[i]);
    }
    kept.push_back(points.back());
    points.swap(kept);
}

void ClosePolyline(TPolylineD& points)
{
    // A list that is already closed is not recognised; a second call appends another copy.
    if (!points.empty())
        points.push_back(TPointD(points.front()));
}

bool OffsetPolygonEdges(const TPolylineD& polygon, TPolylineD& out, int dx, int dy)
{
    const size_t n = polygon.size();
    if (n == 0) {
        out.clear();
        return true;
    }
    TPointD mean;
    for (const TPointD& p : polygon) {
        mean.x += p.x;
        mean.y += p.y;
    }
    mean.x /= static_cast<double>(n);
    mean.y /= static_cast<double>(n);

    std::vector<TLineD> edges(n);
    for (size_t i = 0; i < n; ++i) {
        const TPointD& a = polygon[i];
        const TPointD& b = polygon[(i + 1) % n];
        double mx = 0.0;
        double my = 0.0;
        // The edge's midpoint is compared with the mean point to find the outward side; a 45
        // degree edge counts as horizontal. For the square (0,0), (10,0), (10,10), (0,10) with dx
        // = dy = 2, the top edge moves to y = -2 and the right one to x = 12, so out[0] is (12,
        // -2), the new place of point 1.
        if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y))
            my = mean.y > (a.y + b.y) / 2.0 ? -dy : dy;
        else
            mx = mean.x > (a.x + b.x) / 2.0 ? -dx : dx;
        edges[i].Set(a.x + mx, a.y + my, b.x + mx, b.y + my);
    }
    // The moved edges are all stored before out is touched, so out may be the same list as
    // polygon.
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // On failure out already has n entries, of which only those before i are valid.
        if (!edges[i].Intersect(edges[(i + 1) % n], out[i]))
            return false;
    }
    return true;
}

// Needs p and q at different x, since the slope divides by their difference.
void PointOnLineAtX(const TPointD& p, const TPointD& q, double x, TPointD& out)
{
    out = TPointD(x, p.y + (q.y - p.y) / (q.x - p.x) * (x - p.x));
}

// Needs p and q at different y. A vertical line works: its slope is infinite, the quotient becomes
// 0 and x stays p.x. For p = (0, 0), q = (10, 5) and y = 2, the slope 0.5 gives x = 4.
void PointOnLineAtY(const TPointD& p, const TPointD& q, double y, TPointD& out)
{
    out = TPointD(p.x + (y - p.y) / ((q.y - p.y) / (q.x - p.x)), y);
}

namespace {

struct TRectEdges {
    double left, top, right, bottom;
};

// Right and bottom are one past the last column and row. The sums are formed in double, so large
// coordinates do not overflow.
TRectEdges GetEdges(const TRect& rect)
{
    return {static_cast<double>(rect.x), static_cast<double>(rect.y),
            static_cast<double>(rect.x) + rect.w, static_cast<double>(rect.y) + rect.h};
}

// A cheap first test that does not catch every miss: for a rectangle 0..10, the segment (-4, 3) to
// (3, -4) passes the corner outside, yet no single edge has both ends beyond it.
bool BothOutsideOneEdge(double x0, double y0, double x1, double y1, const TRectEdges& e)
{
    return (x0 < e.left && x1 < e.left) || (y0 < e.top && y1 < e.top) ||
           (x0 > e.right && x1 > e.right) || (y0 > e.bottom && y1 > e.bottom);
}

// Clips the major coordinate a of a segment (b the minor one) to lo..hi,
// ordering the ends by a first.
void ClipAlongAxis(double& a0, double& b0, double& a1, double& b1, double lo, double hi, bool& swapped)
{
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
        swapped = true;
    }
    // Taken before either end moves, so both cuts follow the original line; equal ends would
    // divide by zero and use slope 0. With a from 0 to 10, b from 0 to 5 and lo = 4, the start
    // becomes a = 4, b = 2. The caller has already rejected ranges wholly outside lo..hi, so a0
    // stays at or below a1.
    const double slope = a1 == a0 ? 0.0 : (b1 - b0) / (a1 - a0);
    if (a0 < lo) {
        b0 += slope * (lo - a0);
        a0 = lo;
    }
    if (a1 > hi) {
        b1 -= slope * (a1 - hi);
        a1 = hi;
    }
}

} // namespace

bool ClipLineToRect(double& x0, double& y0, double& x1, double& y1, const TRect& rect,
                    bool& swapped, bool& xMajor)
{
    // Set before the rejection so that both flags are defined on every return; ClipAlongAxis only
    // ever sets swapped to true.
    swapped = false;
    xMajor = true;
    const TRectEdges e = GetEdges(rect);
    if (BothOutsideOneEdge(x0, y0, x1, y1, e))
        return false;
    if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
        ClipAlongAxis(x0, y0, x1, y1, e.left, e.right, swapped);
    } else {
        xMajor = false;
        // y takes the role of the major coordinate here, so each pair is passed the other way
        // round. Exact diagonals also come this way.
        ClipAlongAxis(y0, x0, y1, x1, e.top, e.bottom, swapped);
    }
    return true;
}

bool ClipLineToRect(double& x0, double& y0, double& x1, double& y1, const TRect& rect)
{
    bool swapped = false;
    bool xMajor = true;
    return ClipLineToRect(x0, y0, x1, y1, rect, swapped, xMajor);
}

bool ClipLineToRectEdges(double& x0, double& y0, double& x1, double& y1, const TRect& rect)
{
    const TRectEdges e = GetEdges(rect);
    if (BothOutsideOneEdge(x0, y0, x1, y1, e))
        return false;
    const auto inside = [&e](double px, double py) {
        return e.left <= px && px < e.right && e.top <= py && py < e.bottom;
    };
    // Must come before the same-edge test at the end: in a rectangle 0..10, the segment (0, 2) to
    // (0, 8) runs along the left edge and is accepted here, but that test would reject it.
    if (inside(x0, y0) && inside(x1, y1))
        return true;

    const TLineD edges[4] = {
        TLineD(TPointD(e.left, e.top), TPointD(e.right, e.top)),
        TLineD(TPointD(e.left, e.bottom), TPointD(e.right, e.bottom)),
        TLineD(TPointD(e.left, e.top), TPointD(e.left, e.bottom)),
        TLineD(TPointD(e.right, e.top), TPointD(e.right, e.bottom)),
    };
    // Each pass rebuilds the line from the ends as already moved. For (-4, 3) to (3, -4) and a
    // rectangle 0..10, the top edge moves the second end to (-1, 0), then the left edge moves both
    // ends to (0, -1), leaving nothing inside. The caller's coordinates may thus have changed even
    // when the result is false.
    for (int k = 0; k < 4; ++k) {
        TPointD c;
        // A segment parallel to this edge has no crossing with it, and one wholly beyond it was
        // rejected above.
        if (!TLineD(TPointD(x0, y0), TPointD(x1, y1)).Intersect(edges[k], c))
            continue;
        // Whether an end lies beyond this edge, seen from the rectangle.
        const auto beyond = [k, &c](double px, double py) {
            switch (k) {
            case 0: return py < c.y;
            case 1: return py > c.y;
            case 2: return px < c.x;
            default: return px > c.x;
            }
        };
        if (beyond(x0, y0)) {
            x0 = c.x;
            y0 = c.y;
        }
        if (beyond(x1, y1)) {
            x1 = c.x;
            y1 = c.y;
        }
    }
    const double tx0 = std::trunc(x0), ty0 = std::trunc(y0);
    const double tx1 = std::trunc(x1), ty1 = std::trunc(y1);
    const bool sameEdge = (tx0 == e.left && tx1 == e.left) || (tx0 == e.right && tx1 == e.right) ||
                          (ty0 == e.top && ty1 == e.top) || (ty0 == e.bottom && ty1 == e.bottom);
    return !sameEdge;
}

// Takes the coordinates by value, so the clipping moves copies and the caller's segment stays as
// it was.
bool SegmentTouchesRect(double x0, double y0, double x1, double y1, const TRect& rect)
{
    if (BothOutsideOneEdge(x0, y0, x1, y1, GetEdges(rect)))
        return false;
    return ClipLineToRectEdges(x0, y0, x1, y1, rect);
}

} // namespace vask
