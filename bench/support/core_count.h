#pragma once
// The number of processor cores this run may use (its affinity mask, so a
// run pinned with taskset counts only its own), written into the benchmark's
// context so that every figure carries the core count it ran on.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <fstream>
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

// The processor's model name as the kernel reports it; empty when unknown.
inline std::string CpuModelName()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    const std::string key = "model name";
    std::string line;
    while (std::getline(cpuinfo, line)) {
        const size_t colon = line.find(':');
        if (line.compare(0, key.size(), key) == 0 && colon != std::string::npos && colon + 2 <= line.size())
            return line.substr(colon + 2);
    }
    return std::string();
}

inline void AddCoreCountContext()
{
    benchmark::AddCustomContext("cores", std::to_string(UsableCoreCount()));
}

} // namespace bench_support
