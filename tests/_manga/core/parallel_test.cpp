// test-labels: threads
#include "_manga/core/parallel.h"

#include "_manga/core/timing.h"
#include "tests/support/mapped_bytes.h"

#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace vask;

// What one work item saw when it ran.
struct TItem {
    // Set by the test before the run, where 0 means a mere yield. The other fields are filled in
    // by RecordWork.
    int sleepMs = 0;
    // A plain int is enough while each item is run by one task and the test reads it after
    // ParallelFor has returned.
    int runs = 0;
    // -1 lies outside the valid range, so an item that never ran cannot pass for one on slot 0.
    int index = -1;
    int count = -1;
    int id = -1;
    int doneBefore = -1; // items finished anywhere when this one started
    std::thread::id thread;
};

// These counters are shared by the tasks of a run, hence atomic, and SetUp resets them before each
// fixture test.
std::atomic<int> g_done{0};
std::atomic<int> g_running{0};
std::atomic<int> g_maxRunning{0};
std::atomic<int> g_slotClashes{0};
// One flag per worker index. SetUp does not clear them, because RecordWork releases its flag
// before it returns.
std::atomic<bool> g_slotBusy[MAX_PARALLEL_TASKS];

// Stores what the item was told about its place in the run, then measures how many items overlap
// and whether two hold the same worker index at once. The order matters: doneBefore is read first
// and g_done raised last, so a task counts as done only when it has nothing left to do but return.
void RecordWork(void* p)
{
    const TParallelFuncParam* param = static_cast<TParallelFuncParam*>(p);
    int index = -1, count = -1, id = -1;
    TItem* item = static_cast<TItem*>(param->Get(index, count, id));
    ++item->runs;
    item->index = index;
    item->count = count;
    item->id = id;
    item->thread = std::this_thread::get_id();
    item->doneBefore = g_done.load();

    const int running = ++g_running;
    // Raises the maximum without a lock. A failed exchange reloads `seen`, so if this thread has 3
    // and another stores 4 meanwhile, the loop ends and 4 stays.
    int seen = g_maxRunning.load();
    while (running > seen && !g_maxRunning.compare_exchange_weak(seen, running)) {
    }
    // A bad index must not reach the array; the tests check the index itself on the item.
    const bool validSlot = index >= 0 && index < MAX_PARALLEL_TASKS;
    // exchange returns the former value, so true means that another item is still holding this
    // slot.
    if (validSlot && g_slotBusy[index].exchange(true))
        ++g_slotClashes;
    // Either branch gives other tasks a chance to run while the slot is still marked busy; without
    // an overlap a clash could not show.
    if (item->sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(item->sleepMs));
    else
        std::this_thread::yield();
    if (validSlot)
        g_slotBusy[index].store(false);
    --g_running;
    ++g_done;
}

struct TReport {
    double percent;
    std::thread::id thread;
};
// Filled without a lock, which holds only because progress is reported on the thread that called
// ParallelFor. The first batch test checks that.
std::vector<TReport> g_reports;
bool g_answer = true;

// Returning false asks the run to stop. The cancel tests set g_answer to false before they start.
bool RecordProgress(TProgressInfo info)
{
    g_reports.push_back({info.m_percent, std::this_thread::get_id()});
    return g_answer;
}

// The list points into `items`, so the vector must not be resized and must outlive each call that
// uses the list.
std::vector<void*> PointersTo(std::vector<TItem>& items)
{
    std::vector<void*> list;
    for (TItem& item : items)
        list.push_back(&item);
    return list;
}

// Thread count and multi-thread switch outlive a single test, so they are put back both before and
// after each one, and a test may change them freely.
class ParallelForTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMultiThread(true);
        SetThreadCount(0);
        g_done = 0;
        g_running = 0;
        g_maxRunning = 0;
        g_slotClashes = 0;
        g_reports.clear();
        g_answer = true;
        GetTimeMs(); // start the clock: reports in its first 100 ms are swallowed
    }
    void TearDown() override
    {
        SetMultiThread(true);
        SetThreadCount(0);
    }

    static std::vector<TItem> MakeItems(int n, int sleepMs = 0)
    {
        std::vector<TItem> items(static_cast<size_t>(n));
        for (TItem& item : items)
            item.sleepMs = sleepMs;
        return items;
    }
};

