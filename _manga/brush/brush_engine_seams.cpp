// The engine steps whose bodies come with colour pick-up, area application
// and the dab replay. Until then they pick up, apply and replay nothing.
#include "_manga/brush/brush_engine.h"

namespace vask {

bool CBrushEngine::ReplayDabs(std::vector<TDab>&, CPenStroke&, TStrokeColor&, TRect&, CDirtyRegion&,
                              int32_t& position, uint32_t)
{
    position = 0;
    return false;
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
