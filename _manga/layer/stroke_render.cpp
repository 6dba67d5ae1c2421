// Rendering the recorded strokes of a pen layer in time-boxed steps: by
// pending cells (each rebuilt from every stroke over it, in parallel batches)
// or stroke by stroke with the brush engine.
#include "_manga/layer/stroke_list.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/dab_cells.h"
#include "_manga/core/parallel.h"
#include "_manga/core/timing.h"
#include "_manga/layer/layer_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/layer/work_items.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kRenderCell = 128;
// Cells of one parallel batch between two looks at the clock.
const size_t kBatchCells = 64;
// Budget of one slice of a stroke in stroke-by-stroke mode.
const uint32_t kStrokeSliceMs = 50;

int32_t NowMs()
{
    return static_cast<int32_t>(GetTimeMs());
}

// Empties a tiled image: every tile dropped, values back to the default.
void EmptyImage(CImageTile32& image)
{
    image.Clear();
}

// target's cells under rect become copies of source's (same size only).
void CopyCells(const CImageTile32& source, CImageTile32& target, const TRect& rect)
{
    if (target.m_width == source.m_width && target.m_height == source.m_height)
        target.CopyTilesInRect(source, &rect);
}

// Whether the rectangles share a pixel (their intersection has some width and height).
bool Meets(const TRect& a, const TRect& b)
{
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) && std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

// The record's dabs whose bounds meet the cell drawn into its part of it. A
// run of square dabs is passed over whole when its rectangle misses the
// cell, and drawn whole when the cell holds the rectangle (each square,
// covering some pixel, then meets it).
void DrawDabsMeeting(CBrushEngine& engine, const TStrokeRecord& record, const TRect& cell, const TRect& part)
{
    // A record's dabs share its stroke and brush: their bounds are all
    // squares or all tip images.
    const bool tipImages = HasTipImageBounds(record.m_dabs.front(), 0);
    const bool runs = !tipImages && record.HasDabRuns();
    const size_t count = record.m_dabs.size();
    CCellCoverage coverage(engine, part);
    for (size_t first = 0; first < count; first += TStrokeRecord::kDabRunLength) {
        const size_t end = std::min(count, first + TStrokeRecord::kDabRunLength);
        bool inside = false;
        if (runs) {
            const TRect& run = record.m_dabRuns[first / TStrokeRecord::kDabRunLength];
            if (!Meets(run, cell))
                continue;
            inside = cell.ContainsRect(run);
        }
        for (size_t i = first; i < end; ++i) {
            const TDab& dab = record.m_dabs[i];
            TRect bounds;
            if (!inside && !Meets(tipImages ? GetUnifiedDabBounds(bounds, engine, dab, 0)
                                            : GetDabSquareBounds(bounds, dab),
                                  cell))
                continue;
            coverage.Draw(dab);
        }
    }
}

} // namespace

bool CStrokeList::IsAreaMode() const
{
    return m_layer == nullptr || m_layer->GetSettings().m_penRenderByArea != 0;
}

CDirtyRegion CStrokeList::GetStrokesArea(int32_t width, int32_t height) const
{
    CDirtyRegion area(width, height, kRenderCell);
    for (const TStrokeRecord& record : m_items) {
        if (record.m_dirty != 0 || record.m_bounds.IsEmpty()) {
            area.AddRegion(record.m_area);
            continue;
        }
        // A prepared stroke's cells all lie under its bounds.
        TRect cells = record.m_bounds;
        cells.ToCells(record.m_area.GetCellSize());
        for (int32_t row = cells.y; row < cells.GetBottom(); ++row) {
            for (int32_t col = cells.x; col < cells.GetRight(); ++col) {
                const TDirtyCell* cell = record.m_area.GetCell(col, row);
                if (cell != nullptr && cell->m_marked && !cell->m_rect.IsEmpty())
                    area.AddRect(cell->m_rect);
            }
        }
    }
    return area;
}

void CStrokeList::BeginRender(CImageTile32& targetA, CImageTile32& targetB, int32_t dpi)
{
    m_renderTime = NowMs();
    m_rendering = 1;
    m_next = 0;
    m_dabPos = 0;
    m_dpi = dpi;
    const int32_t width = targetA.m_width;
    const int32_t height = targetA.m_height;
    EmptyImage(m_image);
    if (m_image.m_width != width || m_image.m_height != height)
        m_image.Resize(width, height);
    m_frame.Set(0, 0, width, height);
    const bool byArea = IsAreaMode();
    if (!byArea) {
        EmptyImage(targetA);
        EmptyImage(targetB);
        if (m_layer != nullptr && m_layer->GetLevels32().m_levels[0] != nullptr)
            ClearReductionLevels<CImageTile32>(m_layer->GetLevels32());
    }
    m_changed.Init(width, height, kRenderCell, true);
    m_buffer.Resize(width, height);
    m_engine.SetCanvasInfo(width, height, m_dpi, 0.0, 1.0);
    m_engine.SetTarget32(nullptr, &m_image, &targetB, nullptr, &m_buffer, nullptr);
    if (byArea && m_needsFullPrepare != 0) {
        m_needsFullPrepare = 0;
        Prepare();
        m_pending = GetStrokesArea(width, height);
    }
}

void CStrokeList::RenderStep(CImageTile32& targetA, CImageTile32& targetB, bool& finished, int32_t budgetMs)
{
    finished = false;
    if (m_rendering == 0)
        return;
    if (IsAreaMode())
        RenderPendingTimed(targetA, targetB, finished, budgetMs);
    else
        RenderStrokesTimed(targetA, targetB, finished, budgetMs);
}

