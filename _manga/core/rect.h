// Integer rectangle of the engine: image sizes, dirty areas, tile ranges,
// selection and layer bounds, blit and view areas all travel as TRect.
//
// The rectangle covers columns x .. x + w - 1 and rows y .. y + h - 1 (right
// and bottom edges exclusive). The empty rectangle is the all-zero one, and
// every operation whose result covers nothing yields exactly that, so that
// IsEmpty recognises it. A rectangle such as (5, 5, 0, 0) covers no pixel but
// is not empty and takes part in unions like any other.
#pragma once

#include <cstdint>

namespace vask {

struct TRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    TRect() = default;
    TRect(int32_t x_, int32_t y_, int32_t w_, int32_t h_) : x(x_), y(y_), w(w_), h(h_) {}
    TRect(int32_t w_, int32_t h_) : w(w_), h(h_) {}
    // A copy of r moved by (dx, dy).
    TRect(const TRect& r, int32_t dx, int32_t dy) : x(r.x + dx), y(r.y + dy), w(r.w), h(r.h) {}
    TRect(const TRect&) = default;
    TRect& operator=(const TRect&) = default;

    void Set(int32_t x_, int32_t y_, int32_t w_, int32_t h_)
    {
        x = x_;
        y = y_;
        w = w_;
        h = h_;
    }
    void SetSize(int32_t w_, int32_t h_) { Set(0, 0, w_, h_); }
    void Clear() { Set(0, 0, 0, 0); }

    bool IsEmpty() const { return x == 0 && y == 0 && w == 0 && h == 0; }
    bool operator==(const TRect& r) const { return x == r.x && y == r.y && w == r.w && h == r.h; }
    // True when this is exactly the whole of a w x h image.
    bool EqualsSize(int32_t w_, int32_t h_) const { return x == 0 && y == 0 && w == w_ && h == h_; }
    bool Contains(int32_t px, int32_t py) const;
    // Edges may coincide; no emptiness test.
    bool ContainsRect(const TRect& r) const;
    // True when the two rectangles share a piece of an edge line whose span
    // along r is exactly this rectangle's span or starts or ends strictly inside it.
    bool Touches(const TRect& r) const;

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    int32_t GetRight() const { return x + w; }
    int32_t GetBottom() const { return y + h; }
    double GetCenterX() const { return x + w * 0.5; }
    double GetCenterY() const { return y + h * 0.5; }
    // w * h as a 32-bit product.
    int32_t GetArea() const;

    void Offset(int32_t dx, int32_t dy)
    {
        x += dx;
        y += dy;
    }
    // Grows by (dx, dy) on every side; the empty rectangle stays empty.
    void Inflate(int32_t dx, int32_t dy);
    // Union; an all-zero r changes nothing, an all-zero this becomes r.
    void Include(const TRect& r);
    void IncludePoint(int32_t px, int32_t py) { Include(TRect(px, py, 1, 1)); }
    void SetIntersect(const TRect& a, const TRect& b);
    void SetClippedToSize(const TRect& r, int32_t w_, int32_t h_);
    // Smallest rectangle on a gx by gy grid that contains this one (gx, gy > 0).
    void AlignOut(int32_t gx, int32_t gy);
    void AlignOutSquare(int32_t g) { AlignOut(g, g); }
    void Scale(int32_t n);
    // Divides every field by n, truncating towards zero.
    void Divide(int32_t n);
    // The rectangle of n-pixel grid cells that covers this rectangle.
    void ToCells(int32_t n);
};

TRect GetIntersectRect(const TRect& a, const TRect& b);

// Brings a negative width or height into normal form by moving the origin.
void NormalizeRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h);
void NormalizeRect(double& x, double& y, double& w, double& h);

// Rectangles from files: a far edge (x + w, y + h) beyond the int32 range is
// brought back to the range's bound, by shortening the size ...
void HoldFarEdgesBySize(TRect& r);
// ... or, when the size is fixed (a bitmap's), by moving the rectangle.
void HoldFarEdgesByPosition(TRect& r);

// Largest size of aspect ratio w : h inside a boxW x boxH box, at (0, 0).
void FitAspectSize(int32_t boxW, int32_t boxH, int32_t w, int32_t h, TRect& out);
TRect GetFitAspectRect(int32_t boxW, int32_t boxH, int32_t w, int32_t h);

// x, y, w and h each multiplied by factor and truncated toward zero.
TRect ScaleRect(const TRect& rect, double factor);

struct TTurn;

// Size of the axis-aligned bounding box of an r.w x r.h rectangle rotated by
// angle radians about its centre; the turn form takes the angle's cosine and
// sine (GetTurn in maths.h).
void GetRotatedBoundsSize(const TRect& r, double angle, double& outW, double& outH);
void GetRotatedBoundsSize(const TRect& r, const TTurn& turn, double& outW, double& outH);

// Largest multiple of b (b > 0) not above a.
int32_t FloorToMultiple(int32_t a, int32_t b);
// Smallest multiple of b (b > 0) not below a, for a >= 0.
int32_t CeilToMultiple(int32_t a, int32_t b);

} // namespace vask
