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

// The cells a square inside the image touches, by the pixel origins of its
// first and last cell.
struct TSquareCells {
    int32_t m_firstX = 0;
    int32_t m_firstY = 0;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
};

TSquareCells GetSquareCells(const TRect& square, int32_t cell)
{
    TSquareCells cells;
    cells.m_firstX = square.x - square.x % cell;
    cells.m_firstY = square.y - square.y % cell;
    cells.m_lastX = square.GetRight() - 1 - (square.GetRight() - 1) % cell;
    cells.m_lastY = square.GetBottom() - 1 - (square.GetBottom() - 1) % cell;
    return cells;
}

// Whether a square inside the image touches exactly these cells.
bool IsOverCells(const TRect& square, const TSquareCells& cells, int32_t cell)
{
    const auto within = [cell](int32_t v, int32_t origin) { return v >= origin && v - origin < cell; };
    return within(square.x, cells.m_firstX) && within(square.y, cells.m_firstY) &&
           within(square.GetRight() - 1, cells.m_lastX) && within(square.GetBottom() - 1, cells.m_lastY);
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
    const int32_t cell = region.GetCellSize();
    TRect run;
    TSquareCells runCells;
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
        if (run.IsEmpty() || !IsOverCells(square, runCells, cell)) {
            addRun();
            runCells = GetSquareCells(square, cell);
        }
        run.Include(square);
    }
    addRun();
}

} // namespace vask
