/*
 * Keeps one process-wide peak of seed queue memory, which each queue reports to as it is
 * destroyed.
 */
#include "_manga/edit/seed_queue.h"

#include <atomic>

namespace vask {

namespace {

std::atomic<size_t> g_peakBytes{0};

} // namespace

void RecordSeedQueueBytes(size_t bytes)
{
    size_t peak = g_peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so a larger size stored by another thread ends the loop.
    while (bytes > peak && !g_peakBytes.compare_exchange_weak(peak, bytes, std::memory_order_relaxed)) {
    }
}

size_t GetSeedQueuePeakBytes()
{
    return g_peakBytes.load(std::memory_order_relaxed);
}

void ResetSeedQueuePeakBytes()
{
    g_peakBytes.store(0, std::memory_order_relaxed);
}

} // namespace vask
