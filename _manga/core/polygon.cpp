/*
 * Computes the point lists of outlines: rectangles, ellipses, stars, tapered lines and offset
 * contours. Angles are in radians, and a positive one turns +x towards +y. Ellipses, circles and
 * rounded corners get a point count derived from their size, while thick lines and offset outlines
 * move a vertex to the crossing of its two shifted edges. The shape builders replace what their
 * output held, except AppendRegularPolygon, which adds to it.
 */
#include "_manga/core/polygon.h"

#include <algorithm>
#include <cmath>

#include "_manga/core/maths.h"
#include "_manga/core/polyline.h"

namespace vask {

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// Truncates v into lo..hi (lo for NaN).
int ClampCount(double v, int lo, int hi)
{
    // The negated test also catches NaN, for which every comparison is false. Checking hi before
    // the cast keeps huge values out of a conversion that int could not hold.
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : static_cast<int>(v);
}

// A zero-length vector gives a default TPointD instead of a division by zero, so coinciding end
// points need no check in the callers.
TPointD UnitDirection(double dx, double dy)
{
    const double len = std::hypot(dx, dy);
    if (len == 0.0)
        return TPointD();
    return TPointD(dx / len, dy / len);
}

// The direction turned by a quarter: (1, 0) gives (0, 1). The quad builders rely on this side
// being the positive one.
TPointD UnitNormal(double dx, double dy)
{
    const TPointD u = UnitDirection(dx, dy);
    return TPointD(-u.y, u.x);
}

// v need not have length 1: with a unit vector s is a distance, with a full difference vector it
// is a fraction of the way.
TPointD Along(const TPointD& p, const TPointD& v, double s)
{
    return TPointD(p.x + s * v.x, p.y + s * v.y);
}

// p moved by s: the crossing of the edges pred -> p and p -> succ, each moved
// sideways by s; for parallel edges p moved along the first edge's normal.
TPointD OffsetVertex(const TPointD& pred, const TPointD& p, const TPointD& succ, double s)
{
    TLineD before(pred, p);
    TLineD after(p, succ);
    before.OffsetSideways(s);
    after.OffsetSideways(s);
    TPointD crossing;
    if (before.Intersect(after, crossing))
        return crossing;
    return Along(p, UnitNormal(p.x - pred.x, p.y - pred.y), s);
}

// One side of an open thick line: the offset point of every polyline point.
TPointD OffsetOpenPoint(const std::vector<TPointD>& line, size_t i, double s)
{
    // Needs at least two points, which SetThickLine checks. An end point has only one segment, so
    // it moves at right angles to that segment and the line ends flat.
    const size_t m = line.size();
    if (i == 0)
        return Along(line[0], UnitNormal(line[1].x - line[0].x, line[1].y - line[0].y), s);
    if (i == m - 1)
        return Along(line[i], UnitNormal(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y), s);
    return OffsetVertex(line[i - 1], line[i], line[i + 1], s);
}

} // namespace

// With a = pi / 2 about the origin, (1, 0) goes to (0, 1). The order of the points is kept.
void RotatePoints(std::vector<TPointD>& points, double cx, double cy, double a)
{
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    for (TPointD& p : points) {
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        p = TPointD(cx + cs * dx - sn * dy, cy + sn * dx + cs * dy);
    }
}

void CPolygon::SetRect(double cx, double cy, double w, double h, double a)
{
    const double hw = w / 2.0;
    const double hh = h / 2.0;
    m_points.assign({TPointD(cx - hw, cy - hh), TPointD(cx + hw, cy - hh), TPointD(cx + hw, cy + hh),
                     TPointD(cx - hw, cy + hh)});
    RotatePoints(m_points, cx, cy, a);
}

void SetRectWithMidpoints(std::vector<TPointD>& points, double cx, double cy, double w, double h, double a)
{
    const double hw = w / 2.0;
    const double hh = h / 2.0;
    // Corners land at even indices and edge midpoints at odd ones, so index i and i + 4 are
    // opposite each other.
    points.assign({TPointD(cx - hw, cy - hh), TPointD(cx, cy - hh), TPointD(cx + hw, cy - hh),
                   TPointD(cx + hw, cy), TPointD(cx + hw, cy + hh), TPointD(cx, cy + hh),
                   TPointD(cx - hw, cy + hh), TPointD(cx - hw, cy)});
    RotatePoints(points, cx, cy, a);
}

