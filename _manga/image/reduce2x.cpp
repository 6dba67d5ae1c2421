#include "_manga/image/reduce2x.h"

#include "_manga/image/blit_clip.h"
#include "_manga/core/parallel.h"
#include "_manga/image/tile_pyramid.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kTileSize = 128;
const int32_t kHalfTile = 64;

// ---- whole-image coverage reduction ----

// Writes the non-zero coverage of every 2 x 2 block of a mixed 1-bit tile.
void WriteTileCoverage(CImageTile8& dst, const CImage1& tile, int32_t col, int32_t row)
{
    for (int32_t k = 0; k < kTileSize; k += 2) {
        const int32_t dy = (kTileSize * row + k) / 2;
        for (int32_t l = 0; l < kTileSize; l += 2) {
            const uint8_t a = tile.GetCoverage2x2Unchecked(l, k);
            if (a != 0)
                dst.SetPixel((kTileSize * col + l) / 2, dy, TPixel8{a});
        }
    }
}

// ---- rectangle reduction ----

// How a source tile format reads into its level format: the same format
// gives 2 x 2 means, a 1-bit source 8-bit coverage.
template <class TImage>
struct TBlockReader {
    typedef typename TImage::TPixel TOut;
    static TOut Value(typename TImage::TPixel v) { return v; }
    // 0 when the block would leave the tile.
    static TOut Bounded(const TImage& tile, int32_t x, int32_t y) { return tile.GetAverage2x2Checked(x, y); }
    static TOut Unbounded(const TImage& tile, int32_t x, int32_t y) { return tile.GetAverage2x2(x, y); }
};

template <>
struct TBlockReader<CImage1> {
    typedef TPixel8 TOut;
    static TPixel8 Value(TPixel1 v) { return TPixel8{static_cast<uint8_t>((v.m_v & 1) != 0 ? 255 : 0)}; }
    // A second row outside the tile counts as clear.
    static TPixel8 Bounded(const CImage1& tile, int32_t x, int32_t y) { return TPixel8{tile.GetCoverage2x2(x, y)}; }
    static TPixel8 Unbounded(const CImage1& tile, int32_t x, int32_t y)
    {
        return TPixel8{tile.GetCoverage2x2Unchecked(x, y)};
    }
};

// The 2 x 2 mean at source pixel (sx, sy), inside its tile: the uniform value
// of an absent tile, 0 when the block would leave the tile or the image.
template <class TSrc>
typename TBlockReader<typename TSrc::TImageType>::TOut BlockMeanInTile(const TSrc& src, int32_t sx, int32_t sy)
{
    typedef TBlockReader<typename TSrc::TImageType> R;
    if (sx >= src.m_width || sy >= src.m_height)
        return typename R::TOut{0};
    const int32_t n = (sx / kTileSize) + (sy / kTileSize) * src.m_tilesX;
    const typename TSrc::TImageType* tile = src.m_tiles[n];
    if (tile == nullptr)
        return R::Value(src.m_uniform[n]);
    return R::Bounded(*tile, sx % kTileSize, sy % kTileSize);
}

template <class TDst, class TSrc>
void ReduceRectByPixels(TDst& dst, const TSrc& src, const TRect& rect)
{
    for (int32_t sy = rect.y; sy < rect.y + rect.h; sy += 2) {
        for (int32_t sx = rect.x; sx < rect.x + rect.w; sx += 2)
            dst.SetPixel(sx / 2, sy / 2, BlockMeanInTile(src, sx, sy));
    }
}

// Every 2 x 2 mean of a mixed source tile, zeros included.
template <class TDst, class TImage>
void WriteTileMeans(TDst& dst, const TImage& tile, int32_t col, int32_t row)
{
    for (int32_t k = 0; k < kTileSize; k += 2) {
        const int32_t dy = (kTileSize * row + k) / 2;
        for (int32_t l = 0; l < kTileSize; l += 2)
            dst.SetPixel((kTileSize * col + l) / 2, dy, TBlockReader<TImage>::Unbounded(tile, l, k));
    }
}

