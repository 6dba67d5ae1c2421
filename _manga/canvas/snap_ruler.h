// The snap ruler of a canvas: the circle, curve or path a stroke can be
// drawn along, and the grid pen positions snap to. Only its kind, the points
// the brush engine follows and the rounding of a snapped point exist yet,
// and a new ruler is off.
#pragma once

#include "_manga/canvas/grid_settings.h"
#include "_manga/core/geometry_d.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace vask {

enum TSnapKind : int32_t {
    kSnapOff = 0,
    kSnapCircle = 5,
    kSnapCurve = 6,
    kSnap3D = 7,
    kSnapPath = 11,
};

class CSnapRuler {
public:
    bool Is3D() const { return m_kind == kSnap3D; }

    // A document point (x, y) snapped for a view at zoom over a width x
    // height document of dpi dots per inch: rounded to the nearest pixel,
    // halves upwards.
    void SnapPoint(const CGridSettings*, double, int32_t, int32_t, int32_t, double x, double y, double& outX,
                   double& outY) const
    {
        outX = std::floor(x + 0.5);
        outY = std::floor(y + 0.5);
    }

    // Scale by (sx, sy) / move by (dx, dy) with the canvas; the ruler
    // fields come with the rulers.
    void Scale(double, double) {}
    void Translate(int32_t, int32_t) {}
    // A ruler point, curve or handle is being dragged; the ruler drags come
    // with the rulers.
    bool IsDragging() const { return false; }

    int32_t m_kind = kSnapOff;
    // Centre of the radial and circle rulers, document pixels.
    int32_t m_centerX = 10;
    int32_t m_centerY = 10;
    // Control points of the curve ruler and the points of the path ruler,
    // document pixels.
    std::vector<TPointD> m_curvePoints;
    std::vector<TPointD> m_pathPoints;
};

} // namespace vask
