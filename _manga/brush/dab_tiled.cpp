#include "_manga/brush/dab_tiled.h"

#include "_manga/brush/work_list.h"
#include "_manga/pixel/dab_falloff.h"
#include "_manga/core/dirty_region.h"
#include "_manga/core/parallel.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/raster/dab_flat.h"
#include "_manga/raster/dab_tile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vask {

namespace {

constexpr int32_t kCellSize = 128;
// From this many queued cells on they are drawn through the work list.
constexpr int32_t kParallelMinQueued = 16;
// Soft dabs above this radius read a falloff table; smaller ones evaluate the bell.
constexpr double kFalloffTableMinRadius = 3.0;

// Whether a whole-tile fill with the colour stands for the record's pixels.
template <class TPixel>
bool IsPlainColourRecord(const TDabParam<TPixel>&)
{
    return true;
}

bool IsPlainColourRecord(const TDabParam<TPixel64>& param)
{
    return param.m_cloneSource == nullptr && param.m_displacementSource == nullptr && param.m_keepAlpha == 0 &&
           param.m_alphaLerp == 0;
}

// How many corners of the cell at (x0, y0) lie strictly inside the circle.
int32_t CountCellCornersInside(const TDabCircle& circle, int32_t x0, int32_t y0)
{
    int32_t inside = 0;
    for (int32_t j = 0; j <= 1; ++j) {
        for (int32_t i = 0; i <= 1; ++i) {
            const double dx = x0 + i * kCellSize - circle.m_x;
            const double dy = y0 + j * kCellSize - circle.m_y;
            // A corner more than a pixel beyond the radius along one axis
            // lies outside without a root: the root of the sum is at least
            // that distance. Most corners of a small dab's cell are.
            if (std::fabs(dx) >= circle.m_radius + 1.0 || std::fabs(dy) >= circle.m_radius + 1.0)
                continue;
            inside += std::sqrt(dx * dx + dy * dy) < circle.m_radius ? 1 : 0;
        }
    }
    return inside;
}

// Whether the centre or one of the four points just beyond the circle's
// extremes (each coordinate truncated) lies in the cell at (x0, y0): the
// circle then reaches into a cell none of whose corners it holds.
bool ProbeReachesCell(const TDabCircle& circle, int32_t x0, int32_t y0)
{
    const auto inCell = [x0, y0](double x, double y) {
        const double px = std::trunc(x);
        const double py = std::trunc(y);
        return px >= x0 && px < x0 + kCellSize && py >= y0 && py < y0 + kCellSize;
    };
    // The centre first: a small dab's cell mostly holds it.
    const double x = circle.m_x;
    const double y = circle.m_y;
    const double reach = circle.m_radius + 1.0;
    return inCell(x, y) || inCell(x, y - reach) || inCell(x, y + reach) || inCell(x - reach, y) ||
           inCell(x + reach, y);
}

struct TQueuedCell {
    int32_t m_col = 0;
    int32_t m_row = 0;
    uint32_t m_whole = 0;
};

// What the calling thread's calls reuse, so that a small dab allocates
// nothing: the list of queued cells (emptied by each call) and the falloff,
// which keeps its table from dab to dab while the table's entries stay the
// same.
struct TDispatchScratch {
    std::vector<TQueuedCell> m_queue;
    CDabFalloff m_falloff;
};

TDispatchScratch& GetDispatchScratch()
{
    thread_local TDispatchScratch s_scratch;
    s_scratch.m_queue.clear();
    return s_scratch;
}

// One call of DrawDabTiled.
template <class TTile>
class CDabTileDispatch {
public:
    typedef typename TTile::TImageType TImage;
    typedef typename TTile::TPixel TPixel;

    CDabTileDispatch(const TDabParam<TPixel>& param, TTile& target, const TDabCircle& circle, const TDabMask& mask,
                     TDabBlitStats& stats)
        : m_param(param), m_target(target), m_circle(circle), m_mask(mask), m_stats(stats),
          m_scratch(GetDispatchScratch()), m_queue(m_scratch.m_queue)
    {
    }

    bool Run();

private:
    static constexpr uint32_t kFull = TDabOpacity<TPixel>::kFull;

    void ClassifyCell(int32_t col, int32_t row);
    bool CanFillWholeCell(int32_t col, int32_t row) const;
    void BuildFalloffTable();
    void DrawQueuedCells();
    bool MakeTask(const TQueuedCell& cell, TDabTileTask<TImage>& task);

