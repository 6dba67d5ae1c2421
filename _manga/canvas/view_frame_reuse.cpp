// The update pipeline's shortcuts for a whole update that follows another:
// with the same key and the same tile versions the layer image stands; with
// a few tiles changed only their squares are composed again; after a scroll
// of an unturned, unscaled view the display image moves, only the uncovered
// strips and the cells under overlay marks are composed, and the layer
// image's other cells are taken from the display when something needs them.
#include "_manga/canvas/manga_view.h"

#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/brush/tool_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

namespace vask {

namespace {

const size_t kWholeComposeShare = 4;

// What a scroll composes where it uncovered the image: the runs, with the
// placements that meet them.
struct TScrollFill {
    CMangaView* m_view;
    const std::vector<TTilePlacement>* m_placements;
    const std::vector<TRect>* m_runs;
    int32_t m_up;
    TRect m_covered;
};

// One part of an image moved by (dx, dy) in place: its rows when dy is 0,
// else its columns (of every row); then the uncovered runs inside the part
// composed.
struct TScrollJob {
    CImage32* m_image;
    int32_t m_dx;
    int32_t m_dy;
    int32_t m_first;
    int32_t m_count;
    const TScrollFill* m_fill;
};

// Rows of a band of recomposed cells: a display tile's. A scroll job moves
// as many rows between the composes of their uncovered pixels, so that the
// pixels the move read last are still in cache.
const int32_t kColumnBandRows = 128;

// Rows first .. first + count - 1 moved sideways by dx (dy 0); the uncovered
// pixels keep what they held.
void ScrollRows(CImage32& image, int32_t dx, int32_t first, int32_t count)
{
    const int32_t keep = image.GetWidth() - std::abs(dx);
    const size_t bytes = static_cast<size_t>(keep) * sizeof(TPixel32);
    for (int32_t y = first; y < first + count; ++y) {
        TPixel32* row = image.PixelPtrUnchecked(0, y);
        if (dx > 0)
            std::memmove(row + dx, row, bytes);
        else
            std::memmove(row, row - dx, bytes);
    }
}

// Columns first .. first + count - 1 of every row moved by (dx, dy), rows in
// an order that reads every source row before it is overwritten.
void ScrollColumns(CImage32& image, int32_t dx, int32_t dy, int32_t first, int32_t count)
{
    const int32_t h = image.GetHeight();
    const int32_t w = image.GetWidth();
    const int32_t x0 = std::max(first, dx > 0 ? dx : 0);
    const int32_t x1 = std::min(first + count, dx < 0 ? w + dx : w);
    if (x1 <= x0)
        return;
    const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(TPixel32);
    const int32_t rows = h - std::abs(dy);
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t y = dy > 0 ? h - 1 - k : k;
        std::memmove(image.PixelPtrUnchecked(x0, y), image.PixelPtrUnchecked(x0 - dx, y - dy), bytes);
    }
}

// The fill's runs composed where they meet part.
void FillUncovered(const TScrollFill& fill, CImage32& image, const TRect& part)
{
    for (const TRect& run : *fill.m_runs) {
        const TRect r = GetIntersectRect(run, part);
        if (!r.IsEmpty())
            fill.m_view->RecomposeRect(image, *fill.m_placements, fill.m_up, r, fill.m_covered);
    }
}

void ScrollJob(void* param)
{
    const TScrollJob& job = *static_cast<const TScrollJob*>(static_cast<TParallelFuncParam*>(param)->GetData());
    CImage32& image = *job.m_image;
    if (job.m_dy != 0) {
        // The uncovered rows are the ones the move read last.
        ScrollColumns(image, job.m_dx, job.m_dy, job.m_first, job.m_count);
        FillUncovered(*job.m_fill, image, TRect(job.m_first, 0, job.m_count, image.GetHeight()));
        return;
    }
    const int32_t end = job.m_first + job.m_count;
    for (int32_t y = job.m_first; y < end; y += kColumnBandRows) {
        const int32_t rows = std::min(kColumnBandRows, end - y);
        ScrollRows(image, job.m_dx, y, rows);
        FillUncovered(*job.m_fill, image, TRect(0, y, image.GetWidth(), rows));
    }
}

// The image moved by (dx, dy), the fill composed into what the move
// uncovered, on the worker threads when the move keeps rows or columns
// apart (a sideways or an upright move).
void ScrollImage(CImage32& image, int32_t dx, int32_t dy, const TScrollFill& fill)
{
    const bool rows = dy == 0;
    const int32_t extent = rows ? image.GetHeight() : image.GetWidth();
    const int32_t parts = IsMultiThread() && (rows || dx == 0) ? GetThreadCount() : 1;
    const int32_t step = (extent + parts - 1) / parts;
    std::vector<TScrollJob> jobs;
    for (int32_t first = 0; first < extent; first += step)
        jobs.push_back(TScrollJob{&image, dx, dy, first, std::min(step, extent - first), &fill});
    TParallelFunc job(ScrollJob);
    ParallelForEach(job, jobs);
}

// Recomposed layer pixels past which the work is shared out.
const int64_t kParallelPixels = 0x3FFFF;

// One task of the parallel recompose: some of the cell runs.
struct TRecomposeJob {
    CMangaView* m_view;
    CImage32* m_target;
    const std::vector<TTilePlacement>* m_placements;
    const std::vector<TRect>* m_runs;
    std::vector<int32_t> m_items;
    int32_t m_up;
    TRect m_covered;
};

void RecomposeJob(void* param)
{
    TParallelFuncParam* p = static_cast<TParallelFuncParam*>(param);
    const TRecomposeJob& job = *static_cast<const TRecomposeJob*>(p->GetData());
    for (int32_t item : job.m_items)
        job.m_view->RecomposeRect(*job.m_target, *job.m_placements, job.m_up, (*job.m_runs)[static_cast<size_t>(item)],
                                  job.m_covered);
}

// Two coordinates as one key.
uint64_t PairKey(int32_t high, int32_t low)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low);
}

