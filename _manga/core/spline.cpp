#include "_manga/core/spline.h"

#include <cmath>

namespace vask {

namespace {

// Sample counts of one segment stop here: a hostile point list (say with
// coordinates near 1e12) must not ask for billions of samples.
constexpr double kMaxSegmentSamples = 65536.0;

// count truncated, within 0 .. kMaxSegmentSamples (0 for NaN).
int ClampSampleCount(double count)
{
    // Written as a negated comparison so that NaN, which fails every comparison, ends up here too.
    if (!(count >= 0.0))
        return 0;
    // The cap comes before the cast, because converting a double beyond the range of int is
    // undefined.
    return static_cast<int>(count > kMaxSegmentSamples ? kMaxSegmentSamples : count);
}

// The virtual point after c, continuing the step b -> c at a quarter of its
// length and turning again by the turn from a -> b to b -> c.
TPointD ExtrapolateBeyond(const TPointD& a, const TPointD& b, const TPointD& c)
{
    const double a1 = GetDirectionAngle(b, a);
    const double a2 = GetDirectionAngle(c, b);
    // Steps heading 0 and then 30 degrees continue at 60. The difference needs no wrapping to one
    // turn, since only its cosine and sine are used.
    const double angle = a2 + (a2 - a1);
    const double len = std::hypot(c.x - b.x, c.y - b.y) / 4.0;
    return TPointD(c.x + len * std::cos(angle), c.y + len * std::sin(angle));
}

double Distance(const TPointD& p, const TPointD& q)
{
    return std::hypot(q.x - p.x, q.y - p.y);
}

} // namespace

// Solves for the cubic that has value b and slope s at t = 0, and value c and slope e at t = 1.
// For 0, 1, 4, 9 this gives s = 2, e = 4, k2 = 1, k3 = 0, so At(0.5) is 2.25.
TCatmullRom1D::TCatmullRom1D(double a, double b, double c, double d)
{
    const double s = (c - a) / 2.0;
    const double e = (d - b) / 2.0;
    m_b = b;
    m_s = s;
    m_k2 = -3.0 * b + 3.0 * c - 2.0 * s - e;
    m_k3 = 2.0 * b - 2.0 * c + s + e;
}

double CatmullRom1D(double a, double b, double c, double d, double t)
{
    return TCatmullRom1D(a, b, c, d).At(t);
}

TPointD CatmullRomPoint(const TPointD& q0, const TPointD& q1, const TPointD& q2, const TPointD& q3, double t)
{
    return TPointD(CatmullRom1D(q0.x, q1.x, q2.x, q3.x, t), CatmullRom1D(q0.y, q1.y, q2.y, q3.y, t));
}

TPointD GetClampedPoint(const std::vector<TPointD>& points, int index)
{
    if (points.empty())
        return TPointD();
    if (index < 0)
        return points.front();
    if (static_cast<size_t>(index) >= points.size())
        return points.back();
    return points[index];
}

TPointD GetExtrapolatedPoint(const std::vector<TPointD>& points, int index)
{
    const size_t n = points.size();
    if (n < 3 || (index >= 0 && static_cast<size_t>(index) < n))
        return GetClampedPoint(points, index);
    // The list is passed backwards here, so the curve is continued away from its first point. The
    // distance beyond the end does not matter: -1 and -2 give the same point.
    if (index < 0)
        return ExtrapolateBeyond(points[2], points[1], points[0]);
    return ExtrapolateBeyond(points[n - 3], points[n - 2], points[n - 1]);
}

bool CatmullRomAtClamped(const std::vector<TPointD>& points, int i, double t, double& x, double& y)
{
    const TPointD p = CatmullRomPoint(GetClampedPoint(points, i - 1), GetClampedPoint(points, i),
                                      GetClampedPoint(points, i + 1), GetClampedPoint(points, i + 2), t);
    x = p.x;
    y = p.y;
    return true;
}

bool CatmullRomAtExtrapolated(const std::vector<TPointD>& points, int i, double t, double& x, double& y)
{
    const TPointD p = CatmullRomPoint(GetExtrapolatedPoint(points, i - 1), GetExtrapolatedPoint(points, i),
                                      GetExtrapolatedPoint(points, i + 1), GetExtrapolatedPoint(points, i + 2), t);
    x = p.x;
    y = p.y;
    return true;
}

int GetSplineSteps(double d)
{
    if (d < 2.0)
        return 1;
    if (d <= 15.0)
        return 5;
    if (d <= 30.0)
        return static_cast<int>(d * 0.5);
    // NaN fails all the tests above and gives 0 samples here.
    return ClampSampleCount(d / 5.0);
}

void SmoothPolylineStep(const std::vector<TPointD>& input, std::vector<TPointD>& output, double step)
{
    // Clearing first means output must not be the same vector as input. Fewer than two points
    // leave it empty.
    output.clear();
    if (input.size() < 2)
        return;
    const int segments = static_cast<int>(input.size()) - 1;
    for (int s = 0; s < segments; ++s) {
        const TPointD q0 = GetExtrapolatedPoint(input, s - 1);
        const TPointD q1 = GetExtrapolatedPoint(input, s);
        const TPointD q2 = GetExtrapolatedPoint(input, s + 1);
        const TPointD q3 = GetExtrapolatedPoint(input, s + 2);
        static const double kLengthSamples[6] = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
        // The length is estimated as the sum of five chords between evenly spaced values of t.
        double d = 0.0;
        TPointD prev = CatmullRomPoint(q0, q1, q2, q3, kLengthSamples[0]);
        for (int k = 1; k < 6; ++k) {
            const TPointD p = CatmullRomPoint(q0, q1, q2, q3, kLengthSamples[k]);
            d += Distance(prev, p);
            prev = p;
        }
        // Coinciding points add nothing; so do non-finite ones.
        if (!(d > 0.0) || !std::isfinite(d))
            continue;
        // The added 1 keeps at least the segment's start point: d = 10 with step 4 gives 3
        // samples, at t = 0, 1/3 and 2/3.
        const int count = step == 0.0 ? GetSplineSteps(d) : ClampSampleCount(d / step) + 1;
        // t = 1 is left out because the next segment starts at that point; the last point is
        // appended after the loop.
        for (int i = 0; i < count; ++i)
            output.push_back(CatmullRomPoint(q0, q1, q2, q3, static_cast<double>(i) / count));
    }
    output.push_back(input.back());
}

void SmoothPolyline(const std::vector<TPointD>& input, std::vector<TPointD>& output)
{
    SmoothPolylineStep(input, output, 0.0);
}

} // namespace vask