    const TDabParam<TPixel>& m_param;
    TTile& m_target;
    const TDabCircle& m_circle;
    const TDabMask& m_mask;
    TDabBlitStats& m_stats;
    TRect m_box;
    TPixel m_fill = TPixel();
    TDispatchScratch& m_scratch;
    std::vector<TQueuedCell>& m_queue;
    const int32_t* m_falloffTable = nullptr; // this dab's, when it has one
};

template <class TTile>
bool CDabTileDispatch<TTile>::Run()
{
    m_stats = TDabBlitStats();
    m_stats.m_flag = 1;
    if (!(m_circle.m_radius > 0.0) || !GetDabBounds(m_circle, m_target, m_box))
        return false;
    TRect cells(0, 0, 1, 1);
    if (!FindSingleCell(m_box, kCellSize, cells.x, cells.y)) {
        cells = m_box;
        cells.ToCells(kCellSize);
    }
    m_stats.m_cells = cells.w * cells.h;
    m_fill = ScaleByDabOpacity(m_param.m_value, m_param);

    for (int32_t row = cells.y; row < cells.y + cells.h; ++row) {
        for (int32_t col = cells.x; col < cells.x + cells.w; ++col)
            ClassifyCell(col, row);
    }
    BuildFalloffTable();
    DrawQueuedCells();
    return true;
}

template <class TTile>
void CDabTileDispatch<TTile>::ClassifyCell(int32_t col, int32_t row)
{
    TPixel value;
    const TImage* tile = m_target.GetTileOrValue(col, row, value);
    const int32_t x0 = col * kCellSize;
    const int32_t y0 = row * kCellSize;
    const int32_t corners = CountCellCornersInside(m_circle, x0, y0);
    uint32_t whole = 0;
    if (corners == 0 && !ProbeReachesCell(m_circle, x0, y0)) {
        ++m_stats.m_skipped;
        return;
    }
    if (corners == 4 && !m_param.m_soft && !m_param.m_keepInterior && CanFillWholeCell(col, row)) {
        const bool empty = tile == nullptr && TTileFormat<TImage>::Bits(value) == 0;
        if (empty || m_param.m_opacity == kFull) {
            m_target.FillTile(col, row, m_fill);
            ++m_stats.m_filled;
            return;
        }
        whole = 1;
    }
    m_queue.push_back(TQueuedCell{col, row, whole});
    ++m_stats.m_queued;
}

// The shortcut: a plain colour record without max mode, texture or
// no-shortcut, and a mask (if any) whose cell is absent and fully selected.
template <class TTile>
bool CDabTileDispatch<TTile>::CanFillWholeCell(int32_t col, int32_t row) const
{
    if (m_param.m_maximum || m_mask.m_texture != nullptr || m_param.m_noShortcut || !IsPlainColourRecord(m_param))
        return false;
    if (m_mask.m_mask == nullptr)
        return true;
    TPixel8 maskValue;
    return m_mask.m_mask->GetTileOrValue(col, row, maskValue) == nullptr && maskValue.m_v == 255;
}

template <class TTile>
void CDabTileDispatch<TTile>::BuildFalloffTable()
{
    if (!m_param.m_soft || !(m_circle.m_radius > kFalloffTableMinRadius))
        return;
    CDabFalloff& falloff = m_scratch.m_falloff;
    falloff.Setup(m_circle.m_radius, static_cast<int32_t>(kFull), m_param.m_falloffKind, m_param.m_exponent);
    m_falloffTable = falloff.m_table;
}

template <class TTile>
void CDabTileDispatch<TTile>::DrawQueuedCells()
{
    const bool parallel = m_queue.size() >= static_cast<size_t>(kParallelMinQueued);
    std::vector<TDabTileTask<TImage>> tasks;
    for (const TQueuedCell& cell : m_queue) {
        TDabTileTask<TImage> task;
        if (!MakeTask(cell, task))
            continue;
        if (parallel)
            tasks.push_back(task);
        else
            DrawDabTileTask(task);
    }
    if (!parallel)
        return;
    ParallelForItems<TDabTileTask<TImage>, DrawDabTileTask>(tasks, 0);
    m_stats.m_threads = GetThreadCount();
}

// The mask tile or value of the cell and its target tile, created; false
// when the mask cell is uniformly 0 or the tile cannot be had.
template <class TTile>
bool CDabTileDispatch<TTile>::MakeTask(const TQueuedCell& cell, TDabTileTask<TImage>& task)
{
    TDabTarget& job = task.m_job;
    if (m_mask.m_mask != nullptr) {
        TPixel8 maskValue;
        job.m_mask = m_mask.m_mask->GetTileOrValue(cell.m_col, cell.m_row, maskValue);
        job.m_maskOpacity = maskValue.m_v;
        if (job.m_mask == nullptr && maskValue.m_v == 0)
            return false;
    }
    task.m_tile = m_target.GetTileForWrite(cell.m_col, cell.m_row);
    if (task.m_tile == nullptr)
        return false;
    task.m_param = &m_param;
    job.m_originX = cell.m_col * kCellSize;
    job.m_originY = cell.m_row * kCellSize;
    job.m_centreX = m_circle.m_x;
    job.m_centreY = m_circle.m_y;
    job.m_radius = m_circle.m_radius;
    TRect clip = m_box;
    clip.Offset(-job.m_originX, -job.m_originY);
    clip = GetIntersectRect(clip, TRect(0, 0, kCellSize, kCellSize));
    job.m_rectX = clip.x;
    job.m_rectY = clip.y;
    job.m_rectW = clip.w;
    job.m_rectH = clip.h;
    job.m_whole = cell.m_whole;
    job.m_falloff = reinterpret_cast<const uint32_t*>(m_falloffTable);
    job.m_texture = m_mask.m_texture;
    job.m_textureOffsetX = m_mask.m_textureOffsetX;
    job.m_textureOffsetY = m_mask.m_textureOffsetY;
    job.m_textureMode = m_mask.m_textureMode;
    job.m_textureStrength = static_cast<uint32_t>(std::clamp(m_mask.m_textureStrength, 0, 255));
    return true;
}

template <class TTile>
bool DispatchDab(const TDabParam<typename TTile::TPixel>& param, TTile& target, const TDabCircle& circle,
                 const TDabMask& mask, TDabBlitStats& stats)
{
    CDabTileDispatch<TTile> dispatch(param, target, circle, mask, stats);
    return dispatch.Run();
}

} // namespace