// Item 5 shows the numbering: it belongs to batch 1, runs on index 5 % 4 = 1 and has the id
// 1,000,005.
TEST_F(ParallelForTest, TenItemsOnFourWorkersRunInBatchesOfFourFourTwo)
{
    SetThreadCount(4);
    // Each batch takes over 100 ms, so every progress report gets past the throttle.
    std::vector<TItem> items = MakeItems(10, 110);
    TParallelFunc job(RecordWork, RecordProgress);
    ParallelFor(job, PointersTo(items));

    EXPECT_EQ(job.m_state, PARALLEL_FINISHED);
    EXPECT_EQ(job.m_batch, 3);
    for (int k = 0; k < 10; ++k) {
        const TItem& item = items[static_cast<size_t>(k)];
        const int batch = k / 4;
        EXPECT_EQ(item.runs, 1) << k;
        EXPECT_EQ(item.id, 1000000 + k) << k;
        EXPECT_EQ(item.index, k % 4) << k;
        // The count is the width of the run, not the fill of the batch: items 8 and 9 see 4 as
        // well, although they are only two.
        EXPECT_EQ(item.count, 4) << k;
        // The barrier: every earlier batch had finished, and nothing of a later one had run.
        EXPECT_GE(item.doneBefore, batch * 4) << k;
        // The item itself is not done when it reads the counter, so the bound is strict. Item 9
        // may see 8 or 9, never 10.
        EXPECT_LT(item.doneBefore, std::min(10, batch * 4 + 4)) << k;
    }
    EXPECT_LE(g_maxRunning.load(), 4);
    EXPECT_EQ(g_slotClashes.load(), 0);

    // A report comes after its batch has run but counts only the batches before it. Three batches
    // thus give 0, 33.3 and 66.7, and 100 is not reported.
    ASSERT_EQ(g_reports.size(), 3u);
    EXPECT_DOUBLE_EQ(g_reports[0].percent, 0.0);
    EXPECT_DOUBLE_EQ(g_reports[1].percent, 100.0 / 3.0);
    EXPECT_DOUBLE_EQ(g_reports[2].percent, 200.0 / 3.0);
    for (const TReport& report : g_reports)
        EXPECT_EQ(report.thread, std::this_thread::get_id());
}

TEST_F(ParallelForTest, BatchWidthIsTheTaskBoundCappedByTheThreadCount)
{
    SetThreadCount(8);
    struct TCase {
        int maxTasks, width;
    };
    // A bound of 0 or below means no bound of its own, so the 8 threads decide; 20 is cut to 8.
    const TCase cases[] = {{2, 2}, {5, 5}, {0, 8}, {-3, 8}, {8, 8}, {20, 8}};
    for (const TCase& c : cases) {
        g_maxRunning = 0;
        std::vector<TItem> items = MakeItems(17);
        TParallelFunc job(RecordWork);
        job.m_maxTasks = c.maxTasks;
        ParallelFor(job, PointersTo(items));
        EXPECT_EQ(job.m_state, PARALLEL_FINISHED) << c.maxTasks;
        // Rounds up: 17 items at width 5 make 21 / 5 = 4 batches, the last with two items.
        EXPECT_EQ(job.m_batch, (17 + c.width - 1) / c.width) << c.maxTasks;
        for (size_t k = 0; k < items.size(); ++k) {
            EXPECT_EQ(items[k].runs, 1) << c.maxTasks << " item " << k;
            EXPECT_EQ(items[k].count, c.width) << c.maxTasks << " item " << k;
            EXPECT_EQ(items[k].index, static_cast<int>(k) % c.width) << c.maxTasks << " item " << k;
        }
        EXPECT_LE(g_maxRunning.load(), c.width) << c.maxTasks;
    }
}

