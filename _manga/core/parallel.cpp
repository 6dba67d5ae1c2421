#include "_manga/core/parallel.h"

#include "_manga/core/timing.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace vask {

namespace {

// Process-wide settings. Changed from the GUI thread only, but read by running operations
// on any thread, hence atomics (relaxed: no other data hangs on them).
std::atomic<bool> s_multiThread{true};
std::atomic<int> s_threadCount{0}; // 0 = automatic

const int PARALLEL_ID_BASE = 1000000;
const int SERIAL_ID_BASE = 2000000;

// The worker slot of the task running on this thread; -1 outside every task.
thread_local int t_runningSlot = -1;

// Waits until every task of a batch has finished, and keeps the first exception one threw.
class CBatchBarrier {
public:
    void Reset(int pending)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = pending;
    }

    // Called by each task as its last step; the caller may return as soon as Wait does.
    void Arrive(std::exception_ptr failure)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (failure && !m_failure)
            m_failure = std::move(failure);
        if (--m_pending == 0)
            m_allDone.notify_one();
    }

    // Waits for the batch, then rethrows the first exception of its tasks.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_allDone.wait(lock, [this] { return m_pending == 0; });
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_allDone;
    int m_pending = 0;
    std::exception_ptr m_failure;
};

// One worker slot of a run: a pool task owned by the caller's stack, reused batch after batch.
class CParallelTask : public QRunnable {
public:
    CParallelTask() { setAutoDelete(false); }

    void Prepare(TParallelWorkFunc func, const TParallelFuncParam& param, CBatchBarrier* barrier)
    {
        m_func = func;
        m_param = param;
        m_barrier = barrier;
        // The pool hands the task over under its own locks, which live in an uninstrumented
        // library; this release (and the acquire in run) shows the same order to race checkers.
        m_handoff.store(true, std::memory_order_release);
    }

    // Never throws: the pool cannot take an exception, and the barrier must hear of every task.
    void run() override
    {
        m_handoff.load(std::memory_order_acquire);
        std::exception_ptr failure;
        const int outerSlot = t_runningSlot;
        t_runningSlot = m_param.m_index;
        try {
            m_func(&m_param);
        } catch (...) {
            failure = std::current_exception();
        }
        t_runningSlot = outerSlot;
        m_barrier->Arrive(std::move(failure));
    }

private:
    TParallelWorkFunc m_func = nullptr;
    TParallelFuncParam m_param;
    CBatchBarrier* m_barrier = nullptr;
    std::atomic<bool> m_handoff{false};
};

// How long a caller waits for the pool threads given a batch's tasks to begin them. A
// thread that the system could not start (no address space for its stack) never does: its
// task then runs on the caller. Threads that start, however loaded the machine, begin well
// within it.
const int kThreadStartWaitMs = 1000;

// What the tickets of one batch tell the caller as they begin.
struct TBatchStarts {
    std::mutex m_mutex;
    std::condition_variable m_begun;
};

// Who runs a slot's task of one batch: the first of a pool thread and the caller to take it.
struct TSlotClaim {
    bool Take() { return !m_taken.exchange(true, std::memory_order_acq_rel); }

    std::atomic<bool> m_taken{false};
    // A pool thread has begun the ticket (set under the starts' mutex).
    std::atomic<bool> m_begun{false};
    CParallelTask* m_task = nullptr;
    std::shared_ptr<TBatchStarts> m_starts;
};

// What the pool is given for a slot: runs the slot's task unless the caller has taken it
// first. It owns nothing but its share of the claim, so a thread may run it (finding
// nothing to do) after the caller has returned. The pool deletes it after its run; one
// handed to a thread that the system could not start is never run nor deleted.
class CPoolTicket : public QRunnable {
public:
    explicit CPoolTicket(std::shared_ptr<TSlotClaim> claim) : m_claim(std::move(claim))
    {
        m_handoff.store(true, std::memory_order_release);
    }

    void run() override
    {
        m_handoff.load(std::memory_order_acquire);
        {
            std::lock_guard<std::mutex> lock(m_claim->m_starts->m_mutex);
            m_claim->m_begun.store(true, std::memory_order_release);
        }
        m_claim->m_starts->m_begun.notify_all();
        if (m_claim->Take())
            m_claim->m_task->run();
    }

private:
    std::shared_ptr<TSlotClaim> m_claim;
    std::atomic<bool> m_handoff{false}; // as in CParallelTask
};

