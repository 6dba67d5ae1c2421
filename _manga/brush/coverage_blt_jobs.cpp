/*
 * Gives the work-list templates concrete, plainly named entry points for painting 8-bit coverage
 * tiles into each destination depth. Every function forwards to a template fixed to one job type
 * and to PaintTileBltItem, so the single-job, grouped and launched routes all paint a job with the
 * same code.
 */
#include "_manga/brush/coverage_blt_jobs.h"

#include "_manga/brush/work_list.h"

namespace vask {

// D selects the job type and the paint function, while BITS is only pasted into the names:
// (CImageTile32, 32) yields RunCoverageBltJob32. The two must therefore agree, as no check ties
// them together. The void* of the Run functions has to point at what the matching template
// expects.
#define VASK_COVERAGE_BLT_JOB_DEFINE(D, BITS)                                                                  \
    void RunCoverageBltJob##BITS(void* param)                                                                  \
    {                                                                                                          \
        RunWorkListItem<TCoverageBltJob<D>, PaintTileBltItem<D, CImageTile8>>(param);                          \
    }                                                                                                          \
    void RunCoverageBltJobList##BITS(void* param)                                                              \
    {                                                                                                          \
        RunWorkListGroup<TCoverageBltJob<D>, PaintTileBltItem<D, CImageTile8>>(param);                         \
    }                                                                                                          \
    void LaunchCoverageBltJobs##BITS(std::vector<TCoverageBltJob<D>>& jobs, TProgressFunc progress)            \
    {                                                                                                          \
        ParallelForEachItem<TCoverageBltJob<D>, PaintTileBltItem<D, CImageTile8>>(jobs, progress);             \
    }                                                                                                          \
    void LaunchCoverageBltBatches##BITS(std::vector<TCoverageBltJob<D>>& jobs, int threads)                    \
    {                                                                                                          \
        ParallelForItems<TCoverageBltJob<D>, PaintTileBltItem<D, CImageTile8>>(jobs, threads);                 \
    }

// Expands the same list that produced the declarations, so a depth added there gains both its
// declarations and its definitions.
VASK_COVERAGE_BLT_JOB_FAMILIES(VASK_COVERAGE_BLT_JOB_DEFINE)

#undef VASK_COVERAGE_BLT_JOB_DEFINE

} // namespace vask