TEST_F(ParallelForTest, NoWorkerSlotIsUsedTwiceAtOnce)
{
    SetThreadCount(16);
    std::vector<TItem> items = MakeItems(300);
    // Every seventh item takes longer, so slots become free at different moments and a slot handed
    // out too early would show as a clash.
    for (size_t k = 0; k < items.size(); k += 7)
        items[k].sleepMs = 1;
    TParallelFunc job(RecordWork);
    ParallelFor(job, PointersTo(items));

    EXPECT_EQ(job.m_state, PARALLEL_FINISHED);
    EXPECT_EQ(g_slotClashes.load(), 0);
    EXPECT_LE(g_maxRunning.load(), 16);
    EXPECT_EQ(g_done.load(), 300);
    for (const TItem& item : items) {
        EXPECT_EQ(item.runs, 1);
        EXPECT_GE(item.index, 0);
        EXPECT_LT(item.index, 16);
    }
}

// Runs closely one after the other: pool threads still polling after the
// last run take the next run's tasks; each runs once, on a slot of its own.
TEST_F(ParallelForTest, BackToBackRunsRunEveryItemOnceOnSlotsOfTheirOwn)
{
    SetThreadCount(8);
    for (int run = 0; run < 300; ++run) {
        // Eight or five items fit in one batch of 8 workers, so the index equals the position.
        // Every third run has eight, which makes 100 runs of 8 and 200 runs of 5.
        std::vector<TItem> items = MakeItems(run % 3 == 0 ? 8 : 5);
        TParallelFunc job(RecordWork);
        ParallelFor(job, PointersTo(items));
        ASSERT_EQ(job.m_state, PARALLEL_FINISHED);
        for (size_t k = 0; k < items.size(); ++k) {
            ASSERT_EQ(items[k].runs, 1) << "run " << run;
            ASSERT_EQ(items[k].index, static_cast<int>(k)) << "run " << run;
        }
    }
    EXPECT_EQ(g_slotClashes.load(), 0);
    EXPECT_EQ(g_done.load(), 100 * 8 + 200 * 5);
}

TEST_F(ParallelForTest, OneItemRunsSeriallyOnTheCallingThread)
{
    SetThreadCount(5);
    // With nothing to share out, the item takes the serial path, whose ids start at 2,000,000
    // instead of 1,000,000. The count still gives the configured 5.
    std::vector<TItem> items = MakeItems(1);
    TParallelFunc job(RecordWork);
    ParallelFor(job, PointersTo(items));

    EXPECT_EQ(job.m_state, PARALLEL_FINISHED);
    EXPECT_EQ(items[0].runs, 1);
    EXPECT_EQ(items[0].thread, std::this_thread::get_id());
    EXPECT_EQ(items[0].index, 0);
    EXPECT_EQ(items[0].count, 5);
    EXPECT_EQ(items[0].id, 2000000);
}

TEST_F(ParallelForTest, SwitchOffRunsEveryItemInOrderOnTheCallingThread)
{
    SetMultiThread(false);
    std::vector<TItem> items = MakeItems(6);
    TParallelFunc job(RecordWork);
    ParallelFor(job, PointersTo(items));

    EXPECT_EQ(job.m_state, PARALLEL_FINISHED);
    // m_batch counts parallel batches only, so a serial run leaves it at 0.
    EXPECT_EQ(job.m_batch, 0);
    for (int k = 0; k < 6; ++k) {
        const TItem& item = items[static_cast<size_t>(k)];
        EXPECT_EQ(item.runs, 1);
        EXPECT_EQ(item.thread, std::this_thread::get_id());
        // Item k sees exactly k finished items, which proves both the order and that nothing
        // overlapped.
        EXPECT_EQ(item.doneBefore, k);
        EXPECT_EQ(item.index, 0);
        EXPECT_EQ(item.count, GetThreadCount());
        EXPECT_EQ(item.id, 2000000 + k);
    }
}

