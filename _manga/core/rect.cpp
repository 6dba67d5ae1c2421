/*
 * Does the arithmetic of integer rectangles: union, intersection, grid alignment, aspect fitting
 * and rotated bounds. Inflate, Include and the HoldFarEdges functions add in 64 bits and clamp
 * through SaturateToInt32, while the edge tests and SetIntersect add in 32 bits and need far edges
 * that fit an int32. Integer results that come from floating point pass through TruncToInt.
 * ToCells builds on AlignOut and Divide, and AlignOut on FloorToMultiple and CeilToMultiple.
 */
#include "_manga/core/rect.h"

#include "_manga/core/maths.h"

#include <algorithm>
#include <cmath>
#include <climits>

namespace vask {

namespace {

// Sides from files may lie anywhere in the int32 range: grown values are held to it.
int32_t SaturateToInt32(int64_t v)
{
    return static_cast<int32_t>(std::min<int64_t>(INT32_MAX, std::max<int64_t>(INT32_MIN, v)));
}

// Spans [lo1, hi1] of this rectangle and [lo2, hi2] of the other, ends sorted.
bool SpansOverlap(int32_t a0, int32_t a1, int32_t b0, int32_t b1)
{
    const int32_t lo1 = std::min(a0, a1), hi1 = std::max(a0, a1);
    const int32_t lo2 = std::min(b0, b1), hi2 = std::max(b0, b1);
    if (lo1 == lo2 && hi1 == hi2)
        return true;
    // The order of the arguments matters: 0..20 against 0..10 is true because 10 lies strictly
    // inside, while 0..10 against 0..20 is false. Spans that only meet at an end, such as 0..10
    // and 10..15, do not overlap, so rectangles meeting at a corner do not touch.
    return (lo2 > lo1 && lo2 < hi1) || (hi2 > lo1 && hi2 < hi1);
}

// Truncation towards zero; a value without an int meaning (NaN, overflow) gives 0.
int32_t TruncToInt(long double v)
{
    // The bounds are exclusive and lie one beyond the range, so 2147483647.5 still truncates to
    // INT_MAX. NaN fails the comparisons, and the negation sends it to the 0 branch.
    if (!(v > static_cast<long double>(INT_MIN) - 1 && v < static_cast<long double>(INT_MAX) + 1))
        return 0;
    return static_cast<int32_t>(v);
}

} // namespace

bool TRect::Contains(int32_t px, int32_t py) const
{
    return px >= x && px < x + w && py >= y && py < y + h;
}

bool TRect::ContainsRect(const TRect& r) const
{
    return r.x >= x && r.y >= y && x + w >= r.x + r.w && y + h >= r.y + r.h;
}

bool TRect::Touches(const TRect& r) const
{
    if (y == r.y + r.h && SpansOverlap(x, x + w, r.x, r.x + r.w))
        return true;
    if (y + h == r.y && SpansOverlap(x, x + w, r.x, r.x + r.w))
        return true;
    if (x == r.x + r.w && SpansOverlap(y, y + h, r.y, r.y + r.h))
        return true;
    return x + w == r.x && SpansOverlap(y, y + h, r.y, r.y + r.h);
}

int32_t TRect::GetArea() const
{
    // Unsigned factors make an overflowing product wrap modulo 2^32, where a signed one would be
    // undefined: 65536 x 65536 gives 0.
    return static_cast<int32_t>(static_cast<uint32_t>(w) * static_cast<uint32_t>(h));
}

void TRect::Inflate(int32_t dx, int32_t dy)
{
    if (IsEmpty())
        return;
    x = SaturateToInt32(int64_t(x) - dx);
    y = SaturateToInt32(int64_t(y) - dy);
    w = SaturateToInt32(int64_t(w) + 2 * int64_t(dx));
    h = SaturateToInt32(int64_t(h) + 2 * int64_t(dy));
}

void TRect::Include(const TRect& r)
{
    if (r.IsEmpty())
        return;
    // Without this case the all-zero rectangle would pull the origin into the union.
    if (IsEmpty()) {
        *this = r;
        return;
    }
    // In 64 bits: rectangles far apart (positions from a file) may span
    // more than an int holds; the size then stops at the largest int.
    const int64_t left = std::min(x, r.x);
    const int64_t top = std::min(y, r.y);
    const int64_t right = std::max(int64_t{x} + w, int64_t{r.x} + r.w);
    const int64_t bottom = std::max(int64_t{y} + h, int64_t{r.y} + r.h);
    x = static_cast<int32_t>(left);
    y = static_cast<int32_t>(top);
    w = SaturateToInt32(right - left);
    h = SaturateToInt32(bottom - top);
}

void TRect::SetIntersect(const TRect& a, const TRect& b)
{
    const int32_t left = std::max(a.x, b.x);
    const int32_t top = std::max(a.y, b.y);
    const int32_t width = std::min(a.x + a.w, b.x + b.w) - left;
    const int32_t height = std::min(a.y + a.h, b.y + b.h) - top;
    if (width <= 0 || height <= 0)
        Clear();
    else
        Set(left, top, width, height);
}

void TRect::SetClippedToSize(const TRect& r, int32_t w_, int32_t h_)
{
    SetIntersect(r, TRect(w_, h_));
}

void TRect::AlignOut(int32_t gx, int32_t gy)
{
    if (IsEmpty())
        return;
    const int32_t alignedX = FloorToMultiple(x, gx);
    const int32_t alignedY = FloorToMultiple(y, gy);
    // The size first gains the distance the origin moves back, so the far edge stays covered: x 5,
    // w 4 on a grid of 4 gives alignedX 4 and w = CeilToMultiple(4 + 1, 4) = 8. This needs the old
    // x, which is why x is assigned afterwards.
    w = CeilToMultiple(w + (x - alignedX), gx);
    h = CeilToMultiple(h + (y - alignedY), gy);
    x = alignedX;
    y = alignedY;
}

void TRect::Scale(int32_t n)
{
    x *= n;
    y *= n;
    w *= n;
    h *= n;
}

void TRect::Divide(int32_t n)
{
    x /= n;
    y /= n;
    w /= n;
    h /= n;
}

void TRect::ToCells(int32_t n)
{
    // On a grid of a power of two (the tile grids) a covered rectangle's
    // cells are its first and last pixels shifted down, without divisions.
    if (w > 0 && h > 0 && n > 0 && (n & (n - 1)) == 0) {
        const int32_t shift = __builtin_ctz(static_cast<uint32_t>(n));
        const int32_t col = x >> shift;
        const int32_t row = y >> shift;
        // The last covered pixel is x + w - 1, and the shift rounds negative values down. With n
        // 256, x -1 and w 2, col is -1, the last pixel 0 lies in cell 0, and w becomes 2.
        w = static_cast<int32_t>(((static_cast<int64_t>(x) + w - 1) >> shift) - col + 1);
        h = static_cast<int32_t>(((static_cast<int64_t>(y) + h - 1) >> shift) - row + 1);
        x = col;
        y = row;
        return;
    }
    // AlignOut leaves multiples of n in the fields, so the truncating Divide is exact even for
    // negative positions.
    AlignOut(n, n);
    Divide(n);
}

TRect GetIntersectRect(const TRect& a, const TRect& b)
{
    TRect r;
    r.SetIntersect(a, b);
    return r;
}

namespace {

template <class T>
void NormalizeRectOf(T& x, T& y, T& w, T& h)
{
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
}

} // namespace

void NormalizeRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h)
{
    NormalizeRectOf(x, y, w, h);
}

