// The engine steps whose bodies come with dab placement, brush-script
// preparation, area application and the dab replay. Until then placement
// puts one dab on every sample (its radius the brush size), and the others
// prepare, pick up, apply and replay nothing.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"

#include <algorithm>

namespace vask {

bool CBrushEngine::PlaceDabs(CPenStroke& stroke, TStrokeColor& color, int32_t first, int32_t end,
                             std::vector<TDab>& list, int32_t tip)
{
    const CBrushInfo* brush = stroke.GetBrush();
    list.clear();
    for (int32_t i = std::max(first, 0); i < std::min(end, stroke.GetCount()); ++i) {
        TDab dab;
        dab.Init(&stroke, &color);
        dab.m_tip = tip;
        dab.m_index = static_cast<int32_t>(list.size());
        dab.m_x = stroke.GetSample(i).m_x;
        dab.m_y = stroke.GetSample(i).m_y;
        dab.m_radius = brush != nullptr ? brush->GetSize() : 1.0;
        dab.m_size = 2.0 * dab.m_radius;
        list.push_back(dab);
    }
    AppendDabs(tip, list);
    return true;
}

bool CBrushEngine::ReplayDabs(std::vector<TDab>&, CPenStroke&, TStrokeColor&, TRect&, CDirtyRegion&,
                              int32_t& position, uint32_t)
{
    position = 0;
    return false;
}

void CBrushEngine::PrepareScript(CPenStroke&)
{
}

void CBrushEngine::PickupColor(int32_t, CPenStroke&, TStrokeColor&, double, double)
{
}

void CBrushEngine::ApplyArea64(CBrushInfo*, TStrokeColor*, const TRect&)
{
}

void CBrushEngine::ApplyArea32(CBrushInfo*, TStrokeColor*, const TRect&)
{
}

void CBrushEngine::ApplyArea16(CBrushInfo*, TStrokeColor*, const TRect&)
{
}

void CBrushEngine::ApplyArea8(CBrushInfo*, TStrokeColor*, const TRect&)
{
}

void CBrushEngine::ApplyArea1(CBrushInfo*, TStrokeColor*, const TRect&)
{
}

} // namespace vask
