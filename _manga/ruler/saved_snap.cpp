/*
 * Copies a snap ruler's parameters into a record and back. The two sides number their kinds
 * differently, so each direction maps them in a switch, never by a cast. FromRuler and ToRuler
 * copy just the fields that belong to the kind at hand. Scale and Translate change the centre,
 * curve and vanishing points whatever the kind, by the same arithmetic as their namesakes in
 * CSnapRuler.
 */
#include "_manga/ruler/saved_snap.h"

#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/maths.h"

#include <algorithm>

namespace vask {

void TSavedSnap::FromRuler(const CSnapRuler& ruler)
{
    switch (ruler.m_kind) {
    case kSnapParallel:
        m_kind = SNAP_PARALLEL;
        m_angle = ruler.m_parallelAngle;
        break;
    case kSnapVanish:
        m_kind = SNAP_VANISH;
        std::copy(std::begin(ruler.m_vanish), std::end(ruler.m_vanish), m_vanish);
        m_vanishCount = ruler.m_vanishCount;
        break;
    case kSnapRadial:
    case kSnapCircle:
        m_kind = ruler.m_kind == kSnapRadial ? SNAP_RADIAL : SNAP_CIRCLE;
        m_centerX = ruler.m_centerX;
        m_centerY = ruler.m_centerY;
        break;
    case kSnapCurve:
        m_kind = SNAP_CURVE;
        m_curve = ruler.m_curvePoints;
        m_ellipse = ruler.m_handlesOff;
        break;
    default:
        break;
    }
}

void TSavedSnap::ToRuler(CSnapRuler& ruler) const
{
    // Editing ends even when the record's kind matches no case and nothing else is copied.
    ruler.m_editing = 0;
    switch (m_kind) {
    case SNAP_PARALLEL:
        ruler.m_kind = kSnapParallel;
        ruler.m_parallelAngle = m_angle;
        break;
    case SNAP_RADIAL:
    case SNAP_CIRCLE:
        ruler.m_kind = m_kind == SNAP_RADIAL ? kSnapRadial : kSnapCircle;
        ruler.m_centerX = m_centerX;
        ruler.m_centerY = m_centerY;
        break;
    case SNAP_CURVE:
        ruler.m_kind = kSnapCurve;
        ruler.m_curvePoints = m_curve;
        // The reference list gets the same points, so a RevertCurve right after loading returns to
        // this curve and not to one the ruler held before.
        ruler.m_referencePoints = m_curve;
        ruler.m_handlesOff = m_ellipse;
        break;
    case SNAP_VANISH:
        ruler.m_kind = kSnapVanish;
        std::copy(std::begin(m_vanish), std::end(m_vanish), ruler.m_vanish);
        ruler.m_vanishCount = m_vanishCount;
        break;
    default:
        break;
    }
}

void TSavedSnap::Scale(double sx, double sy)
{
    // The centre is whole pixels: 15 scaled by 0.5 gives 7, while the curve and vanishing points
    // keep their fractions.
    m_centerX = TruncToInt32(sx * m_centerX);
    m_centerY = TruncToInt32(sy * m_centerY);
    for (TPointD& p : m_curve) {
        p.x *= sx;
        p.y *= sy;
    }
    for (TPointD& p : m_vanish) {
        p.x *= sx;
        p.y *= sy;
    }
}

void TSavedSnap::Translate(int32_t dx, int32_t dy)
{
    m_centerX += dx;
    m_centerY += dy;
    for (TPointD& p : m_curve) {
        p.x += dx;
        p.y += dy;
    }
    for (TPointD& p : m_vanish) {
        p.x += dx;
        p.y += dy;
    }
}

} // namespace vask