// Offers a slot's task to the pool; null when there was no memory for the offer.
CPoolTicket* OfferToPool(QThreadPool* pool, const std::shared_ptr<TSlotClaim>& claim)
{
    try {
        CPoolTicket* ticket = new CPoolTicket(claim);
        pool->start(ticket);
        return ticket;
    } catch (...) {
        return nullptr;
    }
}

// Runs the items first .. first + count - 1 (count at most width) as concurrent tasks on
// the global pool, slot i taking item first + i, and waits for all of them.
void RunBatch(TParallelWorkFunc func, const std::vector<void*>& items, int first, int count, int width,
              CParallelTask* tasks, CBatchBarrier& barrier)
{
    barrier.Reset(count);
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int i = 0; i < count; ++i) {
        TParallelFuncParam param;
        param.m_index = i;
        param.m_count = width;
        param.m_id = first + i + PARALLEL_ID_BASE;
        param.m_data = items[static_cast<size_t>(first + i)];
        tasks[i].Prepare(func, param, &barrier);
    }
    std::shared_ptr<TSlotClaim> claims[MAX_PARALLEL_TASKS];
    CPoolTicket* tickets[MAX_PARALLEL_TASKS] = {};
    try {
        std::shared_ptr<TBatchStarts> starts = std::make_shared<TBatchStarts>();
        for (int i = 0; i + 1 < count; ++i) {
            claims[i] = std::make_shared<TSlotClaim>();
            claims[i]->m_task = &tasks[i];
            claims[i]->m_starts = starts;
            tickets[i] = OfferToPool(pool, claims[i]);
        }
    } catch (...) {
        // No memory for a claim: the tasks without one run here.
    }
    // The caller works instead of sleeping: it runs the batch's last task itself, then every
    // task still queued, so a caller that is itself a pool task cannot starve its own batch.
    tasks[count - 1].run();
    for (int i = 0; i + 1 < count; ++i) {
        if (tickets[i] == nullptr || claims[i]->m_begun.load(std::memory_order_acquire) ||
            !pool->tryTake(tickets[i]))
            continue;
        delete tickets[i];
        tickets[i] = nullptr;
    }
    // The tasks handed to threads starting now: their threads are waited for, a while at
    // most, so that none is still starting when the caller has returned.
    const auto pending = [&claims, &tickets, count] {
        for (int i = 0; i + 1 < count; ++i)
            if (tickets[i] != nullptr && !claims[i]->m_begun.load(std::memory_order_acquire))
                return true;
        return false;
    };
    if (claims[0] != nullptr && count > 1) {
        std::unique_lock<std::mutex> lock(claims[0]->m_starts->m_mutex);
        claims[0]->m_starts->m_begun.wait_for(lock, std::chrono::milliseconds(kThreadStartWaitMs),
                                              [&pending] { return !pending(); });
    }
    // Whatever no pool thread has begun by now runs here; the barrier then waits only for
    // tasks already running.
    for (int i = 0; i + 1 < count; ++i)
        if (claims[i] == nullptr || claims[i]->Take())
            tasks[i].run();
    barrier.Wait();
}

void RunParallel(TParallelFunc& job, const std::vector<void*>& items)
{
    const int n = static_cast<int>(items.size());
    const int width = GetThreadCountUpTo(job.m_maxTasks);
    const int batches = static_cast<int>((static_cast<int64_t>(n) + width - 1) / width);
    const uint32_t startMs = static_cast<uint32_t>(GetTimeMs());
    CParallelTask tasks[MAX_PARALLEL_TASKS];
    CBatchBarrier barrier;
    for (;;) {
        const int first = std::clamp(job.m_next, 0, n);
        const int count = std::min(width, n - first);
        if (count > 0)
            RunBatch(job.m_func, items, first, count, width, tasks, barrier);
        job.m_next = first + count;
        if (!SetProgressCount(job.m_progress, first / width, batches)) {
            job.m_state = PARALLEL_CANCELLED;
            return;
        }
        ++job.m_batch;
        if (job.m_next >= n) {
            job.m_state = PARALLEL_FINISHED;
            return;
        }
        if (job.m_timeLimit != 0 &&
            ElapsedMs(startMs, static_cast<uint32_t>(GetTimeMs())) >= job.m_timeLimit)
            return; // out of time: a later call resumes at m_next
    }
}

