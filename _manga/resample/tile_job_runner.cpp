/*
 * Turns quad jobs into per-tile work and draws it on the parallel-for. A caller binds a
 * destination, takes a job from NewJob, fills it with the SetQuad method of the destination's
 * depth, passes it to AddJob and finally calls Run. AddJob only records raw pointers in the tile
 * lists, so the job's data and its source image have to stay alive and unchanged until Run has
 * drawn them. The depth is held twice, as the bound destination pointer and as the job kind, and
 * an entry is drawn only where the two agree.
 */
#include "_manga/resample/tile_job_runner.h"

#include "_manga/core/parallel.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vask {

namespace {

// TSrc is deduced from the source image, which fixes the concrete type that DrawQuadInTile later
// casts back to. Only the source's address is kept. The result is owned through the base type,
// which works because TQuadJobData has a virtual destructor.
template <class TSrc>
std::unique_ptr<TQuadJobData> MakeQuadJobData(const TTransformParam& params, const TQuadPoints& points,
                                              const TSrc& src)
{
    std::unique_ptr<TQuadJobSource<TSrc>> data(new TQuadJobSource<TSrc>());
    data->m_params = params;
    data->m_points = points;
    data->m_source = &src;
    return std::unique_ptr<TQuadJobData>(std::move(data));
}

// A range test, so it relies on the five quad kinds being numbered without gaps, 9 to 13.
// TILE_JOB_NONE falls outside it.
bool IsQuadKind(int32_t kind)
{
    return kind >= TILE_JOB_QUAD64 && kind <= TILE_JOB_QUAD1;
}

// A destination position as a pixel coordinate, kept far inside int range.
int32_t ToPixel(double v)
{
    const double limit = 1 << 30;
    // The clamp comes before the cast because converting a double that int32_t cannot hold is
    // undefined. Floor rather than truncation keeps positions left of or above the origin in their
    // own pixel: -0.5 becomes -1, not 0.
    return static_cast<int32_t>(std::floor(std::max(-limit, std::min(limit, v))));
}

// The tile rectangle of the control points' bounding box grown by one pixel.
TRect GetQuadTiles(const TQuadPoints& points)
{
    TRect box;
    bool first = true;
    // The first point replaces the box instead of being included in it, so the default rectangle
    // does not pull the bounds towards itself.
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const TRect pixel(ToPixel(points.m_points[i].m_x), ToPixel(points.m_points[i].m_y), 1, 1);
        if (first)
            box = pixel;
        else
            box.Include(pixel);
        first = false;
    }
    // Growing must come before the conversion to tiles, or a neighbour touched only by the extra
    // pixel would be missed. With 128-pixel tiles, a rightmost point at x = 127.4 lies in pixel
    // 127; the grown box reaches pixel 128, so tile column 1 is listed too.
    box.Inflate(1, 1);
    box.ToCells(CImageTile8::kTileSize);
    return box;
}

template <class TFlat, class TSrc>
void DrawQuadInTile(TFlat* tile, const TTileWorkItem& item, const TTileJobEntry& entry, int32_t kind)
{
    // This test guards the cast below: the kind is the only record of which TQuadJobSource the
    // entry points to. A job of another depth is skipped silently, even though it was entered in
    // the tile lists.
    if (tile == nullptr || entry.m_kind != kind)
        return;
    const auto& data = static_cast<const TQuadJobSource<TSrc>&>(*entry.m_data);
    TransformPolygonTile(data.m_params, *tile, *data.m_source, data.m_points, item.m_x, item.m_y, item.m_frameWidth,
                         item.m_frameHeight);
}

} // namespace

// In each of these setters the data and the kind must change together, since the kind decides how
// the data is cast. Calling one again frees the previous data, which tile entries from an earlier
// AddJob would still point to.
void TTileJob::SetQuad64(const TTransformParam& params, const TQuadPoints& points, const CImageTile64& src)
{
    m_data = MakeQuadJobData(params, points, src);
    m_kind = TILE_JOB_QUAD64;
}

void TTileJob::SetQuad32(const TTransformParam& params, const TQuadPoints& points, const CImageTile32& src)
{
    m_data = MakeQuadJobData(params, points, src);
    m_kind = TILE_JOB_QUAD32;
}

void TTileJob::SetQuad16(const TTransformParam& params, const TQuadPoints& points, const CImageTile16& src)
{
    m_data = MakeQuadJobData(params, points, src);
    m_kind = TILE_JOB_QUAD16;
}

void TTileJob::SetQuad8(const TTransformParam& params, const TQuadPoints& points, const CImageTile8& src)
{
    m_data = MakeQuadJobData(params, points, src);
    m_kind = TILE_JOB_QUAD8;
}

