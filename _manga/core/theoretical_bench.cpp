/*
 * Times a fixed arithmetic load spread over the worker threads. TheoreticalBench gives each item a
 * buffer and a mode, ParallelFor runs RunTheoItem on the items, and each item adds its total to
 * one shared atomic sum. Allocation and setup happen before the first clock reading, so they are
 * not timed.
 */
#include "_manga/core/theoretical_bench.h"

#include "_manga/core/parallel.h"
#include "_manga/core/timing.h"

#include <atomic>
#include <climits>
#include <vector>

namespace vask {

namespace {

const int kBufferCount = 16;
const size_t kBufferBytes = 9000000;
const int32_t kWholeCount = static_cast<int32_t>(kBufferBytes / sizeof(int32_t));
const int32_t kSmallCount = 16384;

std::atomic<uint32_t> g_sum{0};

struct TTheoItem {
    int32_t* m_values = nullptr;
    int m_mode = 0;
};

// Signed division truncating toward zero; 0 where it is undefined.
int32_t Quotient(uint32_t num, uint32_t den)
{
    const int32_t n = static_cast<int32_t>(num);
    const int32_t d = static_cast<int32_t>(den);
    // INT32_MIN / -1 is caught because 2147483648 does not fit the result. A value of -1 in pass 0
    // meets the zero divisor: a = (-1 + 0 + 2) * -1 = -1, so a + 0 + 1 is 0.
    if (d == 0 || (n == INT32_MIN && d == -1))
        return 0;
    return n / d;
}

void RunTheoItem(void* param)
{
    const auto* item = static_cast<const TTheoItem*>(static_cast<TParallelFuncParam*>(param)->GetData());
    const int32_t passes = item->m_mode == 0 ? 30 : 3000;
    const int32_t count = item->m_mode == 0 ? kWholeCount : kSmallCount;
    uint32_t sum = 0;
    for (int32_t k = 0; k < passes; ++k)
        sum += TheoreticalPass(item->m_values, count, k);
    // Added once per item, so the passes never touch shared memory for it; relaxed order is enough
    // because additions may come in any order.
    g_sum.fetch_add(sum, std::memory_order_relaxed);
}

} // namespace

uint32_t TheoreticalPass(int32_t* values, int32_t count, int32_t k)
{
    const uint32_t uk = static_cast<uint32_t>(k);
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The products are formed unsigned because signed overflow would be undefined.
        const uint32_t v = static_cast<uint32_t>(values[i]);
        const uint32_t a = (v + uk + 2) * v;
        const uint32_t b = static_cast<uint32_t>(Quotient(a, a + uk + 1));
        const uint32_t c = b * (b + uk + 20);
        const int32_t next = Quotient(c, c + uk + 10);
        values[i] = next;
        sum += static_cast<uint32_t>(next);
    }
    return sum;
}

uint32_t TheoreticalBench(int mode)
{
    std::vector<std::vector<int32_t>> buffers(kBufferCount, std::vector<int32_t>(kWholeCount, 0));
    const int threads = GetThreadCount();
    std::vector<TTheoItem> items(static_cast<size_t>(threads));
    std::vector<void*> list;
    for (int i = 0; i < threads; ++i) {
        // The list points into items and the items into buffers, so neither vector may be resized
        // during the run.
        items[static_cast<size_t>(i)].m_values = buffers[static_cast<size_t>(i)].data();
        items[static_cast<size_t>(i)].m_mode = mode;
        list.push_back(&items[static_cast<size_t>(i)]);
    }
    g_sum.store(0);
    TParallelFunc job(RunTheoItem);
    const int64_t start = GetTimeMs();
    ParallelFor(job, list);
    return static_cast<uint32_t>(GetTimeMs() - start);
}

uint32_t GetTheoreticalBenchSum()
{
    return g_sum.load();
}

} // namespace vask
