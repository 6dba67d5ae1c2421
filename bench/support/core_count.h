#pragma once
// The number of processor cores this run may use (its affinity mask, so a
// run pinned with taskset counts only its own), written into the benchmark's
// context so that every figure carries the core count it ran on.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <string>
#include <thread>

namespace bench_support {

inline int UsableCoreCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

inline void AddCoreCountContext()
{
    benchmark::AddCustomContext("cores", std::to_string(UsableCoreCount()));
}

} // namespace bench_support