void CPolygon::SetEllipse(double cx, double cy, double w, double h, double a)
{
    const double rx = w / 2.0;
    const double ry = h / 2.0;
    // About one point per 8 units along a circle of the larger radius: w = 200 and h = 100 give
    // 78.5, cut to 78. A radius of 10 would give 7 and is raised to 32.
    const int n = ClampCount(std::max(rx, ry) * kTwoPi * 0.125, 32, 512);
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    m_points.clear();
    for (int i = 0; i < n; ++i) {
        const double t = kTwoPi * i / n;
        const double ex = std::cos(t) * rx;
        const double ey = std::sin(t) * ry;
        m_points.emplace_back(cx + ex * cs - ey * sn, cy + ex * sn + ey * cs);
    }
}

void SetCircle(std::vector<TPointD>& points, double cx, double cy, double r)
{
    const int n = ClampCount(r * kTwoPi / 8.0, 32, 512);
    points.clear();
    for (int i = 0; i < n; ++i) {
        const double t = kTwoPi * i / n;
        points.emplace_back(cx + r * std::cos(t), cy + r * std::sin(t));
    }
}

// Traces |x / (w/2)|^e + |y / (h/2)|^e = 1 before the turn by a. With e = 2 the power s is 1 and
// the shape is an ellipse; e = 1 gives a diamond, and larger values approach the rectangle. e must
// be above 0, as it is a divisor.
void CPolygon::SetSuperellipse(double cx, double cy, double w, double h, double e, double a)
{
    const int n = 512;
    const double s = 2.0 / e;
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    // pow gives NaN for a negative base with a fractional exponent, so the power is taken of the
    // magnitude and the sign put back: with s = 0.5, -0.25 becomes -0.5.
    const auto signedPower = [s](double v) {
        if (v == 0.0)
            return 0.0;
        const double p = std::pow(std::fabs(v), s);
        return v > 0.0 ? p : -p;
    };
    m_points.clear();
    for (int i = 0; i < n; ++i) {
        const double t = kTwoPi * i / n;
        const double x = signedPower(std::cos(t)) * w / 2.0;
        const double y = signedPower(std::sin(t)) * h / 2.0;
        m_points.emplace_back(cx + x * cs - y * sn, cy + x * sn + y * cs);
    }
}

void AppendRegularPolygon(std::vector<TPointD>& points, double cx, double cy, int n, double r, double a)
{
    // Fewer than three corners add nothing and leave the existing points as they are.
    if (n < 3)
        return;
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    for (int i = 0; i < n; ++i) {
        // The quarter turn back puts the first corner at (cx, cy - r) when a is 0; n = 4 then goes
        // on to (cx + r, cy).
        const double t = kTwoPi * i / n - kPi / 2.0;
        const double x = r * std::cos(t);
        const double y = r * std::sin(t);
        points.emplace_back(cx + x * cs - y * sn, cy + x * sn + y * cs);
    }
}

void SetStar(std::vector<TPointD>& points, double cx, double cy, double r, double innerRatio, int n)
{
    points.clear();
    if (n <= 0)
        return;
    // Outer tips (even i) and inner notches (odd i) alternate at steps of pi / n: n = 5 gives ten
    // points 36 degrees apart, the first tip at (cx, cy - r).
    for (int i = 0; i < 2 * n; ++i) {
        const double t = i * kPi / n - kPi / 2.0;
        const double radius = i % 2 == 0 ? r : r * innerRatio;
        points.emplace_back(cx + radius * std::cos(t), cy + radius * std::sin(t));
    }
}

void CPolygon::SetRoundRect(double cx, double cy, double w, double h, double a, double ratio)
{
    RoundRectOutline(m_points, cx, cy, w, h, ratio);
    RotatePoints(m_points, cx, cy, a);
}

