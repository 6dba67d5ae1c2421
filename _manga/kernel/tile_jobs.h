// The tile walk of the tile-wise filter kernels and the parallel jobs built
// on it: the kernel lists the tiles of its work rectangle that it changes,
// then runs one job per tile on the thread pool. Every tile a job writes is
// created before the jobs start and belongs to that job alone; the mask is
// shared and only read.
#pragma once

#include "_manga/core/parallel.h"
#include "_manga/core/progress.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

// A tile to change: the flat tile, its first pixel in the image, and the
// number of span positions visited up to and including it.
template <class TFlat>
struct TFilterTile {
    TFlat* m_tile;
    int32_t m_x;
    int32_t m_y;
    int64_t m_visited;
};

// The tiles of the span of the work rectangle (GetTileSpan), row by row, left
// to right; positions outside the grid are skipped, and a work rectangle with
// nothing inside the image gives none. Present tiles come for
// writing; absent tiles are created from their uniform value, except that
// the colour forms skip absent tiles of transparent black. A tile that cannot
// be created is skipped. spanSize receives the number of span positions.
std::vector<TFilterTile<CImage8>> CollectFilterTiles(const TFilterContext& ctx, CImageTile8& image,
                                                     int64_t& spanSize);
std::vector<TFilterTile<CImage16>> CollectFilterTiles(const TFilterContext& ctx, CImageTile16& image,
                                                      int64_t& spanSize);
std::vector<TFilterTile<CImage32>> CollectFilterTiles(const TFilterContext& ctx, CImageTile32& image,
                                                      int64_t& spanSize);
std::vector<TFilterTile<CImage64>> CollectFilterTiles(const TFilterContext& ctx, CImageTile64& image,
                                                      int64_t& spanSize);

// SetProgress of the share of the span visited up to the tile; the answer is
// not looked at.
template <class TFlat>
void ReportTileProgress(TProgressFunc progress, const TFilterTile<TFlat>& tile, int64_t spanSize)
{
    SetProgress(progress, static_cast<double>(tile.m_visited) * 100.0 / static_cast<double>(spanSize));
}

// One job of a parallel filter: the tile, its origin, the kernel's
// parameters and the context's mask with its offsets.
template <class TFlat, class TParams>
struct TFilterTileJob {
    TFlat* m_tile;
    int32_t m_x;
    int32_t m_y;
    TParams m_params;
    const CImageTile8* m_mask;
    int32_t m_maskX;
    int32_t m_maskY;

    // The selection of tile pixel (col, row): 255 without a mask, 0 outside it.
    uint32_t GetSelection(int32_t col, int32_t row) const
    {
        return m_mask == nullptr ? 255u : m_mask->GetPixel(m_x + col + m_maskX, m_y + row + m_maskY).m_v;
    }
};

// The worker of a job: the operation, made once per job from the job's
// parameters, gets every pixel of the tile whose selection is not 0 as
// Apply(pixel, selection, x, y) with the pixel's image coordinates.
template <class TOp, class TFlat>
void FilterTileWorker(void* param)
{
    const auto& job = *static_cast<const TFilterTileJob<TFlat, typename TOp::TParams>*>(
        static_cast<const TParallelFuncParam*>(param)->GetData());
    const TOp op(job.m_params);
    for (int32_t row = 0; row < CImageTile8::kTileSize; ++row) {
        auto* pixels = job.m_tile->PixelPtr(0, row);
        for (int32_t col = 0; col < CImageTile8::kTileSize; ++col) {
            const uint32_t m = job.GetSelection(col, row);
            if (m != 0)
                op.Apply(pixels[col], m, job.m_x + col, job.m_y + row);
        }
    }
}

// Makes a job per tile of the colour image the kernel changes and runs the
// operation's worker once per job through ParallelFor (serially when
// multi-threading is off or there is one job), reporting per job; a progress
// answer of false leaves the jobs not yet started undone.
template <class TOp, class TTiled>
void RunFilterTileJobs(const TFilterContext& ctx, TTiled& image, const typename TOp::TParams& params)
{
    typedef typename TTiled::TImageType TFlat;
    int64_t spanSize = 0;
    std::vector<TFilterTileJob<TFlat, typename TOp::TParams>> jobs;
    for (const auto& tile : CollectFilterTiles(ctx, image, spanSize))
        jobs.push_back({tile.m_tile, tile.m_x, tile.m_y, params, ctx.m_mask, ctx.m_ofsX, ctx.m_ofsY});
    TParallelFunc run(&FilterTileWorker<TOp, TFlat>, ctx.m_progress);
    ParallelForEach(run, jobs);
}

} // namespace vask
