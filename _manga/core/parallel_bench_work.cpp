/*
 * Times ParallelFor with two kinds of work: empty items, which leave dispatch as the whole cost,
 * and an integer loop over a buffer owned by each item. The buffers are allocated and zeroed
 * before the clock starts and freed after it stops, so that only the run is measured. Items share
 * no buffer or result, so the work bodies take no locks.
 */
#include "_manga/core/parallel_bench_work.h"

#include "_manga/core/parallel.h"
#include "_manga/core/timing.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace vask {

namespace {

struct TLoadShape {
    int m_passes;
    int m_values;
    int m_block; // values per block; blocks only group the loop
};

// 30 passes over 2,250,000 values make 67.5 million steps; SMALL_LOAD makes 3000 * 16384, about 49
// million, within the first 65,536 bytes. m_block must divide m_values, or the last block would
// run past m_values.
const TLoadShape LARGE_LOAD = {30, BENCH_LOAD_BUFFER_BYTES / 4, 1500};
const TLoadShape SMALL_LOAD = {3000, 16384, 128};

// Signed 32-bit arithmetic that wraps instead of overflowing.
inline int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t WrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Zero stays zero: with v = 0 the two divisors come down to e + 1 and e + 10, both positive for
// every pass number.
inline int32_t LoadStep(int32_t v, int32_t e)
{
    int32_t t = WrapMul(v, WrapAdd(v, e + 2));
    t = t / WrapAdd(t, e + 1);
    t = WrapMul(t, WrapAdd(e, WrapAdd(t, 20)));
    return t / WrapAdd(t, e + 10);
}

int32_t RunLoad(int32_t* buffer, const TLoadShape& shape)
{
    int32_t sum = 0;
    for (int e = 0; e < shape.m_passes; ++e) {
        for (int block = 0; block < shape.m_values; block += shape.m_block) {
            int32_t* values = buffer + block;
            for (int i = 0; i < shape.m_block; ++i) {
                values[i] = LoadStep(values[i], e);
                sum = WrapAdd(sum, values[i]);
            }
        }
    }
    return sum;
}

} // namespace

void BenchEmptyJob(void*)
{
}

void BenchLoadJob(void* param)
{
    TBenchLoad* load = static_cast<TBenchLoad*>(static_cast<TParallelFuncParam*>(param)->GetData());
    int32_t sum = 0;
    if (load->m_buffer && load->m_mode == 0)
        sum = RunLoad(load->m_buffer, LARGE_LOAD);
    else if (load->m_buffer && load->m_mode == 1)
        sum = RunLoad(load->m_buffer, SMALL_LOAD);
    load->m_sum = sum;
}

int64_t TimeParallelForOverhead(int count)
{
    // A negative count must become 0 first, since as a size_t it would be huge.
    const std::vector<void*> items(static_cast<size_t>(count > 0 ? count : 0), nullptr);
    TParallelFunc job(BenchEmptyJob);
    const int64_t start = GetTimeMs();
    ParallelFor(job, items);
    return GetTimeMs() - start;
}

uint32_t TheoreticalBench(int mode)
{
    const int workers = GetThreadCount();
    // Sized once, because items keeps pointers to these elements and growth would invalidate them.
    std::vector<TBenchLoad> loads(static_cast<size_t>(workers));
    std::vector<void*> items;
    for (TBenchLoad& load : loads) {
        load.m_mode = mode;
        load.m_buffer = static_cast<int32_t*>(std::malloc(BENCH_LOAD_BUFFER_BYTES));
        if (load.m_buffer) // touch every page now so that the run times the load alone
            std::memset(load.m_buffer, 0, BENCH_LOAD_BUFFER_BYTES);
        items.push_back(&load);
    }
    TParallelFunc job(BenchLoadJob);
    const int64_t start = GetTimeMs();
    ParallelFor(job, items);
    const uint32_t elapsed = static_cast<uint32_t>(GetTimeMs() - start);
    for (TBenchLoad& load : loads)
        std::free(load.m_buffer);
    return elapsed;
}

} // namespace vask
