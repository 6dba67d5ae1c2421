/*
 * Computes where each copy of a drawn point lies in the mirror, rotation and tiling modes.
 * GetCopyCount gives the number of copies, and MapPoint takes an index from 0 up to one less;
 * MapPoints and MapPaths apply it to whole lists. Mode, counts, canvas size and anchor must stay
 * the same throughout a stroke, or its copies no longer line up.
 */
#include "_manga/ruler/symmetry_ruler.h"

#include "_manga/core/maths.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// The lower bound of 1 matters because MapPoint divides the canvas size by these counts.
int32_t ClampTiles(int32_t n)
{
    return std::min(std::max(n, 1), CSymmetryRuler::kMaxTiles);
}

// Reflection of (x, y) across the infinite line through (x0, y0) and (x1, y1);
// a line of two equal points reflects across that point.
void ReflectAcrossLine(double& x, double& y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    // t is where the foot of the perpendicular lies along the line. For the line (0, 0) to (100,
    // 100) and the point (10, 0), t is 0.05, the foot (5, 5) and the reflection (0, 10).
    const double t = length2 > 0.0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0.0;
    const double fx = x0 + t * dx;
    const double fy = y0 + t * dy;
    x = 2.0 * fx - x;
    y = 2.0 * fy - y;
}

} // namespace

void CSymmetryRuler::SetTileCounts(int32_t nx, int32_t ny)
{
    m_tilesX = ClampTiles(nx);
    m_tilesY = ClampTiles(ny);
}

int32_t CSymmetryRuler::GetCopyCount() const
{
    switch (m_mode) {
    case kSymmetryMirror:
        return 2;
    case kSymmetryRotation:
        return m_mirrored != 0 ? GetDivisions() * 2 : GetDivisions();
    case kSymmetryTiling:
        // The extra two per axis are a ring of tiles around the canvas, whose strokes may reach
        // into it. 2 x 2 tiles give 16 copies.
        return (m_tilesX + 2) * (m_tilesY + 2);
    default:
        return 1;
    }
}

TPointD CSymmetryRuler::GetCenter(int32_t canvasWidth, int32_t canvasHeight) const
{
    return TPointD(canvasWidth / 2.0 + m_offsetX, canvasHeight / 2.0 + m_offsetY);
}

void CSymmetryRuler::MapPoint(double& x, double& y, int32_t copy, int32_t canvasWidth, int32_t canvasHeight,
                              double anchorX, double anchorY) const
{
    const TPointD c = GetCenter(canvasWidth, canvasHeight);
    if (m_mode == kSymmetryMirror) {
        if (copy == 0)
            return;
        if (m_axis == 0)
            x = 2.0 * c.x - x;
        else if (m_axis == 1)
            y = 2.0 * c.y - y;
        else
            ReflectAcrossLine(x, y, m_lineX0, m_lineY0, m_lineX1, m_lineY1);
    } else if (m_mode == kSymmetryRotation) {
        // Copy 0 is the drawn point itself, returned untouched by rounding.
        if (copy == 0)
            return;
        const int32_t n = GetDivisions();
        const double step = 2.0 * kPi / n;
        const double dx = x - c.x;
        const double dy = y - c.y;
        if (m_mirrored == 0) {
            const double a = copy * step;
            x = c.x + dx * std::cos(a) - dy * std::sin(a);
            y = c.y + dx * std::sin(a) + dy * std::cos(a);
            return;
        }
        const double theta = std::atan2(dy, dx);
        const double r = std::hypot(dx, dy);
        // Copies from n on are reflections, as theta enters negated. With n = 4, copy 5 gives the
        // angle -theta, a mirror image across the horizontal line through the centre.
        const double angle = copy < n ? theta + copy * step : (copy - n + 1) * step - kPi - theta;
        x = c.x + r * std::cos(angle);
        y = c.y + r * std::sin(angle);
    } else if (m_mode == kSymmetryTiling) {
        const double tw = static_cast<double>(canvasWidth) / m_tilesX;
        const double th = static_cast<double>(canvasHeight) / m_tilesY;
        const int32_t I = TruncToInt32(anchorX / tw);
        const int32_t J = TruncToInt32(anchorY / th);
        // Columns and rows run from -1, so copy 0 is not the drawn point here. With 2 x 2 tiles
        // and I = 1, J = 0, the copy that stays in place is 6.
        const int32_t column = copy % (m_tilesX + 2) - 1;
        const int32_t row = copy / (m_tilesX + 2) - 1;
        x += tw * (column - I);
        y += th * (row - J);
        // Parity is compared with the starting column, so the copy in that column stays put.
        // PositiveMod is needed because -1 % 2 is -1 in C++, which would not match an odd column's
        // 1.
        if (m_staggered != 0 && PositiveMod(column, 2) != PositiveMod(I, 2))
            y -= th / 2.0;
    }
}

void CSymmetryRuler::MapPoints(std::vector<TPointD>& points, int32_t copy, int32_t canvasWidth, int32_t canvasHeight,
                               const TPointD& anchor) const
{
    // The anchor is read again for each point, so it must not refer to an element of the list
    // being changed.
    for (TPointD& p : points)
        MapPoint(p.x, p.y, copy, canvasWidth, canvasHeight, anchor.x, anchor.y);
}

void CSymmetryRuler::MapPaths(std::vector<std::vector<TPointD>>& paths, int32_t copy, int32_t canvasWidth,
                              int32_t canvasHeight, const TPointD& anchor) const
{
    for (std::vector<TPointD>& path : paths)
        MapPoints(path, copy, canvasWidth, canvasHeight, anchor);
}

void CSymmetryRuler::TakePlacement(const CSymmetryRuler& placed)
{
    m_offsetX = placed.m_offsetX;
    m_offsetY = placed.m_offsetY;
    m_lineX0 = placed.m_lineX0;
    m_lineY0 = placed.m_lineY0;
    m_lineX1 = placed.m_lineX1;
    m_lineY1 = placed.m_lineY1;
    m_centerFlag = placed.m_centerFlag;
}

TSymmetryRulers& GetSymmetryRulers()
{
    // Built on the first call; the two getters below return references into this same object.
    static TSymmetryRulers rulers;
    return rulers;
}

CSymmetryRuler& GetBrushSymmetry()
{
    return GetSymmetryRulers().m_brush;
}

CSymmetryRuler& GetShapeSymmetry()
{
    return GetSymmetryRulers().m_shape;
}

} // namespace vask
