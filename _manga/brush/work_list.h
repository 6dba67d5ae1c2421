// The brush engine's work-list runner. Compositing code collects its per-tile
// (or per-band) work as a list of plain work items of one type and hands it,
// with the number of tasks it wants, to ParallelForItems, which deals the
// items to interleaved groups (item i to group i mod n) and runs one group per
// task on the parallel-for; ParallelForEachItem runs every item as a task of
// its own. Each item type comes with its per-item body, given as the second
// template argument; the body must touch only what its own item names.
//
// The caller's list is neither changed nor freed by the runner; every task
// has finished when a call returns. No locks are taken.
#pragma once

#include "_manga/core/parallel.h"
#include "_manga/core/progress.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vask {

// One task of the group mode: the items of the list at the indices, in
// ascending order.
template <class TItem>
struct TItemGroup {
    std::vector<TItem>* m_list = nullptr;
    std::vector<int32_t> m_indices;
};

// The item worker: applies the body to the item the work item carries.
template <class TItem, void (*Body)(TItem&)>
void RunWorkListItem(void* param)
{
    Body(*static_cast<TItem*>(static_cast<TParallelFuncParam*>(param)->GetData()));
}

// The group worker: applies the body to the group's items in order.
template <class TItem, void (*Body)(TItem&)>
void RunWorkListGroup(void* param)
{
    TItemGroup<TItem>& group = *static_cast<TItemGroup<TItem>*>(static_cast<TParallelFuncParam*>(param)->GetData());
    for (int32_t index : group.m_indices)
        Body((*group.m_list)[static_cast<size_t>(index)]);
}

// Every item as a task of its own, in batches of the worker-thread count,
// asking progress (when given) after each batch; on the calling thread in
// list order when multi-threading is off or there is one item.
template <class TItem, void (*Body)(TItem&)>
void ParallelForEachItem(std::vector<TItem>& list, TProgressFunc progress)
{
    std::vector<void*> jobs;
    jobs.reserve(list.size());
    for (TItem& item : list)
        jobs.push_back(&item);
    TParallelFunc job(RunWorkListItem<TItem, Body>, progress);
    job.m_maxTasks = 0;
    ParallelFor(job, jobs);
}

// The task count of a list of items at itemsPerTask items a task: items /
// itemsPerTask, at least 1, at most GetThreadCount.
inline int GetWorkListTaskCount(size_t items, int itemsPerTask)
{
    return GetThreadCountFor(static_cast<int>(std::min<size_t>(items / static_cast<size_t>(itemsPerTask), 1u << 30)));
}

// Runs the body once for every item. n = GetThreadCountUpTo(tasks); with n
// not below the item count the items run per item, otherwise as n groups,
// all started at once. progress (when given) is asked after each batch.
template <class TItem, void (*Body)(TItem&)>
void ParallelForItems(std::vector<TItem>& list, int tasks, TProgressFunc progress = nullptr)
{
    if (static_cast<size_t>(GetThreadCountUpTo(tasks)) >= list.size()) {
        ParallelForEachItem<TItem, Body>(list, progress);
        return;
    }
    std::vector<TItemGroup<TItem>> groups;
    for (std::vector<int32_t>& indices : SplitWorkItems(list.size(), tasks))
        groups.push_back(TItemGroup<TItem>{&list, std::move(indices)});
    std::vector<void*> jobs;
    jobs.reserve(groups.size());
    for (TItemGroup<TItem>& group : groups)
        jobs.push_back(&group);
    TParallelFunc job(RunWorkListGroup<TItem, Body>, progress);
    job.m_maxTasks = tasks;
    ParallelFor(job, jobs);
}

} // namespace vask
