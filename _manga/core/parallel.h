// Parallel-for over the Qt global thread pool, and the worker-thread settings.
#pragma once

#include "_manga/core/progress.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vask {

// Most tasks one ParallelFor batch runs at the same time (and number of worker slots).
const int MAX_PARALLEL_TASKS = 16;

// The work item a work function receives; ParallelFor builds it.
struct TParallelFuncParam {
    int m_index = 0;          // worker slot, unique among the tasks running at the same time
    int m_count = 0;          // number of slots of the run
    int m_id = 0;             // list position + 1000000 (thread pool) or + 2000000 (serial)
    void* m_data = nullptr;   // the list element this item was started for

    // Returns m_data and writes m_index, m_count and m_id.
    void* Get(int& index, int& count, int& id) const;
    void* GetData() const;
    int GetWorkerIndex() const;
};

// Outcome of a ParallelFor call, in TParallelFunc::m_state.
enum TParallelState : int {
    PARALLEL_UNFINISHED = 0, // the time budget ran out; call again to resume
    PARALLEL_CANCELLED = 1,  // the progress callback answered false
    PARALLEL_FINISHED = 2,
};

// Work function: receives a TParallelFuncParam*.
typedef void (*TParallelWorkFunc)(void* param);

// A job for ParallelFor, built on the caller's stack.
struct TParallelFunc {
    TParallelFunc(TParallelWorkFunc func, TProgressFunc progress);
    explicit TParallelFunc(TParallelWorkFunc func);

    TParallelWorkFunc m_func;
    TProgressFunc m_progress;
    int m_maxTasks;           // tasks per batch at most; 0 or less: the worker-thread count
    int m_batch;              // batches run so far
    unsigned int m_timeLimit; // budget of one call in ms; 0 = none
    int m_state;              // a TParallelState
    int m_next;               // list position of the next item to run; a later call resumes there
};

// Runs job.m_func once per element of items from job.m_next on: in batches on the thread
// pool when multi-threading is on and there are at least two items, otherwise one by one
// on the calling thread. Reports progress from the calling thread after each batch or
// item and stops when the callback answers false. An empty list is finished at once.
// A run started from inside a task of another run goes one by one on that task's thread
// and slot, so that no slot is ever held by two running tasks. The calling thread runs
// the tasks of a batch still queued once its own is done, and those that no pool thread
// has begun a second later, so a pool whose threads cannot start (no address space left
// for a stack) runs it all there.
// Every started task has finished on return, also when a work function throws: the
// first exception is then rethrown on the calling thread once the batch is over, and no
// later batch starts.
void ParallelFor(TParallelFunc& job, const std::vector<void*>& items);

// The multi-thread switch (on at start). SetMultiThread returns the value stored.
bool IsMultiThread();
bool SetMultiThread(bool on);

// The processor's ideal thread count clamped to 1..16.
int GetIdealThreadCount();
// The processor's ideal thread count, at least 1, without upper bound.
int GetCpuThreadCount();
// The worker-thread setting when not automatic, else GetIdealThreadCount; always 1..16.
int GetThreadCount();
// n of 0 or less: automatic (returns n); otherwise stores and returns min(n, 16).
int SetThreadCount(int n);
// n when 0 < n < GetThreadCount, else GetThreadCount.
int GetThreadCountUpTo(int n);
// The item indices of each task of a batched run of itemCount items under the
// thread limit n (0: every worker thread): with count = GetThreadCountUpTo(n)
// not below itemCount one list per item, else count interleaved lists (list
// i holds every k with k mod count = i, in increasing order).
std::vector<std::vector<int32_t>> SplitWorkItems(size_t itemCount, int n);

// ParallelFor over pointers to the elements of items, in order.
template <class TItem>
void ParallelForEach(TParallelFunc& job, const std::vector<TItem>& items)
{
    std::vector<void*> list;
    list.reserve(items.size());
    for (const TItem& item : items)
        list.push_back(const_cast<TItem*>(&item));
    ParallelFor(job, list);
}

// min(n, GetThreadCount), at least 1.
int GetThreadCountFor(int n);
// The most workers (halving from GetThreadCount) that each get at least minShare of total.
int GetThreadCountForMinShare(int total, int minShare);

} // namespace vask