TEST_F(ParallelForTest, EmptyListIsFinishedAtOnce)
{
    // A caller that calls until finished must not loop forever over nothing.
    for (bool multiThread : {true, false}) {
        SetMultiThread(multiThread);
        TParallelFunc job(RecordWork, RecordProgress);
        // Even with a time budget set, an empty list must not be left in the unfinished state.
        job.m_timeLimit = 1;
        ParallelFor(job, {});
        EXPECT_EQ(job.m_state, PARALLEL_FINISHED) << multiThread;
    }
    EXPECT_TRUE(g_reports.empty());
    EXPECT_EQ(g_done.load(), 0);
}

TEST_F(ParallelForTest, CancelStopsAParallelRunAfterTheCurrentBatch)
{
    SetThreadCount(4);
    // 105 ms gets the first report past the 100 ms throttle; with shorter items the refusal might
    // never be asked for.
    std::vector<TItem> items = MakeItems(10, 105);
    g_answer = false;
    TParallelFunc job(RecordWork, RecordProgress);
    ParallelFor(job, PointersTo(items));

    EXPECT_EQ(job.m_state, PARALLEL_CANCELLED);
    // The batch that was refused has run but is not counted, so items 0 to 3 ran while m_batch is
    // still 0.
    EXPECT_EQ(job.m_batch, 0);
    EXPECT_EQ(g_reports.size(), 1u);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(items[static_cast<size_t>(k)].runs, k < 4 ? 1 : 0) << k;
}

TEST_F(ParallelForTest, CancelStopsASerialRunAfterTheCurrentItemAndSaysSo)
{
    SetMultiThread(false);
    std::vector<TItem> items = MakeItems(5, 105);
    g_answer = false;
    TParallelFunc job(RecordWork, RecordProgress);
    ParallelFor(job, PointersTo(items));

    // A stopped run must not look like a finished one.
    EXPECT_EQ(job.m_state, PARALLEL_CANCELLED);
    // A serial run can stop after each item, not just after each batch, so one item of 105 ms is
    // enough to get the report out.
    EXPECT_EQ(g_reports.size(), 1u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(items[static_cast<size_t>(k)].runs, k == 0 ? 1 : 0) << k;
}

TEST_F(ParallelForTest, TimeBudgetEndsACallAfterABatchAndTheNextCallResumes)
{
    SetThreadCount(2);
    std::vector<TItem> items = MakeItems(10, 15);
    const std::vector<void*> list = PointersTo(items);
    TParallelFunc job(RecordWork);
    // A batch of two 15 ms items overruns the 1 ms budget, so each call does exactly one batch.
    // Ten items then take 10 / 2 = 5 calls.
    job.m_timeLimit = 1;

    ParallelFor(job, list);
    EXPECT_EQ(job.m_state, PARALLEL_UNFINISHED);
    EXPECT_EQ(job.m_batch, 1);
    EXPECT_EQ(g_done.load(), 2);

    int calls = 1;
    // The job carries the position between calls, so the same job and list go in again. The limit
    // of 20 ends the test if resuming makes no progress.
    while (job.m_state == PARALLEL_UNFINISHED && calls < 20) {
        ParallelFor(job, list);
        ++calls;
    }
    EXPECT_EQ(job.m_state, PARALLEL_FINISHED);
    EXPECT_EQ(calls, 5);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(items[static_cast<size_t>(k)].runs, 1) << k;
        EXPECT_EQ(items[static_cast<size_t>(k)].id, 1000000 + k) << k;
    }
}

