// Editing the working stops of a gradient.
#include "_manga/gradient/gradient.h"

#include <algorithm>

namespace vask {

namespace {

uint32_t StopColorWord(const TGradientStop& stop, uint32_t fore, uint32_t back)
{
    if (stop.colorType == GRADIENT_COLOR_FORE)
        return fore;
    if (stop.colorType == GRADIENT_COLOR_BG)
        return back;
    return stop.color;
}

// Each byte the mean of the two, rounded down.
uint32_t MeanColorWord(uint32_t a, uint32_t b)
{
    uint32_t mean = 0;
    // Each byte is halved before it is shifted back, so no carry reaches its neighbour: 0xFF and
    // 0x00 give 0x7F.
    for (int shift = 0; shift < 32; shift += 8)
        mean |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
    return mean;
}

} // namespace

void CGradient::Init(const WString& name, int type, int spread)
{
    // Reset comes first, or it would undo the values set below. The saved properties and stops are
    // not touched.
    m_prop.Reset();
    m_prop.name = name;
    m_prop.type = type;
    m_prop.spread = spread;
    m_controls.clear();
}

void CGradient::AddColorStop(uint32_t color, double alpha, int curve, double pos)
{
    m_controls.push_back(TGradientStop{pos, GRADIENT_COLOR_SPEC, color, alpha, curve});
}

void CGradient::InsertStopAfter(int i, uint32_t fore, uint32_t back)
{
    // The last stop has no right neighbour, so it is refused as well.
    if (i < 0 || i >= GetStopCount() - 1)
        return;
    const TGradientStop& left = m_controls[i];
    const TGradientStop& right = m_controls[i + 1];
    TGradientStop stop;
    // The mixed colour is fixed: it no longer follows later changes of the fore or back colour.
    stop.colorType = GRADIENT_COLOR_SPEC;
    stop.color = MeanColorWord(StopColorWord(left, fore, back), StopColorWord(right, fore, back));
    stop.alpha = (left.alpha + right.alpha) / 2.0;
    stop.pos = (left.pos + right.pos) / 2.0;
    stop.interp = left.interp;
    // May reallocate and so invalidate `left` and `right`; the new stop must be complete by now.
    m_controls.insert(m_controls.begin() + i + 1, stop);
}

// An index out of range is ignored. Fewer than two stops may remain, and the tables then show a
// grey ramp.
void CGradient::RemoveStop(int i)
{
    if (i >= 0 && i < GetStopCount())
        m_controls.erase(m_controls.begin() + i);
}

void CGradient::Invert()
{
    // Edited as a copy, since the loop must read the original neighbours; in place, one flat
    // colour would spread through a run of flat stops.
    std::vector<TGradientStop> stops = m_controls;
    for (size_t j = 0; j + 1 < m_controls.size(); ++j) {
        const TGradientStop& flat = m_controls[j];
        if (flat.interp != GRADIENT_CURVE_FLAT)
            continue;
        // A flat segment shows its left stop, and after the reversal its right stop leads it, so
        // that stop takes over the look. Fore at 0, back at 0.25 and fore at 1 become back at 0,
        // fore at 0.75 and fore at 1.
        stops[j + 1].colorType = flat.colorType;
        stops[j + 1].color = flat.color;
        stops[j + 1].alpha = flat.alpha;
        stops[j + 1].interp = GRADIENT_CURVE_FLAT;
    }
    std::reverse(stops.begin(), stops.end());
    for (TGradientStop& stop : stops)
        stop.pos = 1.0 - stop.pos;
    m_controls = stops;
}

} // namespace vask
