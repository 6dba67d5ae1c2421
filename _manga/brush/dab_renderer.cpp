#include "_manga/brush/dab_renderer.h"

namespace vask {

namespace {

void RenderNothing(CBrushEngine*, TDab*, uint8_t*)
{
}

} // namespace

DabRenderer GetDabRenderer(int32_t)
{
    return RenderNothing;
}

} // namespace vask