TEST_F(ParallelForTest, ALaterCallResumesAtTheNextItemWhateverChangedBetween)
{
    struct TCase {
        const char* name;
        int threadCount;
        bool multiThread;
    };
    const TCase cases[] = {{"more threads", 8, true}, {"serial", 2, false}};
    for (const TCase& c : cases) {
        SetThreadCount(2);
        SetMultiThread(true);
        std::vector<TItem> items = MakeItems(32, 2);
        const std::vector<void*> list = PointersTo(items);
        TParallelFunc job(RecordWork);
        job.m_timeLimit = 1;
        ParallelFor(job, list);
        ASSERT_EQ(job.m_state, PARALLEL_UNFINISHED) << c.name;
        // The position is kept as an item, not as a batch. Resuming at batch 1 with 8 threads
        // would begin at item 8 and skip items 2 to 7.
        ASSERT_EQ(job.m_next, 2) << c.name;

        SetThreadCount(c.threadCount);
        SetMultiThread(c.multiThread);
        // The serial case can need one call per item, 30 for the items left, so the limit of 40
        // leaves some room.
        for (int calls = 0; job.m_state == PARALLEL_UNFINISHED && calls < 40; ++calls)
            ParallelFor(job, list);
        EXPECT_EQ(job.m_state, PARALLEL_FINISHED) << c.name;
        for (int k = 0; k < 32; ++k) {
            const TItem& item = items[static_cast<size_t>(k)];
            EXPECT_EQ(item.runs, 1) << c.name << " " << k;
            // Ids tell which path ran an item: 0 and 1 ran in parallel, and after the switch to
            // serial item 7 gets 2,000,007.
            EXPECT_EQ(item.id, (k >= 2 && !c.multiThread ? 2000000 : 1000000) + k) << c.name << " " << k;
        }
    }
    EXPECT_EQ(g_slotClashes.load(), 0);
}

// ---- a work function that throws ----

struct TThrowingItem {
    int throwKind = 0; // 0: none, 1: std::bad_alloc, 2: std::runtime_error
    // The atomic makes the item neither copyable nor movable, so a vector of them has to get its
    // full size when it is built.
    std::atomic<int> runs{0};
};

std::atomic<int> g_throwRunning{0};

void SleepThenMaybeThrow(void* p)
{
    TThrowingItem* item = static_cast<TThrowingItem*>(static_cast<TParallelFuncParam*>(p)->GetData());
    ++g_throwRunning;
    ++item->runs;
    // A failing item ends after 1 ms while its neighbours work for 30 ms. An exception passed on
    // too early would find them still running.
    std::this_thread::sleep_for(std::chrono::milliseconds(item->throwKind != 0 ? 1 : 30));
    // Must come before the throw, which would skip it and leave the counter above 0.
    --g_throwRunning;
    if (item->throwKind == 1)
        throw std::bad_alloc();
    if (item->throwKind == 2)
        throw std::runtime_error("work failed");
}

TEST_F(ParallelForTest, AThrowIsRethrownOnceAfterEveryStartedTaskFinished)
{
    SetThreadCount(4);
    // Batch 0 is items 0..3; the calling thread runs item 3 itself, pool threads the others.
    struct TCase {
        const char* name;
        int position;
        int kind;
    };
    // Position 7 is the last item of batch 1, again the one run by the calling thread, but after a
    // batch that went well.
    const TCase cases[] = {{"calling thread", 3, 1}, {"pool thread", 1, 2}, {"calling thread, later batch", 7, 1}};
    for (const TCase& c : cases) {
        std::vector<TThrowingItem> items(12);
        items[static_cast<size_t>(c.position)].throwKind = c.kind;
        std::vector<void*> list;
        for (TThrowingItem& item : items)
            list.push_back(&item);
        TParallelFunc job(SleepThenMaybeThrow);
        bool caught = false;
        try {
            ParallelFor(job, list);
        } catch (const std::bad_alloc&) {
            // True only if the exception has the type this case threw, so one from a pool thread
            // must keep its type on the way to the caller.
            caught = c.kind == 1;
        } catch (const std::runtime_error&) {
            caught = c.kind == 2;
        }
        EXPECT_TRUE(caught) << c.name;
        // Nothing of the run is still working, and no batch after the failed one started.
        EXPECT_EQ(g_throwRunning.load(), 0) << c.name;
        // For position 7 this is (7 / 4 + 1) * 4 = 8: items 0 to 7 ran once and 8 to 11 not at
        // all.
        const int failedBatchEnd = (c.position / 4 + 1) * 4;
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(items[static_cast<size_t>(k)].runs.load(), k < failedBatchEnd ? 1 : 0) << c.name << " " << k;
    }

    // Several failures in one batch: the caller still gets exactly one exception.
    std::vector<TThrowingItem> items(4);
    for (TThrowingItem& item : items)
        item.throwKind = 2;
    std::vector<void*> list;
    for (TThrowingItem& item : items)
        list.push_back(&item);
    TParallelFunc job(SleepThenMaybeThrow);
    EXPECT_THROW(ParallelFor(job, list), std::runtime_error);
    EXPECT_EQ(g_throwRunning.load(), 0);
}