void TTileJob::SetQuad1(const TTransformParam& params, const TQuadPoints& points, const CImageTile1& src)
{
    m_data = MakeQuadJobData(params, points, src);
    m_kind = TILE_JOB_QUAD1;
}

CTileJobRunner::CTileJobRunner(CImageTile64& dst) { SetTarget(dst); }
CTileJobRunner::CTileJobRunner(CImageTile32& dst) { SetTarget(dst); }
CTileJobRunner::CTileJobRunner(CImageTile16& dst) { SetTarget(dst); }
CTileJobRunner::CTileJobRunner(CImageTile8& dst) { SetTarget(dst); }
CTileJobRunner::CTileJobRunner(CImageTile1& dst) { SetTarget(dst); }

CTileJobRunner::~CTileJobRunner()
{
    ClearJobs();
}

// Clears all five destination pointers, so each SetTarget has to call it before storing its own.
// That leaves exactly one set, which BuildWorkItems depends on when it picks the depth.
template <class TTile>
void CTileJobRunner::BindTarget(TTile& dst)
{
    m_dst64 = nullptr;
    m_dst32 = nullptr;
    m_dst16 = nullptr;
    m_dst8 = nullptr;
    m_dst1 = nullptr;
    m_tilesX = dst.m_tilesX;
    m_tilesY = dst.m_tilesY;
    m_tileJobs.resize(static_cast<size_t>(m_tilesX) * static_cast<size_t>(m_tilesY));
}

void CTileJobRunner::SetTarget(CImageTile64& dst)
{
    BindTarget(dst);
    m_dst64 = &dst;
}

void CTileJobRunner::SetTarget(CImageTile32& dst)
{
    BindTarget(dst);
    m_dst32 = &dst;
}

void CTileJobRunner::SetTarget(CImageTile16& dst)
{
    BindTarget(dst);
    m_dst16 = &dst;
}

void CTileJobRunner::SetTarget(CImageTile8& dst)
{
    BindTarget(dst);
    m_dst8 = &dst;
}

void CTileJobRunner::SetTarget(CImageTile1& dst)
{
    BindTarget(dst);
    m_dst1 = &dst;
}

TTileJob* CTileJobRunner::NewJob()
{
    m_jobs.emplace_back(new TTileJob());
    return m_jobs.back().get();
}

// The entries receive the data pointer, not the job, so the job has to be filled before this call.
void CTileJobRunner::AddJob(const TTileJob* job)
{
    if (job == nullptr || !IsQuadKind(job->m_kind) || job->m_data == nullptr)
        return;
    AddJobToTiles(GetQuadTiles(job->m_data->m_points), job->m_kind, job->m_data.get());
}

void CTileJobRunner::AddJobToTiles(const TRect& tiles, int32_t kind, const TQuadJobData* data)
{
    // Clamping to the grid lets a quad lie partly or wholly outside the destination. On a grid 3
    // tiles wide, columns -1 up to 5 become 0 up to 3; a quad entirely outside gives an empty
    // range and adds nothing. It also means AddTileEntry cannot return null in the loop.
    const int32_t top = std::max(tiles.y, 0);
    const int32_t bottom = std::min(tiles.GetBottom(), m_tilesY);
    const int32_t left = std::max(tiles.x, 0);
    const int32_t right = std::min(tiles.GetRight(), m_tilesX);
    for (int32_t ty = top; ty < bottom; ++ty) {
        for (int32_t tx = left; tx < right; ++tx) {
            TTileJobEntry* entry = AddTileEntry(tx, ty);
            entry->m_kind = kind;
            entry->m_data = data;
        }
    }
}

TTileJobEntry* CTileJobRunner::AddTileEntry(int32_t tx, int32_t ty)
{
    if (tx < 0 || ty < 0 || tx >= m_tilesX || ty >= m_tilesY)
        return nullptr;
    auto& list = m_tileJobs[static_cast<size_t>(tx) + static_cast<size_t>(m_tilesX) * ty];
    // Numbers are used up per entry, not per job: a job touching four tiles takes four. The
    // returned pointer is good only until the next entry is added to the same tile, as the list
    // may reallocate.
    list.push_back(TTileJobEntry{m_nextSeq++, TILE_JOB_NONE, nullptr});
    return &list.back();
}

