// A snap ruler saved under a name and kept with its document: parallel lines
// at an angle, lines radiating from a centre, circles about a centre, a
// curve (or ellipse) through points, or up to four vanishing points. Only
// the record and the moves the canvas operations apply for now; the rulers
// that draw from it come with the snap ruler.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/wstring.h"

#include <cstdint>
#include <vector>

namespace vask {

enum TSavedSnapKind : int32_t {
    SNAP_PARALLEL = 0,
    SNAP_RADIAL = 1,
    SNAP_CIRCLE = 2,
    SNAP_CURVE = 3,
    SNAP_VANISH = 4,
};

struct TSavedSnap {
    static constexpr int32_t kVanishPoints = 4;

    int32_t m_kind = SNAP_PARALLEL;
    WString m_name;
    double m_angle = 0.0;               // parallel lines, radians
    int32_t m_centerX = 0;              // radial lines and circles
    int32_t m_centerY = 0;
    std::vector<TPointD> m_curve;       // curve points in order
    uint8_t m_ellipse = 0;              // the curve is an ellipse
    TPointD m_vanish[kVanishPoints];    // vanishing points
    int32_t m_vanishCount = 0;          // vanishing points in use

    // Scale by (sx, sy) / move by (dx, dy) with the canvas.
    void Scale(double, double) {}
    void Translate(int32_t, int32_t) {}
};

} // namespace vask
