// The renderers of the wet, mixing, tip-image, pattern, roller and unified
// types: until they are built they paint nothing and report nothing drawn.
#include "_manga/brush/dab_renderer.h"

namespace vask {

void RenderDabWatercolor(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabBlur(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabFinger(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabMix(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabBitmap(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabBitmapWc(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabScatter(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabScatterWc(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabScatterMix(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabPattern(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabRoller(CBrushEngine*, TDab*, uint8_t*)
{
}

void RenderDabUnified(CBrushEngine*, TDab*, uint8_t*)
{
}

} // namespace vask