uint64_t TileCorner(const TRect& tile)
{
    return PairKey(tile.x, tile.y);
}

// The indices of the listed tiles the last frame placed at another version.
// A tile new to the view is left out: it lies in the strips a scroll uncovers.
std::vector<size_t> FindChangedTiles(const std::vector<TRect>& beforeTiles, const std::vector<uint64_t>& beforeVersions,
                                     const std::vector<TRect>& tiles, const std::vector<uint64_t>& versions)
{
    // Corner and version of every tile before, sorted by corner.
    std::vector<std::pair<uint64_t, uint64_t>> before;
    before.reserve(beforeTiles.size());
    for (size_t k = 0; k < beforeTiles.size() && k < beforeVersions.size(); ++k)
        before.emplace_back(TileCorner(beforeTiles[k]), beforeVersions[k]);
    std::sort(before.begin(), before.end());
    std::vector<size_t> changed;
    for (size_t k = 0; k < tiles.size() && k < versions.size(); ++k) {
        const uint64_t corner = TileCorner(tiles[k]);
        const auto found = std::lower_bound(before.begin(), before.end(), std::make_pair(corner, uint64_t{0}));
        if (found != before.end() && found->first == corner && found->second != versions[k])
            changed.push_back(k);
    }
    return changed;
}

// The runs with every run that continues one above it (same columns, the
// next row) joined to it, cut again into bands of kColumnBandRows rows: a
// column of cells is composed tile by tile rather than cell row by cell
// row, in parts the workers can share.
std::vector<TRect> JoinIntoColumnBands(const std::vector<TRect>& runs)
{
    std::vector<TRect> columns;
    std::unordered_map<uint64_t, size_t> open;
    for (const TRect& run : runs) {
        const uint64_t key = PairKey(run.x, run.w);
        const auto found = open.find(key);
        if (found != open.end() && columns[found->second].GetBottom() == run.y) {
            columns[found->second].h += run.h;
            continue;
        }
        open[key] = columns.size();
        columns.push_back(run);
    }
    std::vector<TRect> bands;
    for (const TRect& column : columns)
        for (int32_t y = column.y; y < column.GetBottom(); y += kColumnBandRows)
            bands.push_back(TRect(column.x, y, column.w, std::min(kColumnBandRows, column.GetBottom() - y)));
    return bands;
}

} // namespace

