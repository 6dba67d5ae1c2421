// The renderer of the unified type: until it is built it paints nothing and
// reports nothing drawn.
#include "_manga/brush/dab_renderer.h"

namespace vask {

void RenderDabUnified(CBrushEngine*, TDab*, uint8_t*)
{
}

} // namespace vask
