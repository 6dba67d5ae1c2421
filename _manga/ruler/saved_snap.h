// A snap ruler saved under a name and kept with its document: parallel lines
// at an angle, lines radiating from a centre, circles about a centre, a
// curve (or ellipse) through points, or up to four vanishing points. The
// stored kinds number differently from the ruler kinds.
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

class CSnapRuler;

struct TSavedSnap {
    static constexpr int32_t kVanishPoints = 4;

    int32_t m_kind = SNAP_PARALLEL;
    WString m_name;
    double m_angle = 0.0;               // parallel lines, radians
    int32_t m_centerX = 0;              // radial lines and circles
    int32_t m_centerY = 0;
    std::vector<TPointD> m_curve;       // curve points in order
    uint8_t m_ellipse = 0;              // the curve's handles are off (an ellipse)
    TPointD m_vanish[kVanishPoints];    // vanishing points
    int32_t m_vanishCount = 0;          // vanishing points in use

    // The ruler's parameters of its kind (parallel, vanishing point, radial,
    // circle, curve); any other kind leaves the record as it is.
    void FromRuler(const CSnapRuler& ruler);
    // The ruler stops editing and takes the record's kind and parameters.
    void ToRuler(CSnapRuler& ruler) const;
    // Scale by (sx, sy) / move by (dx, dy) with the canvas: the centre
    // (truncated when scaled), the curve and the vanishing points.
    void Scale(double sx, double sy);
    void Translate(int32_t dx, int32_t dy);
};

} // namespace vask