TViewFrameKey CMangaView::MakeFrameKey(const TViewUpdate& options) const
{
    const CMangaSettings& settings = *m_doc->GetSettings();
    const CToolState* tools = m_doc->GetToolState();
    const CSnapRuler* ruler = m_doc->GetSnapRuler();
    TViewFrameKey key;
    key.m_viewW = m_width;
    key.m_viewH = m_height;
    key.m_workW = m_workImage.GetWidth();
    key.m_workH = m_workImage.GetHeight();
    key.m_docW = m_doc->GetWidth();
    key.m_docH = m_doc->GetHeight();
    key.m_zoom = m_transform->GetZoom();
    key.m_angle = m_transform->GetAngle();
    key.m_scaleX = m_transform->GetScaleX();
    key.m_scaleY = m_transform->GetScaleY();
    const TViewMipChoice choice(key.m_zoom);
    key.m_levelScale = choice.m_levelScale;
    key.m_level = choice.m_level;
    key.m_factor = m_tileFactor;
    key.m_residual = m_residualScale;
    key.m_originX = m_workOriginX;
    key.m_originY = m_workOriginY;
    key.m_outside = settings.m_outsideColor;
    key.m_smooth = UseSmoothing(m_residualScale, key.m_angle, options) ? 1 : 0;
    key.m_plain = IsDirectLayer(options) ? 1 : 0;
    key.m_docOverlays = !options.m_quick && HasOverlaysOn() ? 1 : 0;
    key.m_gridSuppressed = tools != nullptr && tools->IsBrushGroup() && ruler != nullptr && ruler->IsGrid() ? 1 : 0;
    key.m_dpi = m_doc->GetDpi();
    key.m_grid = settings.m_grid;
    key.m_reusable = options.m_resizeWorkImage != 0 && options.m_timeBudget == 0 &&
                     settings.m_debugUpdateRegion == 0 && typeid(*m_overlay) == typeid(CViewOverlay) &&
                     !(key.m_docOverlays && m_overlay->DrawsSnapMarks());
    return key;
}

std::vector<int32_t> CMangaView::GetListedSlots(double levelScale)
{
    const std::vector<TRect>& rects = m_tileCache->GetTileRects();
    const std::vector<int32_t>& held = m_tileCache->GetTileSlots();
    std::vector<int32_t> slots;
    slots.reserve(rects.size());
    // The slots the tile pass found, where they still hold the tiles, spare
    // a search of the cache's index per tile.
    for (size_t k = 0; k < rects.size(); ++k)
        slots.push_back(m_tileCache->FindSlot(rects[k].x, rects[k].y, levelScale, k < held.size() ? held[k] : -1));
    return slots;
}

std::vector<uint64_t> CMangaView::GetSlotVersions(const std::vector<int32_t>& slots) const
{
    std::vector<uint64_t> versions;
    versions.reserve(slots.size());
    for (int32_t slot : slots)
        versions.push_back(slot == -1 ? 0 : m_tileCache->GetSlot(slot).m_version);
    return versions;
}

void CMangaView::RememberFrame(const TViewUpdate& options, double levelScale)
{
    m_frameKey = MakeFrameKey(options);
    m_frameValid = m_frameKey.m_reusable;
    m_frameTiles = m_tileCache->GetTileRects();
    m_frameVersions = GetSlotVersions(GetListedSlots(levelScale));
}

