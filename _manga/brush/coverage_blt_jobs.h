// The worker-thread side of painting an 8-bit coverage image into a tiled
// 8, 32 or 64-bit layer image: BltTileAlignedMT of those three pairs lists
// one job per destination tile (creating and revision-counting the tiles on
// the calling thread) and hands the list here.
//
// A job paints its area of the coverage cell into its destination tile
// through a private copy of the shared paint context; an absent coverage
// tile paints its uniform value. Jobs touch disjoint destination tiles and
// only read the coverage and the context, so nothing is locked. Every
// launcher returns when all its jobs have run.
#pragma once

#include "_manga/brush/blt_tiles.h"
#include "_manga/core/progress.h"
#include "_manga/image/image_tile.h"

#include <vector>

namespace vask {

// One destination tile's job: the shared context, the coverage tile (or its
// uniform value), the destination tile, the coverage cell and the area of it
// to paint, in cell coordinates.
template <class TDst>
using TCoverageBltJob = TTileBltItem<TDst, CImageTile8>;

// For each destination depth (32, 64, 8):
// - RunCoverageBltJob* and RunCoverageBltJobList* are parallel-for work
//   functions: one job, or a TItemGroup of job indices (work_list.h) run in
//   list order;
// - LaunchCoverageBltJobs* runs every job as a task of its own, asking
//   progress (when given) after each batch;
// - LaunchCoverageBltBatches* runs the jobs at a thread limit of threads:
//   with k = GetThreadCountUpTo(threads) below the job count as k cyclic
//   lists (job j in list j mod k), else through LaunchCoverageBltJobs*.
#define VASK_COVERAGE_BLT_JOB_FAMILIES(X)                                                                      \
    X(CImageTile32, 32)                                                                                        \
    X(CImageTile64, 64)                                                                                        \
    X(CImageTile8, 8)

#define VASK_COVERAGE_BLT_JOB_DECLARE(D, BITS)                                                                 \
    void RunCoverageBltJob##BITS(void* param);                                                                 \
    void RunCoverageBltJobList##BITS(void* param);                                                             \
    void LaunchCoverageBltJobs##BITS(std::vector<TCoverageBltJob<D>>& jobs, TProgressFunc progress);           \
    void LaunchCoverageBltBatches##BITS(std::vector<TCoverageBltJob<D>>& jobs, int threads);

VASK_COVERAGE_BLT_JOB_FAMILIES(VASK_COVERAGE_BLT_JOB_DECLARE)

#undef VASK_COVERAGE_BLT_JOB_DECLARE

} // namespace vask