void RoundRectOutline(std::vector<TPointD>& points, double cx, double cy, double w, double h, double ratio)
{
    // ratio scales the largest radius that fits: 1 turns the shorter sides into half circles, 0
    // gives square corners whose arc points all coincide. For w = 100, h = 60 and ratio 0.5, r is
    // 15 and k is raised from 2 to 16, so the outline has 4 * 15 + 8 = 68 points.
    const double r = std::min(w / 2.0, h / 2.0) * ratio;
    const int k = ClampCount(r * kTwoPi / 4.0 / 8.0, 16, 256);
    const double left = cx - w / 2.0;
    const double right = cx + w / 2.0;
    const double top = cy - h / 2.0;
    const double bottom = cy + h / 2.0;
    // One corner arc without its end points, for t = (pi / 2) j / k.
    const auto arc = [&points, k, r](double ox, double oy, double cosX, double sinX, double cosY, double sinY) {
        for (int j = 1; j < k; ++j) {
            const double t = kPi / 2.0 * j / k;
            const double c = std::cos(t);
            const double s = std::sin(t);
            points.emplace_back(ox + r * (cosX * c + sinX * s), oy + r * (cosY * c + sinY * s));
        }
    };
    points.clear();
    points.emplace_back(left + r, top);
    points.emplace_back(right - r, top);
    arc(right - r, top + r, 0.0, 1.0, -1.0, 0.0);
    points.emplace_back(right, top + r);
    points.emplace_back(right, bottom - r);
    arc(right - r, bottom - r, 1.0, 0.0, 0.0, 1.0);
    points.emplace_back(right - r, bottom);
    points.emplace_back(left + r, bottom);
    arc(left + r, bottom - r, 0.0, -1.0, 1.0, 0.0);
    points.emplace_back(left, bottom - r);
    points.emplace_back(left, top + r);
    arc(left + r, top + r, -1.0, 0.0, 0.0, -1.0);
}

void CPolygon::SetLineQuad(double x0, double y0, double r0, double x1, double y1, double r1)
{
    const TPointD p0(x0, y0);
    const TPointD p1(x1, y1);
    const TPointD n = UnitNormal(x1 - x0, y1 - y0);
    // r0 and r1 are half widths. From (0, 0) with r0 = 1 to (10, 0) with r1 = 2 the corners are
    // (0, 1), (0, -1), (10, -2), (10, 2); swapping the last two would make the sides cross.
    m_points.assign({Along(p0, n, r0), Along(p0, n, -r0), Along(p1, n, -r1), Along(p1, n, r1)});
}

void SetCappedLineQuad(std::vector<TPointD>& points, double x0, double y0, double r0, double x1, double y1,
                       double r1)
{
    const TPointD u = UnitDirection(x1 - x0, y1 - y0);
    const TPointD n(-u.y, u.x);
    // Each end is pushed outwards by its own radius, so the quad covers square caps: the line (0,
    // 0) to (10, 0) with radii 1 and 2 spans x from -1 to 12.
    const TPointD p0 = Along(TPointD(x0, y0), u, -r0);
    const TPointD p1 = Along(TPointD(x1, y1), u, r1);
    points.assign({Along(p0, n, r0), Along(p0, n, -r0), Along(p1, n, -r1), Along(p1, n, r1)});
}

void CPolygon::SetWedge(double x0, double y0, double x1, double y1, double r)
{
    const TPointD p0(x0, y0);
    const TPointD n = UnitNormal(x1 - x0, y1 - y0);
    m_points.assign({Along(p0, n, r), Along(p0, n, -r), TPointD(x1, y1)});
}

void SetDiamond(std::vector<TPointD>& points, double x0, double y0, double x1, double y1, double r, double f)
{
    // f places the widest point along the axis: from (0, 0) to (10, 0) with f = 0.3 and r = 2 the
    // side corners are (3, 2) and (3, -2).
    const TPointD q(x0 + f * (x1 - x0), y0 + f * (y1 - y0));
    const TPointD n = UnitNormal(x1 - x0, y1 - y0);
    points.assign({TPointD(x0, y0), Along(q, n, r), TPointD(x1, y1), Along(q, n, -r)});
}