template <class TTile>
bool CTileJobRunner::BindTile(TTileWorkItem& item, TTile& dst, int32_t tx, int32_t ty) const
{
    // Tiles are obtained here, before any task starts, so the tasks never have to change the
    // destination's tile table.
    auto* tile = dst.GetTileForWrite(tx, ty);
    if (tile == nullptr)
        return false;
    item.m_frameWidth = dst.m_width;
    item.m_frameHeight = dst.m_height;
    if constexpr (std::is_same<TTile, CImageTile64>::value)
        item.m_tile64 = tile;
    else if constexpr (std::is_same<TTile, CImageTile32>::value)
        item.m_tile32 = tile;
    else if constexpr (std::is_same<TTile, CImageTile16>::value)
        item.m_tile16 = tile;
    else if constexpr (std::is_same<TTile, CImageTile8>::value)
        item.m_tile8 = tile;
    else
        item.m_tile1 = tile;
    return true;
}

void CTileJobRunner::BuildWorkItems()
{
    for (int32_t ty = 0; ty < m_tilesY; ++ty) {
        for (int32_t tx = 0; tx < m_tilesX; ++tx) {
            const auto& list = GetTileJobs(tx, ty);
            // Tiles without jobs are passed over before BindTile, so they are not created for
            // nothing.
            if (list.empty())
                continue;
            TTileWorkItem item;
            // The tile's origin in destination pixels: column 2 starts at x = 256. The tile size
            // of the 8-bit image serves for all depths.
            item.m_x = tx * CImageTile8::kTileSize;
            item.m_y = ty * CImageTile8::kTileSize;
            // Points into m_tileJobs, so that outer vector must not be resized between building
            // the items and drawing them.
            item.m_jobs = &list;
            bool bound = false;
            if (m_dst64 != nullptr)
                bound = BindTile(item, *m_dst64, tx, ty);
            else if (m_dst32 != nullptr)
                bound = BindTile(item, *m_dst32, tx, ty);
            else if (m_dst16 != nullptr)
                bound = BindTile(item, *m_dst16, tx, ty);
            else if (m_dst8 != nullptr)
                bound = BindTile(item, *m_dst8, tx, ty);
            else if (m_dst1 != nullptr)
                bound = BindTile(item, *m_dst1, tx, ty);
            if (bound)
                m_workItems.push_back(item);
        }
    }
}

void CTileJobRunner::Run(TProgressFunc progress)
{
    if (m_workItems.empty())
        BuildWorkItems();
    RunTileWorkItems(m_workItems, progress);
    // Emptying has to wait until drawing is over, because the work items read these lists through
    // pointers. The lists themselves stay in place, one per tile.
    for (auto& list : m_tileJobs)
        list.clear();
}

// Frees the data that tile entries point to, so entries still waiting to be drawn must not outlive
// this call.
void CTileJobRunner::ClearJobs()
{
    m_jobs.clear();
}

void RunTileWorkItems(const std::vector<TTileWorkItem>& items, TProgressFunc progress)
{
    TParallelFunc job(RunTileWorkItem, progress);
    ParallelForEach(job, items);
}

void RunTileWorkItem(void* param)
{
    // The parallel-for hands over its own parameter object, whose data pointer is one element of
    // the items vector.
    const auto& item = *static_cast<const TTileWorkItem*>(static_cast<const TParallelFuncParam*>(param)->GetData());
    // Jobs of one tile run one after another in this task, so later jobs draw over earlier ones in
    // a fixed order, while different tasks write to different tiles.
    for (const TTileJobEntry& entry : *item.m_jobs) {
        if (item.m_tile64 != nullptr)
            RunQuadJob64(item, entry);
        else if (item.m_tile32 != nullptr)
            RunJob32(item, entry);
        else if (item.m_tile16 != nullptr)
            RunQuadJob16(item, entry);
        else if (item.m_tile8 != nullptr)
            RunQuadJob8(item, entry);
        else
            RunQuadJob1(item, entry);
    }
}

void RunQuadJob64(const TTileWorkItem& item, const TTileJobEntry& entry)
{
    DrawQuadInTile<CImage64, CImageTile64>(item.m_tile64, item, entry, TILE_JOB_QUAD64);
}

void RunJob32(const TTileWorkItem& item, const TTileJobEntry& entry)
{
    DrawQuadInTile<CImage32, CImageTile32>(item.m_tile32, item, entry, TILE_JOB_QUAD32);
}

void RunQuadJob16(const TTileWorkItem& item, const TTileJobEntry& entry)
{
    DrawQuadInTile<CImage16, CImageTile16>(item.m_tile16, item, entry, TILE_JOB_QUAD16);
}

void RunQuadJob8(const TTileWorkItem& item, const TTileJobEntry& entry)
{
    DrawQuadInTile<CImage8, CImageTile8>(item.m_tile8, item, entry, TILE_JOB_QUAD8);
}

void RunQuadJob1(const TTileWorkItem& item, const TTileJobEntry& entry)
{
    DrawQuadInTile<CImage1, CImageTile1>(item.m_tile1, item, entry, TILE_JOB_QUAD1);
}

} // namespace vask
