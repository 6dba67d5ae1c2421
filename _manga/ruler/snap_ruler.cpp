/*
 * Holds the state changes of the drawing ruler and the arithmetic that snaps a point to the canvas
 * grid. SnapPoint rounds a point to whole pixels and, when the grid applies, passes it to
 * SnapToGrid, which gets the grid spacing from GetGridStep and rounds each axis with SnapToStep.
 * Curve editing works on two lists: m_curvePoints is the one being changed, m_referencePoints the
 * last accepted state. The End functions and the flips copy the first over the second, and
 * RevertCurve copies the other way.
 */
#include "_manga/ruler/snap_ruler.h"

#include "_manga/core/maths.h"
#include "_manga/core/timing.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Segments in a full turn; MakeEllipse adds one more point to close the loop.
const int32_t kEllipseSteps = 64;

// v to the nearest multiple of step, in thousandths of a pixel with 32-bit
// integers, then to a whole pixel.
double SnapToStep(double v, double step)
{
    const int32_t V = TruncToInt32(v * 1000.0);
    const int32_t S = TruncToInt32(step * 1000.0);
    // A step below a thousandth of a pixel becomes 0 here and would divide by zero below.
    if (S <= 0)
        return std::floor(v + 0.5);
    const int32_t q = V / S;
    const int32_t r = V % S;
    // Multiplied as double, since the product of the step and the line number could leave the
    // 32-bit range.
    const double position = static_cast<double>(S) * (r > S / 2 ? q + 1.0 : q);
    return static_cast<double>(TruncToInt32(position / 1000.0 + 0.5));
}

// Spacing of the grid lines in document pixels, as a fraction where it does not divide evenly. A
// pixel grid 100 wide with 4 subdivisions gives 25. False means an unknown unit, with sx and sy
// left as they were.
bool GetGridStep(const CGridSettings& grid, double zoom, int32_t width, int32_t height, int32_t dpi, double& sx,
                 double& sy)
{
    switch (grid.GetUnit()) {
    case CGridSettings::kUnitPixels:
        sx = static_cast<double>(grid.GetPixelWidth()) / grid.GetSubdivisions();
        sy = static_cast<double>(grid.GetPixelHeight()) / grid.GetSubdivisions();
        return true;
    case CGridSettings::kUnitCm: {
        // When IsFineCm holds, points snap to millimetres, a tenth of the centimetre cell.
        const double f = grid.IsFineCm(zoom, dpi) ? 0.1 : 1.0;
        sx = CmToPixelF(grid.GetCmWidth() * f, dpi);
        sy = CmToPixelF(grid.GetCmHeight() * f, dpi);
        return true;
    }
    case CGridSettings::kUnitMm:
        sx = MmToPixelF(grid.GetMmWidth(), dpi);
        sy = MmToPixelF(grid.GetMmHeight(), dpi);
        return true;
    case CGridSettings::kUnitDivisions:
        sx = static_cast<double>(width) / grid.GetDivisionsX();
        sy = static_cast<double>(height) / grid.GetDivisionsY();
        return true;
    default:
        return false;
    }
}

void MovePoints(std::vector<TPointD>& points, double dx, double dy)
{
    for (TPointD& p : points) {
        p.x += dx;
        p.y += dy;
    }
}

void ScalePoints(std::vector<TPointD>& points, double sx, double sy)
{
    for (TPointD& p : points) {
        p.x *= sx;
        p.y *= sy;
    }
}

// Mirrors one coordinate of every point between its smallest and largest value.
template <class TGet>
void FlipPoints(std::vector<TPointD>& points, TGet coordinate)
{
    // An empty list has no front() to start the range from, and a single point would mirror onto
    // itself.
    if (points.size() < 2)
        return;
    double low = coordinate(points.front());
    double high = low;
    // The range must be complete before any point changes. With values from 10 to 30, a point at
    // 12 then moves to 28 and the range stays 10 to 30.
    for (TPointD& p : points) {
        low = std::min(low, coordinate(p));
        high = std::max(high, coordinate(p));
    }
    for (TPointD& p : points)
        coordinate(p) = low + (high - coordinate(p));
}

} // namespace

void SnapToGrid(const CGridSettings& grid, double zoom, int32_t width, int32_t height, int32_t dpi, double x,
                double y, double& outX, double& outY)
{
    double sx = 0.0;
    double sy = 0.0;
    // An unknown unit leaves outX and outY unwritten, so the caller has to fill them first, as
    // SnapPoint does.
    if (!GetGridStep(grid, zoom, width, height, dpi, sx, sy))
        return;
    outX = SnapToStep(x, sx);
    outY = SnapToStep(y, sy);
}

CSnapRuler::CSnapRuler() : m_parallelAngle(kPi / 4.0)
{
    // m_target3D has no initial value in the class, so it is set to -1 here.
    Reset3DTarget();
}

bool CSnapRuler::IsStraightKind() const
{
    return m_kind == kSnapParallel || m_kind == kSnapCrisscross || m_kind == kSnap3D || m_kind == kSnapGrid ||
        m_kind == kSnapGuide;
}

