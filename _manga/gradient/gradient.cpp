/*
 * Compares, saves and restores a gradient's state and shapes the transition between stops. Edits
 * change the working properties and stops; Commit copies them over the saved pair, Revert copies
 * that pair back, and IsModified compares the two through the equality operators here.
 */
#include "_manga/gradient/gradient.h"

namespace vask {

bool TGradientStop::operator==(const TGradientStop& other) const
{
    return pos == other.pos && colorType == other.colorType && color == other.color && alpha == other.alpha &&
           interp == other.interp;
}

void TGradientProp::Reset()
{
    *this = TGradientProp();
}

bool TGradientProp::operator==(const TGradientProp& other) const
{
    return name == other.name && type == other.type && spread == other.spread && antiAlias == other.antiAlias &&
           hue == other.hue && repeat == other.repeat;
}

// At t = 0.25 smooth gives 0.15625, smooth50 0.203125 (its mean with t), cubic 0.0625 and quint
// 0.015625. The two halves of cubic and quint meet at 0.5. t is not clamped.
double GradientCurve(int curve, double t)
{
    switch (curve) {
    case GRADIENT_CURVE_FLAT:
        return 0.0;
    case GRADIENT_CURVE_SMOOTH50:
        return (t + t * t * (3.0 - 2.0 * t)) / 2.0;
    case GRADIENT_CURVE_SMOOTH:
        return t * t * (3.0 - 2.0 * t);
    case GRADIENT_CURVE_CUBIC: {
        if (t < 0.5)
            return 4.0 * t * t * t;
        const double u = 2.0 - 2.0 * t;
        return 1.0 - u * u * u / 2.0;
    }
    case GRADIENT_CURVE_QUINT: {
        if (t < 0.5)
            return 16.0 * t * t * t * t * t;
        const double u = 2.0 - 2.0 * t;
        return 1.0 - u * u * u * u * u / 2.0;
    }
    default:
        return t;
    }
}

CGradient::CGradient() = default;

const WString& CGradient::GetExportName() const
{
    return m_importFileName.empty() ? m_prop.name : m_importFileName;
}

// The pointer leads into m_controls, so do not keep it while stops are added or removed.
TGradientStop* CGradient::GetStop(int i)
{
    return i >= 0 && i < GetStopCount() ? &m_controls[i] : nullptr;
}

const TGradientStop* CGradient::GetStop(int i) const
{
    return i >= 0 && i < GetStopCount() ? &m_controls[i] : nullptr;
}

bool CGradient::IsModified() const
{
    return m_prop != m_propSrc || m_controls != m_controlsSrc;
}

void CGradient::Revert()
{
    m_prop = m_propSrc;
    m_controls = m_controlsSrc;
}

void CGradient::Commit()
{
    m_propSrc = m_prop;
    m_controlsSrc = m_controls;
}

void CGradient::NormalizeEnds(std::vector<TGradientStop>& stops, bool commit)
{
    const size_t count = stops.size();
    if (count < 2)
        return;
    stops.front().pos = 0.0;
    stops.back().pos = 1.0;
    // GradientCurve returns 0 along a flat stretch, so the next-to-last colour holds right up to
    // the end.
    if (stops[count - 2].interp == GRADIENT_CURVE_FLAT)
        stops.back().color = stops[count - 2].color;
    if (commit)
        Commit();
}

} // namespace vask