template <class TDst, class TSrc>
void ReduceRectByTiles(TDst& dst, const TSrc& src, TRect cells)
{
    typedef typename TSrc::TImageType TImage;
    cells.ToCells(kTileSize);
    for (int32_t row = cells.y; row < cells.y + cells.h; ++row) {
        for (int32_t col = cells.x; col < cells.x + cells.w; ++col) {
            typename TSrc::TPixel value = src.m_default;
            const TImage* tile = nullptr;
            if (col < src.m_tilesX && row < src.m_tilesY) {
                const int32_t n = col + row * src.m_tilesX;
                value = src.m_uniform[n];
                tile = src.m_tiles[n];
            }
            // A present tile whose pixels are all one value stands for that
            // value, not for the uniform value it was created from.
            if (tile != nullptr && !tile->IsUniform(value))
                WriteTileMeans(dst, *tile, col, row);
            else
                dst.FillRect(kHalfTile * col, kHalfTile * row, kHalfTile, kHalfTile,
                             TBlockReader<TImage>::Value(value));
        }
    }
}

// ---- quarter-tile jobs ----

void RunJob8(const TReduceJob& job)
{
    ReduceQuadrant8(static_cast<const TPixel8*>(job.m_source), static_cast<TPixel8*>(job.m_destination),
                    TPixel8{static_cast<uint8_t>(job.m_value)});
}

void RunJob16(const TReduceJob& job)
{
    ReduceQuadrant16(static_cast<const TPixel16*>(job.m_source), static_cast<TPixel16*>(job.m_destination),
                     TPixel16{static_cast<uint16_t>(job.m_value)});
}

void RunJob32(const TReduceJob& job)
{
    ReduceQuadrant32(static_cast<const TPixel32*>(job.m_source), static_cast<TPixel32*>(job.m_destination),
                     TPixel32{job.m_value});
}

void RunJob64(const TReduceJob64& job)
{
    ReduceQuadrant64(job.m_source, job.m_destination, job.m_value);
}

template <class TJob>
const TJob& JobOf(void* param)
{
    return *static_cast<const TJob*>(static_cast<TParallelFuncParam*>(param)->GetData());
}

template <class TJob, void (*TRun)(const TJob&)>
void RunOneJob(void* param)
{
    TRun(JobOf<TJob>(param));
}

template <class TJob, void (*TRun)(const TJob&)>
void RunBatch(void* param)
{
    const TReduceBatchOf<TJob>& batch = JobOf<TReduceBatchOf<TJob>>(param);
    for (int32_t index : batch.m_indices)
        TRun((*batch.m_jobs)[index]);
}

template <class TJob>
void RunJobs(const std::vector<TJob>& jobs, TProgressFunc progress, TParallelWorkFunc worker)
{
    TParallelFunc job(worker, progress);
    ParallelForEach(job, jobs);
}

template <class TJob>
void RunJobsBatched(const std::vector<TJob>& jobs, int threadLimit, TParallelWorkFunc jobWorker,
                    TParallelWorkFunc batchWorker)
{
    const size_t count = static_cast<size_t>(GetThreadCountUpTo(threadLimit));
    if (count >= jobs.size()) {
        RunJobs(jobs, nullptr, jobWorker);
        return;
    }
    std::vector<TReduceBatchOf<TJob>> batches;
    for (std::vector<int32_t>& indices : SplitWorkItems(jobs.size(), threadLimit))
        batches.push_back(TReduceBatchOf<TJob>{&jobs, std::move(indices)});
    TParallelFunc job(batchWorker);
    job.m_maxTasks = threadLimit;
    ParallelForEach(job, batches);
}

} // namespace

template <>
void Reduce2x<CImageTile8, CImageTile1>(CImageTile8* dst, const CImageTile1* src)
{
    if (dst == nullptr || src == nullptr)
        return;
    dst->Clear();
    for (int32_t row = 0; row < src->m_tilesY; ++row) {
        for (int32_t col = 0; col < src->m_tilesX; ++col) {
            const int32_t n = col + row * src->m_tilesX;
            const CImage1* tile = src->m_tiles[n];
            TPixel1 value = src->m_uniform[n];
            if (tile != nullptr && !tile->IsUniform(value)) {
                WriteTileCoverage(*dst, *tile, col, row);
                continue;
            }
            if (tile == nullptr && value.m_v == 0)
                continue;
            const TPixel8 fill{static_cast<uint8_t>((value.m_v & 1) != 0 ? 255 : 0)};
            dst->FillRect(kHalfTile * col, kHalfTile * row, kHalfTile, kHalfTile, fill);
        }
    }
}

template <class TTile>
void Reduce2xTouch(TTile* dst, TTile* src)
{
    Reduce2xAlt<TTile>(dst, src);
}