void DrawDabTileTask(TDabTileTask<CImage8>& task)
{
    DrawDabFlat(*task.m_param, *task.m_tile, task.m_job);
}

void DrawDabTileTask(TDabTileTask<CImage16>& task)
{
    DrawDabFlat(*task.m_param, *task.m_tile, task.m_job);
}

void DrawDabTileTask(TDabTileTask<CImage64>& task)
{
    DrawDabFlat(*task.m_param, *task.m_tile, task.m_job);
}

bool DrawDabTiled(const TDabParam<TPixel8>& param, CImageTile8& target, const TDabCircle& circle,
                  const TDabMask& mask, TDabBlitStats& stats)
{
    return DispatchDab(param, target, circle, mask, stats);
}

bool DrawDabTiled(const TDabParam<TPixel16>& param, CImageTile16& target, const TDabCircle& circle,
                  const TDabMask& mask, TDabBlitStats& stats)
{
    return DispatchDab(param, target, circle, mask, stats);
}

bool DrawDabTiled(const TDabParam<TPixel64>& param, CImageTile64& target, const TDabCircle& circle,
                  const TDabMask& mask, TDabBlitStats& stats)
{
    return DispatchDab(param, target, circle, mask, stats);
}

bool DrawDabTiled(const TDabParam<TPixel8>& param, CImageTile8& target, const TDabCircle& circle,
                  const TDabMask& mask)
{
    TDabBlitStats stats;
    return DrawDabTiled(param, target, circle, mask, stats);
}

bool DrawDabTiled(const TDabParam<TPixel16>& param, CImageTile16& target, const TDabCircle& circle,
                  const TDabMask& mask)
{
    TDabBlitStats stats;
    return DrawDabTiled(param, target, circle, mask, stats);
}

bool DrawDabTiled(const TDabParam<TPixel64>& param, CImageTile64& target, const TDabCircle& circle,
                  const TDabMask& mask)
{
    TDabBlitStats stats;
    return DrawDabTiled(param, target, circle, mask, stats);
}

} // namespace vask
