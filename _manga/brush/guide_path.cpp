// The snap-ruler guide: at the first point of a stroke the circle, curve or
// path ruler becomes a polyline in work-area coordinates; later input points
// walk along it toward the pen, one guide point at a time while each step
// comes nearer.
#include "_manga/brush/brush_engine.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/polyline.h"
#include "_manga/core/spline.h"

#include <cmath>
#include <cstddef>

namespace vask {

namespace {

const double kTwoPi = 6.283185307179586;
const double kCurveStep = 0.5;
// A circle guide of no more points than this (a radius of about 83,000 pixels).
const double kMaxCirclePoints = 1048576.0;
// Keeps the angle step's divisor above zero, even for a circle of radius 0.
const int32_t kMinCirclePoints = 10;

bool FollowsGuide(const CSnapRuler* ruler)
{
    return ruler != nullptr
        && (ruler->m_kind == kSnapCircle || ruler->m_kind == kSnapCurve || ruler->m_kind == kSnapPath);
}

// int(r x 2 pi x 2) points, n x 10 + 10 below 10; 10 for a radius that is
// not finite (r then 0).
int32_t GetCirclePointCount(double& radius)
{
    // Two points per pixel of circumference put neighbours about half a pixel apart: radius 100
    // gives 1256 points.
    const double count = radius * kTwoPi * 2.0;
    if (!std::isfinite(count)) {
        // The caller's radius is changed too, which keeps a non-finite value out of the points it
        // computes.
        radius = 0.0;
        return kMinCirclePoints;
    }
    // Capping before the cast matters, because converting a double beyond the int32_t range is
    // undefined.
    const int32_t n = static_cast<int32_t>(std::fmin(count, kMaxCirclePoints));
    // Radius 0.5 first gives 6 and so ends with 70 points; radius 0 gives 10.
    return n < kMinCirclePoints ? n * 10 + kMinCirclePoints : n;
}

void AppendMoved(std::vector<TPointD>& path, const std::vector<TPointD>& points, int32_t offsetX, int32_t offsetY)
{
    for (const TPointD& p : points)
        path.emplace_back(p.x - offsetX, p.y - offsetY);
}

double DistanceTo(const TPointD& p, double x, double y)
{
    return std::hypot(p.x - x, p.y - y);
}

} // namespace

// The pen position must already be in work-area coordinates, since only the ruler's own points are
// moved by the offset. It sets the circle's radius, so the guide passes through the stroke's
// start; curve and path rulers ignore it.
void CBrushEngine::BuildGuidePath(const CSnapRuler* ruler, double x, double y, int32_t offsetX, int32_t offsetY)
{
    m_guidePath.clear();
    // A negative index makes the next StepGuide search the whole path instead of stepping from a
    // neighbour.
    m_guideIndex = -1;
    if (ruler == nullptr)
        return;
    if (ruler->m_kind == kSnapCircle) {
        const double cx = ruler->m_centerX - offsetX;
        const double cy = ruler->m_centerY - offsetY;
        double radius = std::hypot(x - cx, y - cy);
        const int32_t count = GetCirclePointCount(radius);
        const double step = kTwoPi / count;
        m_guidePath.reserve(static_cast<size_t>(count));
        double angle = 0.0;
        // The last point stops one step short of the full turn, so the first is not repeated.
        for (int32_t k = 0; k < count; ++k, angle += step)
            m_guidePath.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    } else if (ruler->m_kind == kSnapCurve) {
        std::vector<TPointD> flat;
        SmoothPolylineStep(ruler->m_curvePoints, flat, kCurveStep);
        AppendMoved(m_guidePath, flat, offsetX, offsetY);
    } else if (ruler->m_kind == kSnapPath) {
        AppendMoved(m_guidePath, ruler->m_pathPoints, offsetX, offsetY);
    }
}

bool CBrushEngine::IsGuideClosed(const CSnapRuler& ruler) const
{
    // Decided without measuring: on a circle large enough to hit the point cap, the end points can
    // lie more than a pixel apart.
    if (ruler.m_kind == kSnapCircle)
        return true;
    return m_guidePath.size() >= 2 && DistanceTo(m_guidePath.front(), m_guidePath.back().x, m_guidePath.back().y) < 1.0;
}

// Moves m_guideIndex to the nearer neighbour even when the current point is nearer still; the
// caller compares distances and restores the index. False only for an empty path.
bool CBrushEngine::StepGuide(const CSnapRuler& ruler, double x, double y)
{
    const int32_t count = static_cast<int32_t>(m_guidePath.size());
    if (count == 0)
        return false;
    if (m_guideIndex < 0 || m_guideIndex >= count) {
        double distance = 0.0;
        m_guideIndex = GetNearestPointIndex(m_guidePath, x, y, distance);
        return true;
    }
    int32_t before = m_guideIndex - 1;
    int32_t after = m_guideIndex + 1;
    if (IsGuideClosed(ruler)) {
        // Adding count first keeps the remainder non-negative: with 10 points, index 0 has
        // neighbours 9 and 1.
        before = (before + count) % count;
        after %= count;
    } else {
        // At an open end the missing neighbour is the current point itself, which brings no gain
        // in distance and so ends the walk.
        before = before < 0 ? 0 : before;
        after = after >= count ? count - 1 : after;
    }
    const double dBefore = DistanceTo(m_guidePath[static_cast<size_t>(before)], x, y);
    const double dAfter = DistanceTo(m_guidePath[static_cast<size_t>(after)], x, y);
    m_guideIndex = dBefore < dAfter ? before : after;
    return true;
}

std::vector<TPenSample> CBrushEngine::MapToGuide(const CSnapRuler* ruler, const TPenSample& sample,
                                                 const TPenSample& previous)
{
    // Without a usable guide the sample passes through unchanged.
    if (!FollowsGuide(ruler) || !StepGuide(*ruler, sample.m_x, sample.m_y))
        return {sample};
    std::vector<TPenSample> out;
    TPenSample moved = sample;
    const TPointD& first = m_guidePath[static_cast<size_t>(m_guideIndex)];
    moved.m_x = first.x;
    moved.m_y = first.y;
    // The first point is kept without a distance test, so each sample yields at least one.
    out.push_back(moved);
    double distance = DistanceTo(first, sample.m_x, sample.m_y);
    // Each step comes strictly nearer, so the walk ends within one lap.
    for (size_t lap = 0; lap < m_guidePath.size(); ++lap) {
        const int32_t index = m_guideIndex;
        StepGuide(*ruler, sample.m_x, sample.m_y);
        const TPointD& p = m_guidePath[static_cast<size_t>(m_guideIndex)];
        const double d = DistanceTo(p, sample.m_x, sample.m_y);
        // StepGuide has already moved the index, so a rejected step must be undone. The negated
        // test also stops on NaN.
        if (!(d < distance)) {
            m_guideIndex = index;
            break;
        }
        moved.m_x = p.x;
        moved.m_y = p.y;
        out.push_back(moved);
        distance = d;
    }
    if (out.size() < 2)
        return out;
    const double n = static_cast<double>(out.size());
    for (size_t k = 0; k < out.size(); ++k) {
        // t stays below 1: four points get 0, 0.25, 0.5 and 0.75, so the first carries the
        // previous sample's state and the last stops short of the new one.
        const double t = static_cast<double>(k) / n;
        TPenState& state = out[k].m_state;
        const TPenState& from = previous.m_state;
        state.m_pressure = from.m_pressure + (sample.m_state.m_pressure - from.m_pressure) * t;
        state.m_altitude = from.m_altitude + (sample.m_state.m_altitude - from.m_altitude) * t;
        state.m_fourth = from.m_fourth + (sample.m_state.m_fourth - from.m_fourth) * t;
        // Azimuth is an angle, so it goes through LerpTurn rather than the plain linear formula.
        state.m_azimuth = LerpTurn(from.m_azimuth, sample.m_state.m_azimuth, t);
        out[k].m_speed = previous.m_speed + (sample.m_speed - previous.m_speed) * t;
    }
    return out;
}

} // namespace vask