void NormalizeRect(double& x, double& y, double& w, double& h)
{
    NormalizeRectOf(x, y, w, h);
}

void HoldFarEdgesBySize(TRect& r)
{
    r.w = static_cast<int32_t>(SaturateToInt32(int64_t{r.x} + r.w) - int64_t{r.x});
    r.h = static_cast<int32_t>(SaturateToInt32(int64_t{r.y} + r.h) - int64_t{r.y});
}

void HoldFarEdgesByPosition(TRect& r)
{
    // With x 2147483640 and w 100 the far edge is cut to 2147483647: x moves to 2147483547 here,
    // while HoldFarEdgesBySize keeps x and leaves w 7.
    r.x = static_cast<int32_t>(SaturateToInt32(int64_t{r.x} + r.w) - int64_t{r.w});
    r.y = static_cast<int32_t>(SaturateToInt32(int64_t{r.y} + r.h) - int64_t{r.h});
}

void FitAspectSize(int32_t boxW, int32_t boxH, int32_t w, int32_t h, TRect& out)
{
    const long double aspect = h == 0 ? 1.0L : static_cast<long double>(w) / h;
    const long double boxAspect = boxH == 0 ? 1.0L : static_cast<long double>(boxW) / boxH;
    // A box wider in shape than w : h is limited by its height: box 100 x 50 with 200 x 200 gives
    // 50 x 50. Otherwise its width decides: box 100 x 100 with 200 x 100 gives 100 x 50.
    if (boxAspect > aspect)
        out.Set(0, 0, TruncToInt(boxH * aspect), boxH);
    else
        out.Set(0, 0, boxW, TruncToInt(boxW / aspect));
}

TRect GetFitAspectRect(int32_t boxW, int32_t boxH, int32_t w, int32_t h)
{
    TRect r;
    FitAspectSize(boxW, boxH, w, h, r);
    return r;
}

TRect ScaleRect(const TRect& rect, double factor)
{
    return TRect(TruncToInt(rect.x * factor), TruncToInt(rect.y * factor), TruncToInt(rect.w * factor),
                 TruncToInt(rect.h * factor));
}

void GetRotatedBoundsSize(const TRect& r, double angle, double& outW, double& outH)
{
    GetRotatedBoundsSize(r, GetTurn(angle), outW, outH);
}

void GetRotatedBoundsSize(const TRect& r, const TTurn& turn, double& outW, double& outH)
{
    const double c = turn.m_cos;
    const double s = turn.m_sin;
    const double hw = r.w / 2.0;
    const double hh = r.h / 2.0;
    // Opposite corners turn to exactly negated points: two corners decide.
    const double maxX = std::max(std::max(0.0, std::fabs(hw * c + hh * s)), std::fabs(hw * c - hh * s));
    const double maxY = std::max(std::max(0.0, std::fabs(hw * s - hh * c)), std::fabs(hw * s + hh * c));
    outW = 2 * maxX;
    outH = 2 * maxY;
}

int32_t FloorToMultiple(int32_t a, int32_t b)
{
    // Division truncates towards zero, which already rounds positive values down; a negative value
    // off the grid needs one more step: -5 with b 4 gives -4 - 4 = -8.
    if (a > 0 || a % b == 0)
        return b * (a / b);
    return b * (a / b) - b;
}

int32_t CeilToMultiple(int32_t a, int32_t b)
{
    if (a % b == 0)
        return a;
    return b * (a / b + 1);
}

} // namespace vask
