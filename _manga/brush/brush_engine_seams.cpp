// The engine steps whose bodies come with the unified brush's area
// application and the dab replay. Until then they apply and replay nothing.
#include "_manga/brush/brush_engine.h"

namespace vask {

bool CBrushEngine::ReplayDabs(std::vector<TDab>&, CPenStroke&, TStrokeColor&, TRect&, CDirtyRegion&,
                              int32_t& position, uint32_t)
{
    position = 0;
    return false;
}

void CBrushEngine::ApplyUnifiedArea(CBrushInfo*, TStrokeColor*, const TRect&, int32_t)
{
}

} // namespace vask