// ---- worker slots of nested runs ----

std::atomic<int> g_slotOwner[MAX_PARALLEL_TASKS];
std::atomic<int> g_nextThreadToken{0};
std::atomic<int> g_nestedClashes{0};
std::atomic<int> g_nestedInnerRuns{0};

int ThreadToken()
{
    // Set once per thread, on its first call. The increment comes first, so tokens begin at 1 and
    // never equal the 0 of a free slot.
    thread_local const int token = ++g_nextThreadToken;
    return token;
}

// Takes the slot for this thread; false when this thread already held it (or another did: a clash).
bool ClaimSlot(int slot)
{
    int owner = 0;
    // On failure the exchange writes the present holder into `owner`, so the comparison below
    // needs no second read that might see a later state.
    if (g_slotOwner[slot].compare_exchange_strong(owner, ThreadToken()))
        return true;
    if (owner != ThreadToken())
        ++g_nestedClashes;
    return false;
}

// Gives the slot back only if this call took it. Otherwise an inner task on its outer task's own
// slot would free it while the outer task is still using it.
void HoldSlotBriefly(int slot)
{
    const bool claimed = ClaimSlot(slot);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (claimed)
        g_slotOwner[slot].store(0);
}

void InnerSlotWork(void* p)
{
    ++g_nestedInnerRuns;
    HoldSlotBriefly(static_cast<TParallelFuncParam*>(p)->GetWorkerIndex());
}

// Holds its slot across the whole nested run, so an inner task of another thread that is given the
// same slot finds it taken and counts a clash. The slot is visited once more after the nested run,
// to check that it still belongs to this task.
void OuterSlotWork(void* p)
{
    const int slot = static_cast<TParallelFuncParam*>(p)->GetWorkerIndex();
    const bool claimed = ClaimSlot(slot);
    // The pointers may be null because InnerSlotWork looks only at its worker index.
    std::vector<void*> inner(16, nullptr);
    TParallelFunc job(InnerSlotWork);
    ParallelFor(job, inner);
    HoldSlotBriefly(slot);
    if (claimed)
        g_slotOwner[slot].store(0);
}

TEST_F(ParallelForTest, WorkMayItselfRunParallelForButNeverOnAnotherTasksSlot)
{
    // Work picks per-slot buffers of shared images by its slot, so the tasks of a run
    // nested in another must not take the slots of the outer run's other tasks.
    for (int threads : {4, 16}) {
        SetThreadCount(threads);
        for (std::atomic<int>& owner : g_slotOwner)
            owner = 0;
        g_nestedClashes = 0;
        g_nestedInnerRuns = 0;
        std::vector<void*> outer(48, nullptr);
        TParallelFunc job(OuterSlotWork);
        ParallelFor(job, outer);
        EXPECT_EQ(job.m_state, PARALLEL_FINISHED) << threads;
        EXPECT_EQ(g_nestedInnerRuns.load(), 48 * 16) << threads;
        EXPECT_EQ(g_nestedClashes.load(), 0) << threads;
    }
}

void CountRun(void* p)
{
    ++static_cast<TItem*>(static_cast<TParallelFuncParam*>(p)->GetData())->runs;
}

// In a fresh child whose pool has no thread yet, limited to less address
// space than a thread's stack takes: no pool thread can start, and every
// item still runs once, on the calling thread.
void RunWithoutRoomForThreads()
{
    // The extra 1 MiB leaves some room for the item list and the run itself.
    const rlim_t limit = GetMappedBytes() + 1024u * 1024u;
    const struct rlimit cap = {limit, limit};
    // Lowering the hard limit cannot be undone by an ordinary process, so this belongs in a child.
    // Exit code 2 keeps a refused limit apart from 1, which means the run went wrong.
    if (setrlimit(RLIMIT_AS, &cap) != 0)
        std::_Exit(2);
    // Three times the widest batch, so the fallback has to carry on beyond the first one.
    std::vector<TItem> items(static_cast<size_t>(3 * MAX_PARALLEL_TASKS));
    TParallelFunc job(&CountRun);
    ParallelForEach(job, items);
    const bool once = std::all_of(items.begin(), items.end(), [](const TItem& item) { return item.runs == 1; });
    // Ends the child at once, without exit handlers or static destructors.
    std::_Exit(once && job.m_state == PARALLEL_FINISHED ? 0 : 1);
}

