#include "_manga/brush/dab_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/core/dirty_region.h"

namespace vask {

namespace {

const DabRenderer kRenderers[] = {
    RenderDabPen,        RenderDabAir,       RenderDabWatercolor, RenderDabErase,     RenderDabDot,
    RenderDabEdge,       RenderDabEdge2,     RenderDabBlur,       RenderDabFinger,    RenderDabMix,
    RenderDabProgram,    RenderDabBitmap,    RenderDabBitmapWc,   RenderDabScatter,   RenderDabScatterWc,
    RenderDabScatterMix, RenderDabCopyStamp, RenderDabPattern,    RenderDabRoller,    RenderDabUnified,
    RenderDabLiquify,
};

const int32_t kRendererCount = static_cast<int32_t>(sizeof(kRenderers) / sizeof(kRenderers[0]));

} // namespace

DabRenderer GetDabRenderer(int32_t drawType)
{
    if (drawType < 0 || drawType >= kRendererCount)
        return RenderDabPen;
    return kRenderers[drawType];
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
