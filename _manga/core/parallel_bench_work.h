// Synthetic work bodies and timing routines that measure the parallel-for.
#pragma once

#include <cstdint>

namespace vask {

// Bytes of the buffer each load item owns (2,250,000 values).
const int BENCH_LOAD_BUFFER_BYTES = 9000000;

// Work item of the load body.
struct TBenchLoad {
    int m_mode = 0;              // 0 large buffer, 1 small buffer, else no work
    int32_t* m_buffer = nullptr; // the item's own zero-filled buffer of BENCH_LOAD_BUFFER_BYTES
    int m_sum = 0;               // result: wrapping sum of every value computed
};

// Work body that does nothing (measures dispatch overhead).
void BenchEmptyJob(void* param);
// Work body: runs the integer load on the TBenchLoad of its work item and stores the sum.
// The buffer must start zero-filled (other contents may divide by zero); an item without
// a buffer does no work and stores 0.
void BenchLoadJob(void* param);

// ParallelFor with BenchEmptyJob over `count` items; the milliseconds it took.
int64_t TimeParallelForOverhead(int count);
// ParallelFor with BenchLoadJob, one item of `mode` per worker thread (GetThreadCount),
// each with a zero-filled buffer of its own; the milliseconds the run took. An item
// whose buffer cannot be allocated does no work.
uint32_t TheoreticalBench(int mode);

} // namespace vask
