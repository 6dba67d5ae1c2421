#pragma once
// The machine a benchmark run measures on: the number of processor cores
// this run may use (its affinity mask, so a run pinned with taskset counts
// only its own), the machine's load average and the CPU model. Every bench
// program writes them into its context and prints them on one "machine:"
// line, so that every figure carries them.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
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

// The "model name" of /proc/cpuinfo's first processor; "unknown" without one.
inline std::string CpuModelName()
{
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.compare(0, 10, "model name") != 0)
            continue;
        const size_t colon = line.find(':');
        const size_t start = colon == std::string::npos ? colon : line.find_first_not_of(" \t", colon + 1);
        if (start != std::string::npos)
            return line.substr(start);
    }
    return "unknown";
}

// The 1, 5 and 15 minute load averages as "a b c"; "- - -" when the
// system does not tell them.
inline std::string LoadAverageText()
{
    double load[3] = {};
    if (getloadavg(load, 3) != 3)
        return "- - -";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// The core count in the benchmark's context (Google Benchmark prints the
// load average there itself); once however often it is called.
inline void AddCoreCountContext()
{
    static const bool s_added = [] {
        benchmark::AddCustomContext("cores", std::to_string(UsableCoreCount()));
        return true;
    }();
    (void)s_added;
}

// The core count and the CPU model in the benchmark's context.
inline void AddMachineContext()
{
    AddCoreCountContext();
    benchmark::AddCustomContext("cpu_model", CpuModelName());
}

// One line for scripts/bench.sh: "machine: cores <n> load <a b c> cpu <model>".
inline void PrintMachineLine()
{
    std::printf("machine: cores %d load %s cpu %s\n", UsableCoreCount(), LoadAverageText().c_str(),
                CpuModelName().c_str());
}

} // namespace bench_support
