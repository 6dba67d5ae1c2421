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

// The largest list memory, in bytes, any seed queue held since the last reset
// (a figure the benchmarks report).
size_t GetSeedQueuePeakBytes();
void ResetSeedQueuePeakBytes();
void RecordSeedQueueBytes(size_t bytes);

// TPoint: a seed record starting with int32_t x and y.
template <class TPoint = TSeedPoint>
class CSeedQueue {
public:
    CSeedQueue() = default;
    CSeedQueue(const CSeedQueue&) = delete;
    CSeedQueue& operator=(const CSeedQueue&) = delete;
    ~CSeedQueue() { RecordSeedQueueBytes(m_points.capacity() * sizeof(TPoint)); }

    void Push(const TPoint& p) { m_points.push_back(p); }
    void Push(int32_t x, int32_t y) { m_points.push_back(TPoint{x, y}); }
    bool IsEmpty() const { return m_head == m_points.size(); }
    // The front point, removed; call only when the queue is not empty.
    TPoint Pop()
    {
        const TPoint p = m_points[m_head++];
        if (m_head >= kMinDrop && m_head * 2 > m_points.size()) {
            m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
        return p;
    }

private:
    // Below this many taken points the front is kept (moving it costs more);
    // it keeps a fill's list small enough to stay on the heap.
    static constexpr size_t kMinDrop = 1024;

    std::vector<TPoint> m_points;
    size_t m_head = 0;
};

} // namespace vask
