// Half-size reductions between tiled images: the pieces a reduction pyramid
// is filled with.
//
// Source pixel (x, y) with x and y even maps to destination pixel
// (x / 2, y / 2), so source tile (c, r) covers the 64 x 64 square
// (64 c, 64 r) of the destination, one quarter of destination tile
// (c / 2, r / 2).
//
// - Rectangle reductions run on the calling thread, whole-image ones
//   (reduce_tile8.h) partly on the workers; the caller keeps both images
//   from being used elsewhere meanwhile. A null
//   destination or source makes them do nothing.
// - Quarter-tile jobs run on the workers of ParallelFor. The caller creates
//   every destination tile a job writes (and counts its revisions) before it
//   starts the jobs; a job writes only its own 64 x 64 quarter, reads only
//   its own source tile and touches no tile table, so no lock is taken.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/core/progress.h"
#include "_manga/image/reduce_tile8.h"

#include <cstdint>
#include <vector>

namespace vask {

// One quarter-tile reduction of 8, 16 or 32-bit images. The pointers address
// pixels of the job's format; rows are 128 pixels apart in both.
struct TReduceJob {
    // First pixel of a present 128 x 128 source tile, or null.
    const void* m_source;
    // First pixel of the quarter inside a present destination tile.
    void* m_destination;
    // The source tile's uniform value (the pixel in the low bits), written
    // over the whole quarter when m_source is null.
    uint32_t m_value;
};

// The same for 64-bit images.
struct TReduceJob64 {
    const TPixel64* m_source;
    TPixel64* m_destination;
    TPixel64 m_value;
};

// The jobs of one work item: the whole job list and the indices of the jobs
// this item runs, in order.
template <class TJob>
struct TReduceBatchOf {
    const std::vector<TJob>* m_jobs;
    std::vector<int32_t> m_indices;
};
typedef TReduceBatchOf<TReduceJob> TReduceBatch;
typedef TReduceBatchOf<TReduceJob64> TReduceBatch64;

// ---- whole images and rectangles ----

// Reduce2x<CImageTile8> (reduce_tile8.h) from a 1-bit source: clears dst
// and writes the coverage of each 2 x 2 block, 64 per set pixel (0, 64, 128,
// 192; four give 255). Zero coverage is not written; a uniform or absent
// source tile fills its square with 255 when its value is odd and 0
// otherwise, an absent tile of value 0 writes nothing. Destination tiles are
// created only where a value differs from their uniform value.
template <>
void Reduce2x<CImageTile8, CImageTile1>(CImageTile8* dst, const CImageTile1* src);

// Reduce2xAlt<CImageTile8> under its other name: Reduce2x<CImageTile8>, also
// counting one revision on every present source tile it reads (unless the
// source suppresses counting).
template <class TTile>
void Reduce2xTouch(TTile* dst, TTile* src);

// Updates the part of dst that the source rectangle (x, y, w, h) covers. The
// rectangle is clipped to the source and made at least 2 x 2; callers pass
// even positions and sizes. With w + h <= 255 every even position gives the
// 2 x 2 mean inside its tile (0 when the block would leave the tile, the
// uniform value of an absent tile); larger rectangles work on the whole
// tiles they touch, uniform and absent tiles filling their square. Zero is
// written like any other value. Instances: 8, 16 and 32 bits (32 bits: the
// alpha-weighted means of CImage32::GetAverage2x2), and an 8-bit level
// from a 1-bit source, whose blocks give coverage (64 per set pixel, 255 for
// four; a second row outside the tile counts as clear) and whose uniform
// tiles give 255 when set, 0 when clear.
template <class TDst, class TSrc = TDst>
void Reduce2xRect(TDst* dst, const TSrc* src, int32_t x, int32_t y, int32_t w, int32_t h);

// The selection levels' form of Reduce2xRect<CImageTile8>: the same clipping,
// minimum size and tile-wise path, but a rectangle with w + h <= 255 takes
// the top-left pixel of every 2 x 2 block instead of its mean.
void ReduceTiledRect8(CImageTile8* dst, const CImageTile8* src, int32_t x, int32_t y, int32_t w, int32_t h);

// ---- quarter-tile jobs ----

// One work item per job, with the progress callback (may be null).
void RunReduceJobs8(const std::vector<TReduceJob>& jobs, TProgressFunc progress);
void RunReduceJobs16(const std::vector<TReduceJob>& jobs, TProgressFunc progress);
void RunReduceJobs32(const std::vector<TReduceJob>& jobs, TProgressFunc progress);
void RunReduceJobs64(const std::vector<TReduceJob64>& jobs, TProgressFunc progress);

// With count = GetThreadCountUpTo(threadLimit) workers: count or fewer jobs
// run one per work item; more are dealt out in turn (job i to batch
// i mod count) and each batch runs its jobs in order. No progress callback.
void RunReduceJobsBatched8(const std::vector<TReduceJob>& jobs, int threadLimit);
void RunReduceJobsBatched16(const std::vector<TReduceJob>& jobs, int threadLimit);
void RunReduceJobsBatched32(const std::vector<TReduceJob>& jobs, int threadLimit);
void RunReduceJobsBatched64(const std::vector<TReduceJob64>& jobs, int threadLimit);

// Work functions (the argument is the TParallelFuncParam*): the one job the
// item points at, or every job of its batch.
void ReduceJobWorker8(void* param);
void ReduceJobWorker16(void* param);
void ReduceJobWorker32(void* param);
void ReduceJobWorker64(void* param);
void ReduceBatchWorker8(void* param);
void ReduceBatchWorker16(void* param);
void ReduceBatchWorker32(void* param);
void ReduceBatchWorker64(void* param);

extern template void Reduce2xTouch<CImageTile8>(CImageTile8*, CImageTile8*);
extern template void Reduce2xRect<CImageTile8>(CImageTile8*, const CImageTile8*, int32_t, int32_t, int32_t,
                                               int32_t);
extern template void Reduce2xRect<CImageTile16>(CImageTile16*, const CImageTile16*, int32_t, int32_t, int32_t,
                                                int32_t);
extern template void Reduce2xRect<CImageTile32>(CImageTile32*, const CImageTile32*, int32_t, int32_t, int32_t,
                                                int32_t);
extern template void Reduce2xRect<CImageTile8, CImageTile1>(CImageTile8*, const CImageTile1*, int32_t, int32_t,
                                                            int32_t, int32_t);

} // namespace vask
