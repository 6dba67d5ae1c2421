// The tile job runner: writes the cells of a layer transform into a tiled
// destination in parallel without locks. Each job (a quadrilateral of
// control points over a source of the destination's depth) is entered in
// the job list of every 128 x 128 destination tile its bounding box, grown
// by one pixel, touches; Run creates the missing tiles on the calling
// thread, then draws every tile with jobs in its own task, its jobs in the
// order they were added, each limited to that tile.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/resample/quad_points.h"
#include "_manga/resample/transform_polygon.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vask {

// Job kinds of the quad transforms, one per destination depth.
enum TTileJobKind : int32_t {
    TILE_JOB_NONE = 0,
    TILE_JOB_QUAD64 = 9,
    TILE_JOB_QUAD32 = 10,
    TILE_JOB_QUAD16 = 11,
    TILE_JOB_QUAD8 = 12,
    TILE_JOB_QUAD1 = 13,
};

// The data of a quad transform job: the resampling parameters (passed
// unchanged to the resampler) and the control points.
struct TQuadJobData {
    TTransformParam m_params;
    TQuadPoints m_points;
    virtual ~TQuadJobData() = default;
};

// A quad transform job over a tiled source of one depth (not owned).
template <class TSrc>
struct TQuadJobSource : TQuadJobData {
    const TSrc* m_source = nullptr;
};

struct TTileJob {
    int32_t m_kind = TILE_JOB_NONE;
    std::unique_ptr<TQuadJobData> m_data;

    // Each replaces the job's data and sets the kind of its depth.
    void SetQuad64(const TTransformParam& params, const TQuadPoints& points, const CImageTile64& src);
    void SetQuad32(const TTransformParam& params, const TQuadPoints& points, const CImageTile32& src);
    void SetQuad16(const TTransformParam& params, const TQuadPoints& points, const CImageTile16& src);
    void SetQuad8(const TTransformParam& params, const TQuadPoints& points, const CImageTile8& src);
    void SetQuad1(const TTransformParam& params, const TQuadPoints& points, const CImageTile1& src);
};

// One job in one tile's list.
struct TTileJobEntry {
    int32_t m_seq;
    int32_t m_kind;
    const TQuadJobData* m_data;
};

// A destination tile to draw: its top-left in destination pixels, its flat
// image of the bound depth (the others null), its job list, and the
// destination's size, in which the cells' rows are worked out.
struct TTileWorkItem {
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    CImage64* m_tile64 = nullptr;
    CImage32* m_tile32 = nullptr;
    CImage16* m_tile16 = nullptr;
    CImage8* m_tile8 = nullptr;
    CImage1* m_tile1 = nullptr;
    const std::vector<TTileJobEntry>* m_jobs = nullptr;
};

class CTileJobRunner {
public:
    explicit CTileJobRunner(CImageTile64& dst);
    explicit CTileJobRunner(CImageTile32& dst);
    explicit CTileJobRunner(CImageTile16& dst);
    explicit CTileJobRunner(CImageTile8& dst);
    explicit CTileJobRunner(CImageTile1& dst);
    ~CTileJobRunner();
    CTileJobRunner(const CTileJobRunner&) = delete;
    CTileJobRunner& operator=(const CTileJobRunner&) = delete;

    // Binds the destination (the others unbound) and sizes the tile lists
    // to its grid.
    void SetTarget(CImageTile64& dst);
    void SetTarget(CImageTile32& dst);
    void SetTarget(CImageTile16& dst);
    void SetTarget(CImageTile8& dst);
    void SetTarget(CImageTile1& dst);

    // A new job of kind 0, owned by the runner.
    TTileJob* NewJob();
    // Enters the job in every tile its region touches, rows top to bottom,
    // left to right; a null job or a kind without a region adds nothing.
    void AddJob(const TTileJob* job);
    // One entry per tile of the tile rectangle inside the grid.
    void AddJobToTiles(const TRect& tiles, int32_t kind, const TQuadJobData* data);
    // Appends an entry with the next sequence number; null, using no number,
    // outside the grid.
    TTileJobEntry* AddTileEntry(int32_t tx, int32_t ty);
    // One work item per tile with entries; absent tiles are created from
    // their uniform value first (left out when that fails).
    void BuildWorkItems();
    // Draws every work item on the parallel-for, then empties every tile's list.
    void Run(TProgressFunc progress);
    void ClearJobs();

    int32_t GetTilesX() const { return m_tilesX; }
    int32_t GetTilesY() const { return m_tilesY; }
    const std::vector<TTileJobEntry>& GetTileJobs(int32_t tx, int32_t ty) const
    {
        return m_tileJobs[static_cast<size_t>(tx) + static_cast<size_t>(m_tilesX) * ty];
    }
    const std::vector<TTileWorkItem>& GetWorkItems() const { return m_workItems; }

private:
    template <class TTile>
    void BindTarget(TTile& dst);
    template <class TTile>
    bool BindTile(TTileWorkItem& item, TTile& dst, int32_t tx, int32_t ty) const;

    CImageTile64* m_dst64 = nullptr;
    CImageTile32* m_dst32 = nullptr;
    CImageTile16* m_dst16 = nullptr;
    CImageTile8* m_dst8 = nullptr;
    CImageTile1* m_dst1 = nullptr;
    std::vector<TTileWorkItem> m_workItems;
    std::vector<std::unique_ptr<TTileJob>> m_jobs;
    int32_t m_nextSeq = 0;
    int32_t m_tilesX = 0;
    int32_t m_tilesY = 0;
    std::vector<std::vector<TTileJobEntry>> m_tileJobs;
};

// Runs RunTileWorkItem over the work items on the parallel-for.
void RunTileWorkItems(const std::vector<TTileWorkItem>& items, TProgressFunc progress);
// The parallel-for's work function: the jobs of one work item in list order.
void RunTileWorkItem(void* param);
// Each draws the entry into the item's tile when it is the quad kind of
// that depth: the tile's part of the cell drawn into the whole destination,
// so that drawing tile by tile gives the pixels of one whole draw.
void RunQuadJob64(const TTileWorkItem& item, const TTileJobEntry& entry);
void RunJob32(const TTileWorkItem& item, const TTileJobEntry& entry);
void RunQuadJob16(const TTileWorkItem& item, const TTileJobEntry& entry);
void RunQuadJob8(const TTileWorkItem& item, const TTileJobEntry& entry);
void RunQuadJob1(const TTileWorkItem& item, const TTileJobEntry& entry);

} // namespace vask