template <class TDst, class TSrc>
void Reduce2xRect(TDst* dst, const TSrc* src, int32_t x, int32_t y, int32_t w, int32_t h)
{
    TRect rect(x, y, w, h);
    if (dst == nullptr || src == nullptr || !ClipRectToSize(src->m_width, src->m_height, rect))
        return;
    rect.w = std::max(rect.w, 2);
    rect.h = std::max(rect.h, 2);
    if (rect.w + rect.h <= 255)
        ReduceRectByPixels(*dst, *src, rect);
    else
        ReduceRectByTiles(*dst, *src, rect);
}

void ReduceTiledRect8(CImageTile8* dst, const CImageTile8* src, int32_t x, int32_t y, int32_t w, int32_t h)
{
    TRect rect(x, y, w, h);
    if (dst == nullptr || src == nullptr || !ClipRectToSize(src->m_width, src->m_height, rect))
        return;
    rect.w = std::max(rect.w, 2);
    rect.h = std::max(rect.h, 2);
    if (rect.w + rect.h > 255) {
        ReduceRectByTiles(*dst, *src, rect);
        return;
    }
    for (int32_t sy = rect.y; sy < rect.y + rect.h; sy += 2) {
        for (int32_t sx = rect.x; sx < rect.x + rect.w; sx += 2)
            dst->SetPixel(sx >> 1, sy >> 1, src->GetPixel(sx, sy));
    }
}

template void Reduce2xTouch<CImageTile8>(CImageTile8*, CImageTile8*);
template void Reduce2xRect<CImageTile8>(CImageTile8*, const CImageTile8*, int32_t, int32_t, int32_t, int32_t);
template void Reduce2xRect<CImageTile16>(CImageTile16*, const CImageTile16*, int32_t, int32_t, int32_t, int32_t);
template void Reduce2xRect<CImageTile32>(CImageTile32*, const CImageTile32*, int32_t, int32_t, int32_t, int32_t);
template void Reduce2xRect<CImageTile8, CImageTile1>(CImageTile8*, const CImageTile1*, int32_t, int32_t, int32_t,
                                                     int32_t);

void ReduceJobWorker8(void* param)
{
    RunOneJob<TReduceJob, RunJob8>(param);
}

void ReduceJobWorker16(void* param)
{
    RunOneJob<TReduceJob, RunJob16>(param);
}

void ReduceJobWorker32(void* param)
{
    RunOneJob<TReduceJob, RunJob32>(param);
}

void ReduceJobWorker64(void* param)
{
    RunOneJob<TReduceJob64, RunJob64>(param);
}

void ReduceBatchWorker8(void* param)
{
    RunBatch<TReduceJob, RunJob8>(param);
}

void ReduceBatchWorker16(void* param)
{
    RunBatch<TReduceJob, RunJob16>(param);
}

void ReduceBatchWorker32(void* param)
{
    RunBatch<TReduceJob, RunJob32>(param);
}

void ReduceBatchWorker64(void* param)
{
    RunBatch<TReduceJob64, RunJob64>(param);
}

void RunReduceJobs8(const std::vector<TReduceJob>& jobs, TProgressFunc progress)
{
    RunJobs(jobs, progress, ReduceJobWorker8);
}

void RunReduceJobs16(const std::vector<TReduceJob>& jobs, TProgressFunc progress)
{
    RunJobs(jobs, progress, ReduceJobWorker16);
}

void RunReduceJobs32(const std::vector<TReduceJob>& jobs, TProgressFunc progress)
{
    RunJobs(jobs, progress, ReduceJobWorker32);
}

void RunReduceJobs64(const std::vector<TReduceJob64>& jobs, TProgressFunc progress)
{
    RunJobs(jobs, progress, ReduceJobWorker64);
}

void RunReduceJobsBatched8(const std::vector<TReduceJob>& jobs, int threadLimit)
{
    RunJobsBatched(jobs, threadLimit, ReduceJobWorker8, ReduceBatchWorker8);
}

void RunReduceJobsBatched16(const std::vector<TReduceJob>& jobs, int threadLimit)
{
    RunJobsBatched(jobs, threadLimit, ReduceJobWorker16, ReduceBatchWorker16);
}

void RunReduceJobsBatched32(const std::vector<TReduceJob>& jobs, int threadLimit)
{
    RunJobsBatched(jobs, threadLimit, ReduceJobWorker32, ReduceBatchWorker32);
}

void RunReduceJobsBatched64(const std::vector<TReduceJob64>& jobs, int threadLimit)
{
    RunJobsBatched(jobs, threadLimit, ReduceJobWorker64, ReduceBatchWorker64);
}

} // namespace vask