TEST(ParallelForLimitsTest, WithoutRoomForAThreadTheWorkRunsOnTheCallingThread)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit allows";
#endif
    // This style starts the test program anew for the child. A plain fork would copy the state of
    // a pool used by earlier tests, but not its threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithoutRoomForThreads(), ::testing::ExitedWithCode(0), "");
}

TEST(ParallelSettingsTest, ThreadCountSettingIsAutomaticOrClampedTo16)
{
    struct TCase {
        int n, returned, count;
    };
    const int automatic = GetIdealThreadCount();
    // The setter returns the setting as kept: 40 becomes 16, while -3 comes back unchanged and
    // still means automatic.
    const TCase cases[] = {{0, 0, automatic}, {-3, -3, automatic}, {40, 16, 16}, {16, 16, 16}, {5, 5, 5}, {1, 1, 1}};
    for (const TCase& c : cases) {
        EXPECT_EQ(SetThreadCount(c.n), c.returned) << c.n;
        EXPECT_EQ(GetThreadCount(), c.count) << c.n;
    }
    SetThreadCount(0);

    EXPECT_GE(GetIdealThreadCount(), 1);
    EXPECT_LE(GetIdealThreadCount(), 16);
    // Unlike the ideal count, the processor count is not capped at 16; it is only kept from
    // falling below 1.
    EXPECT_EQ(GetCpuThreadCount(), std::max(QThread::idealThreadCount(), 1));
}

TEST(ParallelSettingsTest, MultiThreadSwitch)
{
    // Expects the switch to be on at the start, so a test that turns it off has to turn it on
    // again. The setter returns the new state, not the former one.
    EXPECT_TRUE(IsMultiThread());
    EXPECT_FALSE(SetMultiThread(false));
    EXPECT_FALSE(IsMultiThread());
    EXPECT_TRUE(SetMultiThread(true));
    EXPECT_TRUE(IsMultiThread());
}

TEST(ParallelSettingsTest, ThreadCountsForWorkSizes)
{
    SetThreadCount(8);
    struct TCase {
        int n, upTo, forN;
    };
    // The two functions part at 0 and below: the first takes that as no limit and gives all 8, the
    // second as no work to share and gives 1.
    const TCase cases[] = {{0, 8, 1}, {-2, 8, 1}, {1, 1, 1}, {3, 3, 3}, {8, 8, 8}, {20, 8, 8}};
    for (const TCase& c : cases) {
        EXPECT_EQ(GetThreadCountUpTo(c.n), c.upTo) << c.n;
        EXPECT_EQ(GetThreadCountFor(c.n), c.forN) << c.n;
    }

    SetThreadCount(16);
    struct TShareCase {
        int total, minShare, workers;
    };
    // The count starts at 16 and is halved until a share is large enough. For 1000 rows that goes
    // from 16 over 8 to 4 with 250 rows each, although 7 workers would also get more than 128.
    // INT_MAX checks that working out the share does not overflow.
    const TShareCase shares[] = {
        {1000, 128, 4},  // 63 and 125 rows are too small a share
        {100, 128, 1},   // the total is below one share
        {128, 128, 1},
        {129, 128, 1},   // halving down to one worker
        {4096, 128, 16},
        {2032, 128, 8},  // 127 rows each for 16 workers
        {INT_MAX, 1, 16},
    };
    for (const TShareCase& c : shares)
        EXPECT_EQ(GetThreadCountForMinShare(c.total, c.minShare), c.workers) << c.total << "/" << c.minShare;
    SetThreadCount(0);
}

} // namespace
