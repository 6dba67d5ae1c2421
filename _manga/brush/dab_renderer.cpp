#include "_manga/brush/dab_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/core/dirty_region.h"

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

void AddDabsToRegion(const std::vector<TDab>& dabs, CDirtyRegion& region, TRect& rect)
{
    region.Clear();
    rect.Clear();
    for (const TDab& dab : dabs) {
        TRect square(static_cast<int32_t>(dab.m_x), static_cast<int32_t>(dab.m_y), 1, 1);
        const int32_t grow = static_cast<int32_t>(dab.m_radius) + 2;
        square.Inflate(grow, grow);
        region.AddRect(square);
        rect.Include(square);
    }
}

} // namespace vask
