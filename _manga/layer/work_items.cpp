/*
 * Turns arrays of item records into parallel tasks and unpacks them again in the workers. A
 * launcher picks the worker through TWorkerOf and hands the records to ParallelForEach; the worker
 * casts its untyped argument back to the item or batch and calls the matching render function.
 * Batches refer to the caller's array by index instead of copying items, so that array must
 * outlive the run.
 */
#include "_manga/layer/work_items.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/parallel.h"
#include "_manga/layer/halftone_view.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/stroke_list.h"

namespace vask {

namespace {

// A batch: the indices one task runs, over the whole item array.
template <class TItem>
struct TWorkBatch {
    // Not owned: points at the vector given to RunWorkItemsBatched.
    const std::vector<TItem>* m_items;
    std::vector<int32_t> m_indices;
};

// The cast is unchecked, so T must be exactly the type the launcher queued: the item itself for a
// kItem worker, TWorkBatch of it for a kBatch worker.
template <class T>
const T& ItemOf(void* param)
{
    return *static_cast<const T*>(static_cast<TParallelFuncParam*>(param)->GetData());
}

int32_t WorkerIndexOf(void* param)
{
    return static_cast<TParallelFuncParam*>(param)->GetWorkerIndex();
}

void DrawTileItem(const TViewTileItem& item, int32_t thread)
{
    DrawViewTile(item.m_target, item.m_cache, item.m_index, item.m_x, item.m_y, item.m_arg, item.m_zoom, thread);
}

// The worker of each item type.
template <class TItem>
struct TWorkerOf;
template <>
struct TWorkerOf<TStrokeRectItem> {
    static constexpr TParallelWorkFunc kItem = StrokeRectWorker;
    static constexpr TParallelWorkFunc kBatch = StrokeRectBatchWorker;
};
// Has no kBatch, as for halftone tiles, so RunWorkItemsBatched does not compile for these items.
template <class TTile>
struct TWorkerOf<TLiquifyItem<TTile>> {
    static constexpr TParallelWorkFunc kItem = LiquifyWorker<TTile>;
};
template <>
struct TWorkerOf<THalftoneTileItem> {
    static constexpr TParallelWorkFunc kItem = HalftoneTileWorker;
};
template <>
struct TWorkerOf<TViewTileItem> {
    static constexpr TParallelWorkFunc kItem = ViewTileWorker;
    static constexpr TParallelWorkFunc kBatch = ViewTileBatchWorker;
};
template <>
struct TWorkerOf<TVectorBandItem> {
    static constexpr TParallelWorkFunc kItem = VectorBandWorker;
    static constexpr TParallelWorkFunc kBatch = VectorBandBatchWorker;
};

} // namespace

template <class TItem>
void RunWorkItems(const std::vector<TItem>& items, TProgressFunc progress)
{
    TParallelFunc job(TWorkerOf<TItem>::kItem, progress);
    ParallelForEach(job, items);
}

template <class TItem>
void RunWorkItemsBatched(const std::vector<TItem>& items, int n)
{
    // With a thread for each item, batching gains nothing: 8 threads and 6 items start 6 single
    // tasks. An empty array also takes this path. With 4 threads and 10 items the work is batched,
    // and if split over 4 tasks the first gets items 0, 4 and 8.
    if (static_cast<size_t>(GetThreadCountUpTo(n)) >= items.size()) {
        RunWorkItems(items, nullptr);
        return;
    }
    std::vector<TWorkBatch<TItem>> batches;
    for (std::vector<int32_t>& indices : SplitWorkItems(items.size(), n))
        batches.push_back(TWorkBatch<TItem>{&items, std::move(indices)});
    TParallelFunc job(TWorkerOf<TItem>::kBatch);
    // Holds the run to the same n that the split was made for.
    job.m_maxTasks = n;
    ParallelForEach(job, batches);
}

void StrokeRectWorker(void* param)
{
    const TStrokeRectItem& item = ItemOf<TStrokeRectItem>(param);
    item.m_strokes->RenderCell(item.m_rect);
}

void StrokeRectBatchWorker(void* param)
{
    const TWorkBatch<TStrokeRectItem>& batch = ItemOf<TWorkBatch<TStrokeRectItem>>(param);
    for (int32_t index : batch.m_indices) {
        const TStrokeRectItem& item = (*batch.m_items)[index];
        item.m_strokes->RenderCell(item.m_rect);
    }
}

void HalftoneTileWorker(void* param)
{
    const THalftoneTileItem& item = ItemOf<THalftoneTileItem>(param);
    RenderHalftoneTile(*item.m_table, *item.m_target, item.m_source, item.m_value, item.m_col, item.m_row,
                       item.m_ofsX, item.m_ofsY);
}

void ViewTileWorker(void* param)
{
    DrawTileItem(ItemOf<TViewTileItem>(param), WorkerIndexOf(param));
}

void ViewTileBatchWorker(void* param)
{
    const TWorkBatch<TViewTileItem>& batch = ItemOf<TWorkBatch<TViewTileItem>>(param);
    // One task runs the whole batch, so its worker index is read once and holds for all its tiles.
    const int32_t thread = WorkerIndexOf(param);
    for (int32_t index : batch.m_indices)
        DrawTileItem((*batch.m_items)[index], thread);
}

void VectorBandWorker(void* param)
{
    RenderVectorBand(ItemOf<TVectorBandItem>(param), WorkerIndexOf(param));
}

// Same scheme as ViewTileBatchWorker: the bands run one after another under a single worker index.
void VectorBandBatchWorker(void* param)
{
    const TWorkBatch<TVectorBandItem>& batch = ItemOf<TWorkBatch<TVectorBandItem>>(param);
    const int32_t thread = WorkerIndexOf(param);
    for (int32_t index : batch.m_indices)
        RenderVectorBand((*batch.m_items)[index], thread);
}

// The template bodies are visible only here and the header declares these instantiations extern,
// so a new item type needs a TWorkerOf specialization, a line here and one in the header; without
// the line here, callers fail to link.
template void RunWorkItems<TStrokeRectItem>(const std::vector<TStrokeRectItem>&, TProgressFunc);
template void RunWorkItemsBatched<TStrokeRectItem>(const std::vector<TStrokeRectItem>&, int);
template void RunWorkItems<TLiquifyItem1>(const std::vector<TLiquifyItem1>&, TProgressFunc);
template void RunWorkItems<TLiquifyItem8>(const std::vector<TLiquifyItem8>&, TProgressFunc);
template void RunWorkItems<TLiquifyItem16>(const std::vector<TLiquifyItem16>&, TProgressFunc);
template void RunWorkItems<TLiquifyItem32>(const std::vector<TLiquifyItem32>&, TProgressFunc);
template void RunWorkItems<TLiquifyItem64>(const std::vector<TLiquifyItem64>&, TProgressFunc);
template void RunWorkItems<THalftoneTileItem>(const std::vector<THalftoneTileItem>&, TProgressFunc);
template void RunWorkItems<TViewTileItem>(const std::vector<TViewTileItem>&, TProgressFunc);
template void RunWorkItemsBatched<TViewTileItem>(const std::vector<TViewTileItem>&, int);
template void RunWorkItems<TVectorBandItem>(const std::vector<TVectorBandItem>&, TProgressFunc);
template void RunWorkItemsBatched<TVectorBandItem>(const std::vector<TVectorBandItem>&, int);

} // namespace vask
