// A pure arithmetic load over the worker threads, to compare the machine's
// parallel speed-up with what the engine's own operations reach.
#pragma once

#include <cstdint>

namespace vask {

// Allocates 16 zero-filled buffers of 9,000,000 bytes, runs one work item
// per worker thread (item i over buffer i) through ParallelFor and returns
// the milliseconds of the run. Each item rewrites its 32-bit values pass by
// pass (mode 0: passes 0..29 over all 2,250,000 values; mode 1: passes
// 0..2999 over the first 16,384). The items' sums go to
// GetTheoreticalBenchSum so that the work is not optimised away.
uint32_t TheoreticalBench(int mode);
// The sum of the last run's new values (wrapping).
uint32_t GetTheoreticalBenchSum();

// One pass of the work item over count values: v becomes
// c / (c + k + 10) with c = b * (b + k + 20), b = a / (a + k + 1),
// a = (v + k + 2) * v; products wrap as unsigned 32-bit numbers, divisions
// are signed and truncate (a zero divisor gives 0). Returns the sum.
uint32_t TheoreticalPass(int32_t* values, int32_t count, int32_t k);

} // namespace vask
