// The engine steps whose bodies come with dab placement, brush-script
// preparation and area application. Until then they place, prepare, pick
// up and apply nothing.
#include "_manga/brush/brush_engine.h"

namespace vask {

bool CBrushEngine::PlaceDabs(CPenStroke&, TStrokeColor&, int32_t, int32_t, std::vector<TDab>&, int32_t)
{
    return true;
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