bool CMangaView::ReuseFrame(const TViewUpdate& options, double levelScale, double factor,
                            std::unique_lock<std::mutex>& frame)
{
    if (!m_frameValid)
        return false;
    const TViewFrameKey key = MakeFrameKey(options);
    if (!key.m_reusable || !key.EqualsButOrigin(m_frameKey))
        return false;
    const std::vector<TRect>& tiles = m_tileCache->GetTileRects();
    // One lookup of every listed tile serves the versions and the placements.
    const std::vector<int32_t> slots = GetListedSlots(levelScale);
    std::vector<uint64_t> versions = GetSlotVersions(slots);
    const int32_t dx = key.m_originX - m_frameKey.m_originX;
    const int32_t dy = key.m_originY - m_frameKey.m_originY;
    const bool same = dx == 0 && dy == 0;
    if (same && versions == m_frameVersions)
        return true;
    if (!key.m_plain || std::abs(dx) >= m_width || std::abs(dy) >= m_height)
        return false;
    const std::vector<size_t> changed = FindChangedTiles(m_frameTiles, m_frameVersions, tiles, versions);
    // Past a quarter of the tiles a whole compose costs less than square by square.
    if (changed.size() * kWholeComposeShare > tiles.size())
        return false;
    m_frameKey = key;
    std::vector<TTilePlacement> placements;
    PlaceListedSlots(TRect(m_doc->GetWidth(), m_doc->GetHeight()), levelScale, factor, slots, placements);
    const int32_t up = key.m_zoom > 1.0 ? static_cast<int32_t>(factor) : 1;
    frame.lock();
    const std::vector<TRect> uncovered = same ? std::vector<TRect>() : ScrollCells(dx, dy);
    for (size_t k : changed) {
        const TRect& square = m_tileCache->GetTileDestRects()[k];
        m_layerStale.Mark(square);
        m_displayStale.Mark(square);
    }
    const TRect covered = GetPlacedBounds(m_layerImage, placements);
    if (!same)
        ScrollDisplay(dx, dy, placements, up, uncovered, covered);
    // Every display cell to present again whose layer pixels are not at hand.
    RecomposeCells(placements, up, m_displayStale, covered);
    m_frameTiles = tiles;
    m_frameVersions.swap(versions);
    return true;
}

std::vector<TRect> CMangaView::ScrollCells(int32_t dx, int32_t dy)
{
    // The layer image stays: where the display shows its moved pixels
    // untouched by overlay marks, they are taken from there when needed.
    m_layerStale.MarkAll();
    // Marks drawn by whoever took the overlay image since the last clear
    // (the selection outline) may be anywhere on the display.
    if (m_overlayTouched)
        m_overlayInk.MarkAll();
    // What the display showed moves along, the overlay marks blended into it too.
    m_displayStale.Include(m_overlayInk);
    m_displayStale.Shift(dx, dy);
    // The overlay stays where it was: its marks go over the moved pixels again.
    m_displayStale.Include(m_overlayInk);
    // The columns the move uncovered, then the rows beside them.
    std::vector<TRect> uncovered;
    const int32_t left = dx > 0 ? dx : 0;
    const int32_t kept = m_width - std::abs(dx);
    if (dx != 0)
        uncovered.push_back(dx > 0 ? TRect(0, 0, dx, m_height) : TRect(kept, 0, -dx, m_height));
    if (dy != 0)
        uncovered.push_back(dy > 0 ? TRect(left, 0, kept, dy) : TRect(left, m_height + dy, kept, -dy));
    return uncovered;
}

