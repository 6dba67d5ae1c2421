// The engine step whose body comes with the unified brush's area
// application. Until then it applies nothing.
#include "_manga/brush/brush_engine.h"

namespace vask {

void CBrushEngine::ApplyUnifiedArea(CBrushInfo*, TStrokeColor*, const TRect&, int32_t)
{
}

} // namespace vask
