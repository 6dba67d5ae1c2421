// Uniform Catmull-Rom splines: smooth curves through every point of a list,
// each segment a cubic Hermite curve whose tangents are half the difference of
// the neighbouring points.
#pragma once

#include <vector>

#include "_manga/core/geometry_d.h"

namespace vask {

// The spline between b (t = 0) and c (t = 1), with neighbours a and d, as
// the cubic b + s t + k2 t^2 + k3 t^3: made once, it serves every t of a
// segment with the same values as CatmullRom1D.
struct TCatmullRom1D {
    TCatmullRom1D() = default;
    TCatmullRom1D(double a, double b, double c, double d);
    double At(double t) const
    {
        const double t2 = t * t;
        const double t3 = t2 * t;
        return m_b + m_s * t + m_k2 * t2 + m_k3 * t3;
    }

    double m_b = 0.0;
    double m_s = 0.0;
    double m_k2 = 0.0;
    double m_k3 = 0.0;
};

// The spline value between b (t = 0) and c (t = 1), with neighbours a and d.
double CatmullRom1D(double a, double b, double c, double d, double t);
// The point of the segment q1 (t = 0) .. q2 (t = 1).
TPointD CatmullRomPoint(const TPointD& q0, const TPointD& q1, const TPointD& q2, const TPointD& q3, double t);

// The point at the index, clamped to the ends; (0, 0) for an empty list.
TPointD GetClampedPoint(const std::vector<TPointD>& points, int index);
// As GetClampedPoint, but with at least 3 points an index beyond either end
// gives a virtual point that continues the curve: a quarter of the last step,
// turned again by the last turn.
TPointD GetExtrapolatedPoint(const std::vector<TPointD>& points, int index);

// The point at t of segment i (from point i to point i + 1); always true.
bool CatmullRomAtClamped(const std::vector<TPointD>& points, int i, double t, double& x, double& y);
bool CatmullRomAtExtrapolated(const std::vector<TPointD>& points, int i, double t, double& x, double& y);

// Number of samples for a segment of length d.
int GetSplineSteps(double d);

// Samples the spline through the input into the output: about one sample per
// step units of length (step 0: GetSplineSteps spacing), then the last point.
void SmoothPolylineStep(const std::vector<TPointD>& input, std::vector<TPointD>& output, double step);
void SmoothPolyline(const std::vector<TPointD>& input, std::vector<TPointD>& output);

} // namespace vask