void SetSpindle(std::vector<TPointD>& points, double x0, double y0, double x1, double y1, double r, double f,
                double g)
{
    double v = f - g / 2.0;
    double w = f + g / 2.0;
    // A band sticking out at one end is shifted, not cut, so it keeps its length g: f = 0.1 and g
    // = 0.4 give -0.1..0.3, moved to 0..0.4. w must be adjusted before v is overwritten. With g at
    // most 1 the result lies within 0..1.
    if (v < 0.0) {
        w -= v;
        v = 0.0;
    }
    if (w > 1.0) {
        v -= w - 1.0;
        w = 1.0;
    }
    const TPointD p0(x0, y0);
    const TPointD d(x1 - x0, y1 - y0);
    const TPointD n = UnitNormal(d.x, d.y);
    const TPointD pv = Along(p0, d, v);
    const TPointD pw = Along(p0, d, w);
    points.assign({p0, Along(pv, n, r), Along(pw, n, r), TPointD(x1, y1), Along(pw, n, -r), Along(pv, n, -r)});
}

void CPolygon::SetThickLine(const std::vector<TPointD>& polyline, double width)
{
    // polyline must not be m_points itself, as it is read after this clear. Fewer than two points
    // leave the polygon empty.
    m_points.clear();
    const size_t m = polyline.size();
    if (m < 2)
        return;
    m_points.resize(2 * m);
    for (size_t i = 0; i < m; ++i) {
        m_points[i] = OffsetOpenPoint(polyline, i, width / 2.0);
        // The second side is filled from the back, so that the outline goes out along one side and
        // returns along the other: for m = 3 the sides take indices 0, 1, 2 and 5, 4, 3.
        m_points[2 * m - 1 - i] = OffsetOpenPoint(polyline, i, -width / 2.0);
    }
}

void GetClosedThickLineOutline(std::vector<TPointD>& points, const std::vector<TPointD>& closed, double width)
{
    points.clear();
    const size_t m = closed.size();
    // The input repeats its first point at the end, so a triangle already has four points.
    if (m < 4)
        return;
    points.resize(2 * m);
    for (size_t i = 0; i < m; ++i) {
        // The neighbours step over the repeated point: for a square with m = 5, points 0 and 4
        // both use 3 and 1, so the two ends of each side meet at the seam. Using point 4 before
        // point 0 would give an edge of no length.
        const TPointD& pred = closed[i == 0 ? m - 2 : i - 1];
        const TPointD& succ = closed[i == m - 1 ? 1 : i + 1];
        points[i] = OffsetVertex(pred, closed[i], succ, width / 2.0);
        points[2 * m - 1 - i] = OffsetVertex(pred, closed[i], succ, -width / 2.0);
    }
}

void GetOffsetOutlines(std::vector<TPointD>& outline0, std::vector<TPointD>& outline1,
                       const std::vector<TPointD>& polygon, double distance, bool oneSided)
{
    outline0.clear();
    outline1.clear();
    const size_t m = polygon.size();
    // Which side an offset goes to depends on the direction of the points, so the sign follows the
    // orientation. Only the one-sided case uses it; otherwise the point order decides which
    // outline is the outer one.
    const double inward = GetPolygonOrientation(polygon) == 1 ? -distance : distance;
    for (size_t i = 0; i < m; ++i) {
        // Here the first point is not repeated, so neighbours wrap round. Adding m first keeps i -
        // 1 from wrapping below zero in size_t at i = 0.
        const TPointD& pred = polygon[(i + m - 1) % m];
        const TPointD& succ = polygon[(i + 1) % m];
        if (oneSided) {
            outline0.push_back(OffsetVertex(pred, polygon[i], succ, inward));
            outline1.push_back(polygon[i]);
        } else {
            outline0.push_back(OffsetVertex(pred, polygon[i], succ, distance / 2.0));
            outline1.push_back(OffsetVertex(pred, polygon[i], succ, -distance / 2.0));
        }
    }
}

} // namespace vask
