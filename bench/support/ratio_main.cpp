// Benchmark main shared by every bench/ binary.
//
// Benchmarks are registered under names of the form "<case>/<impl>[/<args>]".
// The implementation named "vask" is ours; every other implementation of the
// same case and arguments is a peer measured in the same run. After the run
// one line per (case, peer) pair is printed:
//   ratio: <case>  vask <ns> ns  <peer> <ns> ns  speed x<peer_time / our_time>
// A ratio above 1 means we are faster than the peer. Before them one
// "machine:" line gives the cores the run may use, the load average at its
// end and the CPU model; the context at the start of the run holds the same.
#include "bench/support/core_count.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct TEntry {
    std::string key;
    std::string impl;
    double ns = 0;
};

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            std::string name = run.benchmark_name();
            size_t first = name.find('/');
            if (first == std::string::npos)
                continue;
            size_t second = name.find('/', first + 1);
            TEntry entry;
            entry.impl = name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            entry.key = name.substr(0, first) + (second == std::string::npos ? "" : name.substr(second));
            entry.ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_entries.push_back(entry);
        }
    }

    void PrintRatios() const
    {
        // The console reporter leaves its colour reset at the start of the
        // next line; end that line first so that every ratio line starts with
        // "ratio:".
        std::printf("\n");
        bench_support::PrintMachineLine();
        std::map<std::string, double> ours;
        for (const TEntry& e : m_entries)
            if (e.impl == "vask")
                ours[e.key] = e.ns;
        for (const TEntry& e : m_entries) {
            auto it = ours.find(e.key);
            if (e.impl == "vask" || it == ours.end() || it->second <= 0)
                continue;
            std::printf("ratio: %-48s vask %12.1f ns  %-10s %12.1f ns  speed x%.2f\n", e.key.c_str(), it->second,
                        e.impl.c_str(), e.ns, e.ns / it->second);
        }
    }

private:
    std::vector<TEntry> m_entries;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench_support::AddMachineContext();
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
