/*
 * Maps numbers through two kinds of curve. CValueMap interpolates directly between its pairs,
 * using the same lookup with the two lists swapped for the inverse. CToneCurve keeps clamped
 * control points; each change ends in Update, which refreshes the identity flag and the samples
 * that the table building and the nearest-curve search read. A table is made by scaling the
 * samples to the table size and rasterizing them segment by segment.
 */
#include "_manga/core/tone_curve.h"

#include <cmath>

#include "_manga/core/polyline.h"
#include "_manga/core/spline.h"

namespace vask {

namespace {

// Sample spacing of the tone curve in the unit square.
constexpr double kToneCurveStep = 1.0 / 256.0;

// v within 0..1; NaN becomes 0.
double ClampUnit(double v)
{
    // Negated because comparisons with NaN are false, so NaN takes this branch too.
    if (!(v >= 0.0))
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}

TPointD ClampUnitPoint(double x, double y)
{
    return TPointD(ClampUnit(x), ClampUnit(y));
}

// Linear lookup of u among the abscissas a, giving the ordinate b; held
// beyond both ends. The abscissas are searched downwards from the
// second-to-last for the first one not above u.
double LookUpLinear(const std::vector<double>& a, const std::vector<double>& b, double u)
{
    const size_t n = a.size();
    if (u >= a[n - 1])
        return b[n - 1];
    if (u < a[0])
        return b[0];
    // The tests above leave a[0] <= u < a[n - 1], so with ascending abscissas the first hit has
    // a[i] <= u < a[i + 1] and the divisor is not 0. Of equal abscissas the last one is used.
    for (size_t i = n - 1; i-- > 0;) {
        if (a[i] <= u)
            return b[i] + (u - a[i]) / (a[i + 1] - a[i]) * (b[i + 1] - b[i]);
    }
    return b[0]; // u is NaN
}

} // namespace

void CValueMap::Add(double key, double value)
{
    m_keys.push_back(key);
    m_values.push_back(value);
}

void CValueMap::Clear()
{
    m_keys.clear();
    m_values.clear();
}

double CValueMap::Map(double x, int scale) const
{
    if (m_keys.empty())
        return x;
    // With pairs (0, 0) and (1, 10), x = 50 at scale 100 looks up 0.5 and gives 5; Unmap turns 5
    // back into 50.
    return LookUpLinear(m_keys, m_values, x / scale);
}

double CValueMap::Unmap(double y, int scale) const
{
    if (m_keys.empty())
        return y;
    return scale * LookUpLinear(m_values, m_keys, y);
}

void RasterizeSegmentToTable(const TPointD& p, const TPointD& q, double* table, int size, bool useMax)
{
    const double last = size - 1;
    // Vertical, backward and NaN segments stop here, which also keeps the slope's divisor above 0.
    if (!(p.x < q.x) || p.x < 0.0 || q.x > last)
        return;
    const double slope = (q.y - p.y) / (q.x - p.x);
    const int first = static_cast<int>(std::ceil(p.x));
    const int end = static_cast<int>(std::floor(q.x));
    // The line is first moved to a whole index: from (1.5, 3) to (4, 8) the slope is 2, y starts
    // at 4 for entry 2, and entries 2, 3 and 4 get 4, 6 and 8.
    double y = p.y + (first - p.x) * slope;
    for (int i = first; i <= end; ++i) {
        if (!useMax || y > table[i])
            table[i] = y;
        y += slope;
    }
}

void RasterizePolylineToTable(const std::vector<TPointD>& polyline, double* table, int size, bool useMax)
{
    for (size_t i = 1; i < polyline.size(); ++i)
        RasterizeSegmentToTable(polyline[i - 1], polyline[i], table, size, useMax);
}

CToneCurve::CToneCurve()
{
    Reset();
}

void CToneCurve::Reset()
{
    m_points.assign({TPointD(0.0, 0.0), TPointD(1.0, 1.0)});
    Update();
}

void CToneCurve::SetPoints(const std::vector<TPointD>& points)
{
    if (points.size() < 2) {
        Reset();
        return;
    }
    m_points.clear();
    for (const TPointD& p : points)
        m_points.push_back(ClampUnitPoint(p.x, p.y));
    Update();
}

bool CToneCurve::SetPoint(double x, double y, int index)
{
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return false;
    m_points[index] = ClampUnitPoint(x, y);
    Update();
    return true;
}

bool CToneCurve::InsertPoint(double x, double y, int index)
{
    // Unlike in SetPoint, an index equal to the count is allowed and appends.
    if (index < 0 || index > static_cast<int>(m_points.size()))
        return false;
    m_points.insert(m_points.begin() + index, ClampUnitPoint(x, y));
    Update();
    return true;
}

bool CToneCurve::RemovePoint(int index)
{
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return false;
    m_points.erase(m_points.begin() + index);
    Update();
    return true;
}

void CToneCurve::Invert()
{
    // Values in 0..1 stay in 0..1, so no clamping is needed.
    for (TPointD& p : m_points)
        p.y = 1.0 - p.y;
    Update();
}

bool CToneCurve::IsInnerIndex(int index) const
{
    return index > 0 && index < static_cast<int>(m_points.size()) - 1;
}

double CToneCurve::FindNearestPoint(double x, double y, int& index) const
{
    return GetDistanceToNearestPoint(m_points, x, y, index);
}

double CToneCurve::FindNearestOnCurve(double x, double y, int& segment) const
{
    double fx = 0.0;
    double fy = 0.0;
    return GetNearestPointOnPolyline(m_samples, false, x, y, segment, fx, fy);
}

void CToneCurve::Update()
{
    // An exact comparison: only the two untouched corner points count as identity. Their straight
    // line needs just two samples.
    m_identity = m_points.size() == 2 && m_points[0] == TPointD(0.0, 0.0) && m_points[1] == TPointD(1.0, 1.0);
    m_samples.clear();
    if (m_identity)
        m_samples.assign({TPointD(0.0, 0.0), TPointD(1.0, 1.0)});
    else
        SmoothPolylineStep(m_points, m_samples, kToneCurveStep);
}

void CToneCurve::BuildTable256(std::vector<double>& table) const
{
    BuildTable(table, 256);
}

void CToneCurve::BuildTable65536(std::vector<double>& table) const
{
    BuildTable(table, 65536);
}

// The control points stay in the unit square (every change clamps them), so
// every index below lies in 0 .. size - 1.
void CToneCurve::BuildTable(std::vector<double>& table, int size) const
{
    const double maxValue = size - 1;
    table.assign(size, 0.0);
    // The identity is filled directly, so each entry is exactly its own index.
    if (m_identity) {
        for (int i = 0; i < size; ++i)
            table[i] = i;
        return;
    }
    if (m_points.empty())
        return;
    // Entries up to the first point hold its height, cut to a whole number: for (0.5, 0.25) and
    // size 256, entries 0..127 get 63. The last point fills the upper end likewise. First and last
    // mean list order, since nothing sorts the points by x.
    const TPointD& low = m_points.front();
    const int lowEnd = static_cast<int>(low.x * maxValue);
    for (int i = 0; i <= lowEnd; ++i)
        table[i] = static_cast<int>(low.y * maxValue);
    const TPointD& high = m_points.back();
    for (int i = static_cast<int>(high.x * maxValue); i < size; ++i)
        table[i] = static_cast<int>(high.y * maxValue);

    std::vector<TPointD> scaled(m_samples);
    for (TPointD& p : scaled)
        p = TPointD(p.x * maxValue, p.y * maxValue);
    // Runs after the flat ends and only raises entries, so where the curve and a flat end overlap
    // the higher value stays. The zeros assigned above let the curve through elsewhere.
    RasterizePolylineToTable(scaled, table.data(), size, true);
    // Only the control points were clamped, not the samples, so the finished entries are limited
    // to the table's range here.
    for (double& v : table)
        v = v < 0.0 ? 0.0 : (v > maxValue ? maxValue : v);
}

} // namespace vask
