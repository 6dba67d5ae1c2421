/*
 * Passes progress to a callback at a limited rate and hands back its answer. Percentages, counts
 * and ranges all end in SetProgress, which maps them into the current stage, while row counts go
 * out unmapped. Both routes share one process-wide time slot, so a report on either holds back the
 * next on both.
 */
#include "_manga/core/progress.h"

#include "_manga/core/timing.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace vask {

namespace {

// Process-wide progress state. Operations on different threads (GUI, canvas thread) may
// report at the same time, so the values are atomics; no ordering is needed between them.
std::atomic<uint32_t> s_lastReportMs{0};
std::atomic<int> s_stageIndex{0};
// Zero means no stages: percentages pass unchanged.
std::atomic<int> s_stageCount{0};

std::atomic<TProgressClock> s_clock{nullptr};

const uint32_t kReportIntervalMs = 100;

// True when a report may reach a callback now; it then counts as the last delivered one.
bool TakeReportSlot()
{
    // Read once, so a change by another thread cannot come between the null test and the call.
    const TProgressClock clock = s_clock.load(std::memory_order_relaxed);
    const uint32_t now = clock != nullptr ? clock() : static_cast<uint32_t>(GetTimeMs());
    if (ElapsedMs(s_lastReportMs.load(std::memory_order_relaxed), now) < kReportIntervalMs)
        return false;
    s_lastReportMs.store(now, std::memory_order_relaxed);
    return true;
}

// Gives each stage an equal share: 50 percent of stage 2 out of 4 becomes 12.5 + 25 * 2 = 62.5.
double MapIntoStage(double percent)
{
    const int count = s_stageCount.load(std::memory_order_relaxed);
    if (count == 0)
        return percent;
    const int index = s_stageIndex.load(std::memory_order_relaxed);
    return percent / count + (100 / count) * index;
}

} // namespace

bool SetProgress(TProgressFunc fn, double percent)
{
    // The callback is tested first so that a null one does not use up the time slot. A skipped
    // report returns true, and even a final 100 percent may be skipped.
    if (!fn || !TakeReportSlot())
        return true;
    TProgressInfo info;
    info.m_kind = PROGRESS_PERCENT;
    info.m_percent = MapIntoStage(percent);
    return fn(info);
}

bool SetProgressCount(TProgressFunc fn, int done, int total)
{
    if (total == 0)
        return SetProgress(fn, 0.0);
    // The cast comes before the division; 1 of 3 would otherwise give 0.
    return SetProgress(fn, static_cast<double>(done) / total * 100.0);
}

bool SetProgressRange(TProgressFunc fn, int value, int low, int high)
{
    if (low == high)
        return SetProgress(fn, 0.0);
    // The range may run downwards: from low 10 to high 0, value 8 gives -2 / -10, that is 20
    // percent.
    const int clamped = std::min(std::max(value, std::min(low, high)), std::max(low, high));
    const double span = static_cast<double>(high) - low;
    return SetProgress(fn, (static_cast<double>(clamped) - low) / span * 100.0);
}

bool SetProgressRows(TProgressFunc fn, int current, int total)
{
    if (!fn || !TakeReportSlot())
        return true;
    TProgressInfo info;
    info.m_kind = PROGRESS_COUNT;
    info.m_current = current;
    info.m_total = total;
    return fn(info);
}

// index counts from 0, and the setting holds for every thread until it is changed or reset.
void SetProgressStage(int index, int count)
{
    s_stageIndex.store(index, std::memory_order_relaxed);
    s_stageCount.store(count, std::memory_order_relaxed);
}

void ResetProgressStage()
{
    SetProgressStage(0, 0);
}

void SetProgressClock(TProgressClock clock)
{
    // Null brings back GetTimeMs.
    s_clock.store(clock, std::memory_order_relaxed);
}

} // namespace vask
