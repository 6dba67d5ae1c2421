#include "_manga/edit/seed_queue.h"

#include <atomic>

namespace vask {

namespace {

std::atomic<size_t> g_peakBytes{0};

} // namespace

CSeedQueue::~CSeedQueue()
{
    const size_t bytes = m_points.capacity() * sizeof(TSeedPoint);
    size_t peak = g_peakBytes.load(std::memory_order_relaxed);
    while (bytes > peak && !g_peakBytes.compare_exchange_weak(peak, bytes, std::memory_order_relaxed)) {
    }
}

void CSeedQueue::DropTaken()
{
    m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(m_head));
    m_head = 0;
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
