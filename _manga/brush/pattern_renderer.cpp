// The pattern brush: lays down hard or soft coverage at maximum blend; the
// area application fills it with the repeating pattern.
#include "_manga/brush/dab_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_render_params.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/raster/dab_tile.h"

namespace vask {

void RenderDabPattern(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    CStrokeBuffer* buffer = engine->GetTarget().m_buffer;
    if ((kind != kTarget1 && kind != kTarget8 && kind != kTarget32) || buffer == nullptr)
        return;
    TDabParam<TPixel8> param;
    param.m_value = TPixel8{255};
    param.m_opacity = Opacity8(dab->m_opacity);
    param.m_antiAlias = dab->m_color->m_antiAlias;
    SetDabSampling(param, *dab);
    param.m_soft = IsSoftTip(BrushOf(*dab)) ? 1 : 0;
    param.m_maximum = 1;
    DrawDab(param, buffer->m_coverage8, WorkCircle(*engine, *dab, dab->m_radius), PlainMask(*engine, 0, 0));
    *drawn = 1;
}

} // namespace vask