void CStrokeList::RenderPendingTimed(CImageTile32& targetA, CImageTile32& targetB, bool& finished,
                                     int32_t budgetMs)
{
    finished = false;
    const int64_t start = GetTimeMs();
    // Cells are rebuilt in place in the layer when it has the render's size,
    // so that its tiles are written once and no third image is faulted in;
    // otherwise in the list's own image, which no target then receives.
    const bool inPlace = targetA.m_width == m_image.m_width && targetA.m_height == m_image.m_height;
    m_engine.SetTarget32(nullptr, inPlace ? &targetA : &m_image, &targetB, nullptr, &m_buffer, nullptr);
    m_cellCopy = inPlace ? &targetB : nullptr;
    std::vector<TRect> cells;
    m_pending.GetRects(cells);
    CDirtyRegion done(targetA.m_width, targetA.m_height, kRenderCell);
    size_t p = 0;
    if (cells.empty())
        finished = true;
    while (!cells.empty()) {
        const size_t count = IsMultiThread() ? std::min(cells.size() - p, kBatchCells) : 1;
        std::vector<TStrokeRectItem> items;
        for (size_t i = p; i < p + count; ++i) {
            done.MarkCell(cells[i].x / kRenderCell, cells[i].y / kRenderCell, &cells[i]);
            m_pending.ClearCell(cells[i].x / kRenderCell, cells[i].y / kRenderCell);
            items.push_back(TStrokeRectItem{this, cells[i]});
        }
        RunWorkItemsBatched(items, 0);
        p += count;
        if (GetTimeMs() - start >= budgetMs)
            break;
        if (p >= cells.size()) {
            finished = true;
            break;
        }
    }
    m_changed = done;
    m_cellCopy = nullptr;
    if (finished) {
        m_rendering = 0;
        m_renderTime = NowMs() - m_renderTime;
    }
}

void CStrokeList::RenderCell(const TRect& cell)
{
    CImageTile32& layer = *m_engine.GetTarget().m_layer32;
    ClearTileCell(layer, cell);
    for (const TStrokeRecord& record : m_items) {
        if (record.m_dabs.empty() || !Meets(record.m_bounds, cell))
            continue;
        // The stroke's part of the cell: its coverage never reaches further.
        const TRect part = GetIntersectRect(record.m_bounds, cell);
        DrawDabsMeeting(m_engine, record, cell, part);
        CompositeCell(m_engine, record.m_dabs.front(), part);
    }
    // Copied while its tiles are still in the cache.
    if (m_cellCopy != nullptr)
        CopyCells(layer, *m_cellCopy, cell);
}

void CStrokeList::RenderStrokesTimed(CImageTile32& targetA, CImageTile32& targetB, bool& finished,
                                     int32_t budgetMs)
{
    const int64_t start = GetTimeMs();
    do {
        RenderNextStroke(targetA, targetB, finished);
    } while (!finished && GetTimeMs() - start < budgetMs);
}

void CStrokeList::RenderNextStroke(CImageTile32& targetA, CImageTile32& targetB, bool& finished)
{
    finished = false;
    if (m_rendering == 0)
        return;
    if (m_next >= GetCount()) {
        m_rendering = 0;
        m_renderTime = NowMs() - m_renderTime;
        finished = true;
        return;
    }
    if (RenderStroke(targetA, targetB, m_items[static_cast<size_t>(m_next)]))
        ++m_next;
}

void CStrokeList::BindBrushImages(TStrokeRecord& record)
{
    CMangaDoc* doc = m_layer != nullptr ? m_layer->GetDoc() : nullptr;
    CBrushEnv* env = doc != nullptr ? GetLayerDocBrushEnv(*doc) : nullptr;
    if (env == nullptr)
        return;
    TBrushImages& images = env->GetBrushImages();
    const WString key = record.m_brush.GetResourceKey();
    if (key != m_imageKey) {
        LoadBrushImages(images, record.m_brush);
        m_imageKey = key;
        return;
    }
    TUnifiedTip& block = record.m_brush.m_unified.m_blocks[0];
    block.SetImageCache(nullptr);
    block.SetTextureImages(nullptr, nullptr);
    if (!record.m_brush.GetFirstTip(0).m_file.empty())
        block.SetImageCache(&images.m_tips[0]);
    if (!block.m_textureFile.empty())
        block.SetTextureImages(&images.m_textureSources[0], &images.m_textureWorks[0]);
}

bool CStrokeList::RenderStroke(CImageTile32& targetA, CImageTile32& targetB, TStrokeRecord& record)
{
    m_engine.SetTarget32(nullptr, &m_image, &targetB, nullptr, &m_buffer, nullptr);
    record.Repoint();
    BindBrushImages(record);
    if (m_dabPos == 0) {
        m_engine.SetDrawType(record.m_drawType);
        m_engine.SetEraseMode(record.m_color.m_erase);
        m_engine.SetSymmetry(record.m_symmetry);
    }
    record.m_color.m_size = record.m_brush.GetSize();
    record.m_color.m_opacity = record.m_brush.m_alpha;
    if (Meets(m_frame, record.m_bounds)) {
        const bool drew = m_engine.ReplayDabs(record.m_dabs, record.m_samples, record.m_color, record.m_bounds,
                                              record.m_area, m_dabPos, kStrokeSliceMs);
        if (drew) {
            CopyCells(m_image, targetA, record.m_bounds);
            m_changed.AddRegion(record.m_area);
        }
        if (m_dabPos != 0)
            return false;
    }
    if (!record.m_bounds.IsEmpty())
        CopyCells(m_image, targetB, record.m_bounds);
    m_buffer.Clear(true, false);
    return true;
}

} // namespace vask