bool CSnapRuler::IsDragging() const
{
    return m_movingCurve != 0 || m_pointDragging != 0 || m_rotating != 0 || m_scalingX != 0 || m_scalingY != 0 ||
        m_scalingBoth != 0;
}

void CSnapRuler::EndPointDrag()
{
    // All three fields are cleared together: IsDragging reads m_pointDragging, and -1 in
    // m_movedPoint is no valid index.
    m_movingPoint = 0;
    m_movedPoint = -1;
    m_pointDragging = 0;
}

void CSnapRuler::ClearVanishingPoints()
{
    m_vanishCount = 0;
    m_vanishX = 0;
    m_vanishY = 0;
}

void CSnapRuler::Reset3DTarget()
{
    std::fill(std::begin(m_target3D), std::end(m_target3D), -1);
}

void CSnapRuler::Translate(int32_t dx, int32_t dy)
{
    m_centerX += dx;
    m_centerY += dy;
    MovePoints(m_curvePoints, dx, dy);
    MovePoints(m_referencePoints, dx, dy);
    MovePoints(m_viewCurve, dx, dy);
    for (TPointD& p : m_vanish) {
        p.x += dx;
        p.y += dy;
    }
}

void CSnapRuler::Scale(double sx, double sy)
{
    m_centerX = TruncToInt32(sx * m_centerX);
    m_centerY = TruncToInt32(sy * m_centerY);
    ScalePoints(m_curvePoints, sx, sy);
    ScalePoints(m_referencePoints, sx, sy);
    ScalePoints(m_viewCurve, sx, sy);
    for (TPointD& p : m_vanish) {
        p.x *= sx;
        p.y *= sy;
    }
}

void CSnapRuler::SnapPoint(const CGridSettings* grid, double zoom, int32_t width, int32_t height, int32_t dpi,
                           double x, double y, double& outX, double& outY) const
{
    // The rounded point is stored first because it is the result whenever the grid does not apply.
    outX = std::floor(x + 0.5);
    outY = std::floor(y + 0.5);
    if (grid != nullptr && grid->IsGridVisible() && m_gridSnap == 1)
        SnapToGrid(*grid, zoom, width, height, dpi, x, y, outX, outY);
}

void CSnapRuler::BeginCurveEdit()
{
    m_editing = 0;
    m_movingCurve = 0;
    // Taken before any change, so that RevertCurve can undo the edit that follows.
    m_referencePoints = m_curvePoints;
    m_handlesOff = 1;
    m_referenceHandlesOff = 1;
    m_editTime = static_cast<uint32_t>(GetTimeMs());
}

void CSnapRuler::EndCurveMove()
{
    m_movingCurve = 0;
    m_referencePoints = m_curvePoints;
}

void CSnapRuler::EndCurveRotate()
{
    m_rotating = 0;
    // The angle goes back to zero as the rotated points become the new reference.
    m_rotation = 0.0;
    m_referencePoints = m_curvePoints;
}

void CSnapRuler::EndCurveScale()
{
    m_scalingX = 0;
    m_scalingY = 0;
    m_scalingBoth = 0;
    m_referencePoints = m_curvePoints;
}

void CSnapRuler::RevertCurve()
{
    // Goes back to the last accepted step, not to the start of editing, because each End function
    // renews the reference list.
    m_curvePoints = m_referencePoints;
    m_handlesOff = m_referenceHandlesOff;
}

void CSnapRuler::FlipCurveVertical()
{
    if (m_curvePoints.size() < 2)
        return;
    FlipPoints(m_curvePoints, [](TPointD& p) -> double& { return p.y; });
    m_referencePoints = m_curvePoints;
}

void CSnapRuler::FlipCurveHorizontal()
{
    if (m_curvePoints.size() < 2)
        return;
    FlipPoints(m_curvePoints, [](TPointD& p) -> double& { return p.x; });
    m_referencePoints = m_curvePoints;
}

void CSnapRuler::MakeEllipse(double cx, double cy, double rx, double ry)
{
    m_curvePoints.clear();
    // Starts at (cx, cy + ry) for i = 0 and reaches (cx + rx, cy) at i = 16, a quarter of the
    // turn.
    for (int32_t i = 0; i <= kEllipseSteps; ++i) {
        const double t = 2.0 * kPi * i / kEllipseSteps;
        m_curvePoints.emplace_back(cx + rx * std::sin(t), cy + ry * std::cos(t));
    }
    // The sine of a computed full turn is not exactly 0, so the first point is copied to close the
    // curve without a gap.
    m_curvePoints.back() = m_curvePoints.front();
    m_referencePoints = m_curvePoints;
    m_handlesOff = 1;
}

CImage32& GetCurveIcon(int32_t index)
{
    static CImage32 icons[CSnapRuler::kCurveIcons];
    // An index outside the array is held at its ends: -1 gives icon 0 and 9 gives icon 3.
    return icons[std::min(std::max(index, 0), CSnapRuler::kCurveIcons - 1)];
}

} // namespace vask