void CMangaView::ScrollDisplay(int32_t dx, int32_t dy, const std::vector<TTilePlacement>& placements, int32_t up,
                               const std::vector<TRect>& uncovered, const TRect& covered)
{
    // A cell to present again for another reason (overlay marks, a changed
    // tile, stale moved pixels) is composed whole with the others; in every
    // other cell the strip's pixels alone go straight to the display, the
    // rest of the cell showing the moved pixels.
    std::vector<TRect> runs;
    TRect bounds;
    for (const TRect& strip : uncovered) {
        CViewCells cells;
        cells.Resize(m_width, m_height);
        cells.ClearAll();
        cells.Mark(strip);
        cells.Subtract(m_displayStale);
        for (const TRect& run : cells.GetRuns(strip)) {
            runs.push_back(run);
            bounds.Include(run);
        }
    }
    runs = JoinIntoColumnBands(runs);
    std::vector<TTilePlacement> meeting;
    for (const TTilePlacement& placement : placements)
        if (!GetIntersectRect(placement.m_out, bounds).IsEmpty())
            meeting.push_back(placement);
    // Up or down the page the display moves over its buffer; its pixels
    // stay, and only the runs it uncovered are composed.
    if (dx == 0 && m_viewImage.MoveRows(dy)) {
        RecomposeRuns(m_viewImage, meeting, up, runs, covered);
        return;
    }
    const TScrollFill fill{this, &meeting, &runs, up, covered};
    ScrollImage(m_viewImage, dx, dy, fill);
}

void CMangaView::RecomposeCells(const std::vector<TTilePlacement>& placements, int32_t up, const CViewCells& cells,
                                const TRect& covered)
{
    CViewCells layered = cells;
    layered.Intersect(m_layerStale);
    // Cells without overlay marks go straight to the display, which then
    // shows them as they are; their layer pixels stay left behind, as those
    // of moved display pixels do. The others are composed into the layer
    // image and presented with their marks.
    CViewCells direct = layered;
    direct.Subtract(m_overlayInk);
    layered.Subtract(direct);
    const TRect all(m_width, m_height);
    RecomposeRuns(m_viewImage, placements, up, direct.GetRuns(all), covered);
    m_displayStale.Subtract(direct);
    RecomposeRuns(m_layerImage, placements, up, layered.GetRuns(all), covered);
    m_layerStale.Subtract(layered);
    m_displayStale.Include(layered);
}

void CMangaView::RecomposeRuns(CImage32& target, const std::vector<TTilePlacement>& placements, int32_t up,
                               const std::vector<TRect>& cellRuns, const TRect& covered)
{
    if (cellRuns.empty())
        return;
    const std::vector<TRect> runs = JoinIntoColumnBands(cellRuns);
    int64_t pixels = 0;
    for (const TRect& run : runs)
        pixels += static_cast<int64_t>(run.w) * run.h;
    if (IsMultiThread() && pixels > kParallelPixels) {
        std::vector<TRecomposeJob> jobs;
        for (std::vector<int32_t>& items : SplitWorkItems(runs.size(), 0))
            jobs.push_back(TRecomposeJob{this, &target, &placements, &runs, std::move(items), up, covered});
        TParallelFunc job(RecomposeJob);
        ParallelForEach(job, jobs);
    } else {
        for (const TRect& run : runs)
            RecomposeRect(target, placements, up, run, covered);
    }
}

void CMangaView::EnsureLayerCells(const CViewCells& cells)
{
    CViewCells copy = cells;
    copy.Intersect(m_layerStale);
    if (copy.IsEmpty())
        return;
    TBltContext<CImage32> ctx;
    ctx.m_op = PAINT_COPY;
    for (const TRect& run : copy.GetRuns(TRect(m_width, m_height)))
        Blt<CImage32, CImage32>(ctx, m_layerImage, run.x, run.y, m_viewImage, run);
    m_layerStale.Subtract(copy);
}

void CMangaView::EnsureLayer(const TRect& rect)
{
    if (m_layerStale.IsEmpty())
        return;
    CViewCells cells;
    cells.Resize(m_width, m_height);
    cells.ClearAll();
    cells.Mark(rect);
    EnsureLayerCells(cells);
}

} // namespace vask
