// The work list of the seed fills: points taken first in, first out. The
// taken front is dropped once it is more than half of the list, so a fill
// over a large image keeps only the points still waiting (the same pixel
// may be queued more than once; the fills skip a point that is already
// filled when they take it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vask {

struct TSeedPoint {
    int32_t x;
    int32_t y;
};

class CSeedQueue {
public:
    CSeedQueue() = default;
    CSeedQueue(const CSeedQueue&) = delete;
    CSeedQueue& operator=(const CSeedQueue&) = delete;
    // Records the list's peak size for GetSeedQueuePeakBytes.
    ~CSeedQueue();

    void Push(int32_t x, int32_t y) { m_points.push_back(TSeedPoint{x, y}); }
    bool IsEmpty() const { return m_head == m_points.size(); }
    // The front point, removed; call only when the queue is not empty.
    TSeedPoint Pop()
    {
        const TSeedPoint p = m_points[m_head++];
        if (m_head >= kMinDrop && m_head * 2 > m_points.size())
            DropTaken();
        return p;
    }

private:
    // Below this many taken points the front is kept (moving it costs more).
    static constexpr size_t kMinDrop = 4096;

    void DropTaken();

    std::vector<TSeedPoint> m_points;
    size_t m_head = 0;
};

// The largest list memory, in bytes, any seed queue held since the last reset
// (a figure the benchmarks report).
size_t GetSeedQueuePeakBytes();
void ResetSeedQueuePeakBytes();

} // namespace vask
