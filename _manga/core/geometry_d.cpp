#include "_manga/core/geometry_d.h"

#include <cfloat>
#include <cmath>

#include "_manga/core/maths.h"

namespace vask {

void TPointD::Rotate(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double turnedX = x * c - y * s;
    y = x * s + y * c;
    x = turnedX;
}

void TRectD::IncludePoint(double px, double py)
{
    if (IsEmpty()) {
        Set(px, py, 0.0, 0.0);
        return;
    }
    if (px < x) {
        w += x - px;
        x = px;
    }
    if (py < y) {
        h += y - py;
        y = py;
    }
    if (px > x + w)
        w = px - x;
    if (py > y + h)
        h = py - y;
}

namespace {

enum TLineKind { kLineHorizontal, kLineVertical, kLineSloped };

// A single point counts as horizontal.
TLineKind GetLineKind(const TLineD& l)
{
    if (l.y0 == l.y1)
        return kLineHorizontal;
    if (l.x0 == l.x1)
        return kLineVertical;
    return kLineSloped;
}

double GetSlope(const TLineD& l)
{
    return (l.y1 - l.y0) / (l.x1 - l.x0);
}

// Intersection when this line is sloped.
bool IntersectSloped(const TLineD& a, const TLineD& b, TPointD& point)
{
    const double sa = GetSlope(a);
    switch (GetLineKind(b)) {
    case kLineHorizontal:
        point = TPointD(a.x0 + (b.y0 - a.y0) / sa, b.y0);
        return true;
    case kLineVertical:
        point = TPointD(b.x0, a.y0 + sa * (b.x0 - a.x0));
        return true;
    case kLineSloped:
        break;
    }
    const double sb = GetSlope(b);
    if (sa == sb)
        return false;
    const double ia = a.y0 - a.x0 * sa;
    const double x = (b.y0 - b.x0 * sb - ia) / (sa - sb);
    point = TPointD(x, ia + sa * x);
    return true;
}

bool IntersectVertical(const TLineD& a, const TLineD& b, TPointD& point)
{
    switch (GetLineKind(b)) {
    case kLineHorizontal:
        point = TPointD(a.x0, b.y0);
        return true;
    case kLineVertical:
        return false;
    case kLineSloped:
        break;
    }
    point = TPointD(a.x0, b.y0 + GetSlope(b) * (a.x0 - b.x0));
    return true;
}

// Here, and only here, a b whose ends coincide counts as vertical.
bool IntersectHorizontal(const TLineD& a, const TLineD& b, TPointD& point)
{
    if (b.x0 == b.x1) {
        point = TPointD(b.x0, a.y0);
        return true;
    }
    if (b.y0 == b.y1)
        return false;
    point = TPointD(b.x0 + (a.y0 - b.y0) / GetSlope(b), a.y0);
    return true;
}

// v / |v|, a zero vector left as it is.
TPointD Normalized(double dx, double dy)
{
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0)
        return TPointD(dx, dy);
    return TPointD(dx / len, dy / len);
}

double Dot(const TPointD& a, const TPointD& b)
{
    return a.x * b.x + a.y * b.y;
}

} // namespace

bool TLineD::Intersect(const TLineD& other, TPointD& point) const
{
    switch (GetLineKind(*this)) {
    case kLineHorizontal:
        return IntersectHorizontal(*this, other, point);
    case kLineVertical:
        return IntersectVertical(*this, other, point);
    case kLineSloped:
        break;
    }
    return IntersectSloped(*this, other, point);
}

bool TLineD::IsFootInside(const TPointD& point) const
{
    const TPointD u1 = Normalized(point.x - x0, point.y - y0);
    const TPointD d = Normalized(x1 - x0, y1 - y0);
    const TPointD u2 = Normalized(point.x - x1, point.y - y1);
    const TPointD e = Normalized(x0 - x1, y0 - y1);
    return Dot(d, u1) >= 0.0 && Dot(e, u2) >= 0.0;
}

bool TLineD::IntersectInside(const TLineD& a, const TLineD& b, TPointD& point) const
{
    if (!Intersect(a, point))
        return false;
    return b.IsFootInside(point);
}

double TLineD::GetFoot(const TPointD& point, TPointD& foot) const
{
    if (x0 == x1 && y0 == y1) {
        foot = TPointD(x0, y0);
        return DBL_MAX;
    }
    if (y0 == y1) {
        foot = TPointD(point.x, y0);
        return std::fabs(y0 - point.y);
    }
    if (x0 == x1) {
        foot = TPointD(x0, point.y);
        return std::fabs(x0 - point.x);
    }
    const double a = GetSlope(*this);
    const double n = -1.0 / a;
    const double fx = (point.y - n * point.x - (y0 - x0 * a)) / (a - n);
    foot = TPointD(fx, y0 - x0 * a + a * fx);
    return std::hypot(point.x - foot.x, point.y - foot.y);
}

void TLineD::Mirror(const TPointD& point, TPointD& image) const
{
    TPointD foot;
    GetFoot(point, foot);
    image = TPointD(foot.x + (foot.x - point.x), foot.y + (foot.y - point.y));
}

void TLineD::OffsetSideways(double d)
{
    const TPointD dir = Normalized(x1 - x0, y1 - y0);
    const double mx = -dir.y * d;
    const double my = dir.x * d;
    Set(x0 + mx, y0 + my, x1 + mx, y1 + my);
}

double GetDirectionAngle(const TPointD& p, const TPointD& from)
{
    if (p == from)
        return 0.0;
    return std::atan2(p.y - from.y, p.x - from.x);
}

double GetTurnAngle(const TPointD& a, const TPointD& b, const TPointD& c)
{
    const double first = Atan2(a.y - b.y, a.x - b.x);
    const double second = Atan2(b.y - c.y, b.x - c.x);
    const double d = std::fabs(first - second);
    return d >= kPi ? 2.0 * kPi - d : d;
}

} // namespace vask
