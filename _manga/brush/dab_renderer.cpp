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

// The square around a dab's truncated centre, grown by its truncated radius plus 2.
TRect GetDabSquare(const TDab& dab)
{
    TRect square(static_cast<int32_t>(dab.m_x), static_cast<int32_t>(dab.m_y), 1, 1);
    const int32_t grow = static_cast<int32_t>(dab.m_radius) + 2;
    square.Inflate(grow, grow);
    return square;
}

bool IsInsideRegion(const TRect& square, const CDirtyRegion& region)
{
    return square.w > 0 && square.h > 0 && square.x >= 0 && square.y >= 0 &&
           square.GetRight() <= region.GetWidth() && square.GetBottom() <= region.GetHeight();
}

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
    // Consecutive squares inside the image over the same cells are added as
    // one union: each of them meets every one of those cells, so each cell
    // takes the same rectangle as from the squares one by one.
    TRect run;
    TRect runCells;
    const auto addRun = [&]() {
        if (run.IsEmpty())
            return;
        region.AddRect(run);
        rect.Include(run);
        run.Clear();
    };
    for (const TDab& dab : dabs) {
        const TRect square = GetDabSquare(dab);
        if (!IsInsideRegion(square, region)) {
            addRun();
            region.AddRect(square);
            rect.Include(square);
            continue;
        }
        TRect cells = square;
        cells.ToCells(region.GetCellSize());
        if (run.IsEmpty() || !(cells == runCells)) {
            addRun();
            runCells = cells;
        }
        run.Include(square);
    }
    addRun();
}

} // namespace vask
