// Plane geometry on doubles: points, rectangles and line segments in image
// coordinates (x to the right, y downwards). Rotating a direction by 90
// degrees means (dx, dy) -> (-dy, dx), which turns it clockwise on the screen.
#pragma once

namespace vask {

struct TPointD {
    double x = 0.0;
    double y = 0.0;

    TPointD() = default;
    TPointD(double x_, double y_) : x(x_), y(y_) {}

    bool operator==(const TPointD& p) const { return x == p.x && y == p.y; }
    bool operator!=(const TPointD& p) const { return !(*this == p); }
    // Turns the point about the origin: x' = x cos a - y sin a, y' = x sin a + y cos a.
    void Rotate(double angle);
};

// Rectangle of doubles; empty when its width or height is negative, while a
// rectangle holding a single point (w = h = 0) is not empty.
struct TRectD {
    double x = 0.0;
    double y = 0.0;
    double w = -1.0;
    double h = -1.0;

    TRectD() = default;

    void Set(double x_, double y_, double w_, double h_)
    {
        x = x_;
        y = y_;
        w = w_;
        h = h_;
    }
    bool IsEmpty() const { return w < 0 || h < 0; }
    // Grows the rectangle to hold the point; an empty one becomes that point.
    void IncludePoint(double px, double py);

    double GetX() const { return x; }
    double GetY() const { return y; }
    double GetRight() const { return x + w; }
    double GetBottom() const { return y + h; }
};

// Segment from (x0, y0) to (x1, y1), also used as the infinite line through them.
struct TLineD {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    TLineD() = default;
    TLineD(const TPointD& p, const TPointD& q) : x0(p.x), y0(p.y), x1(q.x), y1(q.y) {}
    TLineD(const TLineD&) = default;
    TLineD& operator=(const TLineD&) = default;

    void Set(double x0_, double y0_, double x1_, double y1_)
    {
        x0 = x0_;
        y0 = y0_;
        x1 = x1_;
        y1 = y1_;
    }
    void SetPoints(const TPointD& p, const TPointD& q) { Set(p.x, p.y, q.x, q.y); }

    // Crossing of the two infinite lines; false (point untouched) when parallel.
    bool Intersect(const TLineD& other, TPointD& point) const;
    // True when the perpendicular foot of the point lies on the segment, ends included.
    bool IsFootInside(const TPointD& point) const;
    // Intersect with a; when that succeeds, whether the crossing's foot lies on b.
    bool IntersectInside(const TLineD& a, const TLineD& b, TPointD& point) const;
    // Distance from the point to the infinite line, and the perpendicular foot.
    // A line whose ends coincide gives its start and the largest double.
    double GetFoot(const TPointD& point, TPointD& foot) const;
    // Reflection of the point across the line.
    void Mirror(const TPointD& point, TPointD& image) const;
    // Moves the segment by d along its direction rotated by 90 degrees.
    void OffsetSideways(double d);
};

// atan2 of p - from; 0 when the points coincide.
double GetDirectionAngle(const TPointD& p, const TPointD& from);
// How far the path a -> b -> c turns at b, in 0..pi.
double GetTurnAngle(const TPointD& a, const TPointD& b, const TPointD& c);

} // namespace vask