// Items one by one on the calling thread, each given the slot.
void RunSerial(TParallelFunc& job, const std::vector<void*>& items, int slot)
{
    const int n = static_cast<int>(items.size());
    const int count = GetThreadCount();
    for (int k = std::clamp(job.m_next, 0, n); k < n; ++k) {
        TParallelFuncParam param;
        param.m_index = slot;
        param.m_count = count;
        param.m_id = k + SERIAL_ID_BASE;
        param.m_data = items[static_cast<size_t>(k)];
        job.m_func(&param);
        job.m_next = k + 1;
        if (!SetProgressCount(job.m_progress, k, n)) {
            job.m_state = PARALLEL_CANCELLED;
            return;
        }
    }
    job.m_state = PARALLEL_FINISHED;
}

} // namespace

void* TParallelFuncParam::Get(int& index, int& count, int& id) const
{
    index = m_index;
    count = m_count;
    id = m_id;
    return m_data;
}

void* TParallelFuncParam::GetData() const
{
    return m_data;
}

int TParallelFuncParam::GetWorkerIndex() const
{
    return m_index;
}

TParallelFunc::TParallelFunc(TParallelWorkFunc func, TProgressFunc progress)
    : m_func(func), m_progress(progress), m_maxTasks(0), m_batch(0), m_timeLimit(0), m_state(0), m_next(0)
{
}

TParallelFunc::TParallelFunc(TParallelWorkFunc func) : TParallelFunc(func, nullptr)
{
}

void ParallelFor(TParallelFunc& job, const std::vector<void*>& items)
{
    if (t_runningSlot >= 0)
        RunSerial(job, items, t_runningSlot);
    else if (items.size() >= 2 && IsMultiThread())
        RunParallel(job, items);
    else
        RunSerial(job, items, 0);
}

bool IsMultiThread()
{
    return s_multiThread.load(std::memory_order_relaxed);
}

bool SetMultiThread(bool on)
{
    s_multiThread.store(on, std::memory_order_relaxed);
    return on;
}

namespace {

// The processor count, read once: the query reads system files each time.
int GetProcessorCount()
{
    static const int s_count = QThread::idealThreadCount();
    return s_count;
}

} // namespace

int GetIdealThreadCount()
{
    return std::clamp(GetProcessorCount(), 1, MAX_PARALLEL_TASKS);
}

int GetCpuThreadCount()
{
    return std::max(GetProcessorCount(), 1);
}

int GetThreadCount()
{
    const int setting = s_threadCount.load(std::memory_order_relaxed);
    return setting != 0 ? setting : GetIdealThreadCount();
}

int SetThreadCount(int n)
{
    if (n <= 0) {
        s_threadCount.store(0, std::memory_order_relaxed);
        return n;
    }
    const int stored = std::min(n, MAX_PARALLEL_TASKS);
    s_threadCount.store(stored, std::memory_order_relaxed);
    return stored;
}

int GetThreadCountUpTo(int n)
{
    const int count = GetThreadCount();
    return (n > 0 && n < count) ? n : count;
}

std::vector<std::vector<int32_t>> SplitWorkItems(size_t itemCount, int n)
{
    const size_t count = static_cast<size_t>(GetThreadCountUpTo(n));
    const size_t lists = count >= itemCount ? itemCount : count;
    std::vector<std::vector<int32_t>> batches(lists);
    for (size_t k = 0; k < itemCount; ++k)
        batches[k % lists].push_back(static_cast<int32_t>(k));
    return batches;
}

int GetThreadCountFor(int n)
{
    return std::max(std::min(n, GetThreadCount()), 1);
}

int GetThreadCountForMinShare(int total, int minShare)
{
    if (total <= minShare)
        return 1;
    int workers = GetThreadCount();
    for (;;) {
        const int64_t share = (static_cast<int64_t>(total) + workers - 1) / workers;
        if (share >= minShare)
            return workers;
        workers /= 2;
        if (workers <= 1)
            return 1;
    }
}

} // namespace vask
