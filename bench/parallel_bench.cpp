// ParallelFor against QtConcurrent::blockingMap over the same items on the same global pool:
// the cost of one batch of empty items, and the load bodies on 1 to 16 workers.
#include "_manga/core/parallel.h"
#include "_manga/core/parallel_bench_work.h"

#include <QtConcurrent/QtConcurrentMap>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace vask;

void EmptyMapItem(void*&)
{
}

void LoadMapItem(void*& item)
{
    TParallelFuncParam param;
    param.m_data = item;
    BenchLoadJob(&param);
}

// One zero-filled load item per worker, allocated once for the whole run.
std::vector<void*> LoadItems(int mode, int count)
{
    static std::vector<TBenchLoad> s_loads[2];
    std::vector<TBenchLoad>& loads = s_loads[mode];
    if (loads.empty()) {
        loads.resize(MAX_PARALLEL_TASKS);
        for (TBenchLoad& load : loads) {
            load.m_mode = mode;
            load.m_buffer = static_cast<int32_t*>(std::malloc(BENCH_LOAD_BUFFER_BYTES));
            if (load.m_buffer)
                std::memset(load.m_buffer, 0, BENCH_LOAD_BUFFER_BYTES);
        }
    }
    std::vector<void*> items;
    for (int i = 0; i < count; ++i)
        items.push_back(&loads[static_cast<size_t>(i)]);
    return items;
}

void BatchEmptyVask(benchmark::State& state)
{
    SetThreadCount(MAX_PARALLEL_TASKS); // every item of the list in one batch
    const std::vector<void*> items(static_cast<size_t>(state.range(0)), nullptr);
    for (auto _ : state) {
        TParallelFunc job(BenchEmptyJob);
        ParallelFor(job, items);
    }
    SetThreadCount(0);
}

void BatchEmptyQt(benchmark::State& state)
{
    std::vector<void*> items(static_cast<size_t>(state.range(0)), nullptr);
    for (auto _ : state)
        QtConcurrent::blockingMap(items, EmptyMapItem);
}

void LoadVask(benchmark::State& state, int mode)
{
    const int workers = static_cast<int>(state.range(0));
    SetThreadCount(workers);
    const std::vector<void*> items = LoadItems(mode, workers);
    for (auto _ : state) {
        TParallelFunc job(BenchLoadJob);
        ParallelFor(job, items);
    }
    SetThreadCount(0);
}

void LoadQt(benchmark::State& state, int mode)
{
    std::vector<void*> items = LoadItems(mode, static_cast<int>(state.range(0)));
    for (auto _ : state)
        QtConcurrent::blockingMap(items, LoadMapItem);
}

void LoadCacheVask(benchmark::State& state) { LoadVask(state, 1); }
void LoadCacheQt(benchmark::State& state) { LoadQt(state, 1); }
void LoadMemoryVask(benchmark::State& state) { LoadVask(state, 0); }
void LoadMemoryQt(benchmark::State& state) { LoadQt(state, 0); }

// Ours and the peer for the same size one after the other, so that both see the same load.
void Register(const char* name, void (*ours)(benchmark::State&), void (*peer)(benchmark::State&),
              std::initializer_list<int> sizes, benchmark::TimeUnit unit)
{
    for (int n : sizes) {
        benchmark::RegisterBenchmark((std::string(name) + "/vask").c_str(), ours)->Arg(n)->UseRealTime()->Unit(unit);
        benchmark::RegisterBenchmark((std::string(name) + "/qtconcurrent").c_str(), peer)->Arg(n)->UseRealTime()->Unit(unit);
    }
}

const bool s_registered = [] {
    Register("batch_empty", BatchEmptyVask, BatchEmptyQt, {2, 4, 8, 16}, benchmark::kMicrosecond);
    Register("load_cache", LoadCacheVask, LoadCacheQt, {1, 2, 4, 8, 16}, benchmark::kMillisecond);
    Register("load_memory", LoadMemoryVask, LoadMemoryQt, {1, 2, 4, 8, 16}, benchmark::kMillisecond);
    return true;
}();

} // namespace
