// test-labels: threads
#include "_manga/core/parallel_bench_work.h"

#include "_manga/core/parallel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vask;

void RunLoad(TBenchLoad& load)
{
    TParallelFuncParam param;
    param.m_data = &load;
    BenchLoadJob(&param);
}

// A zero-filled buffer of the load size plus a guard of `extra` values behind it.
std::vector<int32_t> ZeroBuffer(size_t extra = 0)
{
    return std::vector<int32_t>(BENCH_LOAD_BUFFER_BYTES / 4 + extra, 0);
}

TEST(BenchLoadJobTest, ZeroBufferStaysZeroWithSumZeroInBothModes)
{
    for (int mode : {0, 1}) {
        std::vector<int32_t> buffer = ZeroBuffer();
        TBenchLoad load;
        load.m_mode = mode;
        load.m_buffer = buffer.data();
        load.m_sum = 12345;
        RunLoad(load);
        EXPECT_EQ(load.m_sum, 0) << mode;
        for (int32_t v : buffer)
            ASSERT_EQ(v, 0) << mode;
    }
}

TEST(BenchLoadJobTest, EachModeWorksOverItsOwnPartOfTheBuffer)
{
    // Positive values collapse to 0 in the first pass; values outside the mode's part stay.
    struct TCase {
        int mode;
        size_t lastInside;
    };
    const TCase cases[] = {{0, 2250000 - 1}, {1, 16384 - 1}};
    for (const TCase& c : cases) {
        std::vector<int32_t> buffer = ZeroBuffer(1);
        buffer[0] = 7;
        buffer[c.lastInside] = 7;
        buffer[c.lastInside + 1] = 7;
        TBenchLoad load;
        load.m_mode = c.mode;
        load.m_buffer = buffer.data();
        RunLoad(load);
        EXPECT_EQ(buffer[0], 0) << c.mode;
        EXPECT_EQ(buffer[c.lastInside], 0) << c.mode;
        EXPECT_EQ(buffer[c.lastInside + 1], 7) << c.mode;
        EXPECT_EQ(load.m_sum, 0) << c.mode;
    }
}

TEST(BenchLoadJobTest, OtherModesAndMissingBuffersDoNoWork)
{
    std::vector<int32_t> buffer(16, 7);
    TBenchLoad load;
    load.m_mode = 2;
    load.m_buffer = buffer.data();
    load.m_sum = 99;
    RunLoad(load);
    EXPECT_EQ(load.m_sum, 0);
    EXPECT_EQ(buffer, std::vector<int32_t>(16, 7));

    // A block the benchmark failed to allocate must not bring the process down.
    TBenchLoad missing;
    missing.m_mode = 0;
    missing.m_sum = 99;
    RunLoad(missing);
    EXPECT_EQ(missing.m_sum, 0);
}

TEST(BenchRoutinesTest, TimingRoutinesRunThroughParallelFor)
{
    SetThreadCount(2);
    EXPECT_GE(TimeParallelForOverhead(0), 0);
    EXPECT_GE(TimeParallelForOverhead(100), 0);
    // The benchmark window's load: it runs to the end in both modes and with an unknown one.
    TheoreticalBench(1);
    TheoreticalBench(7);
    SetThreadCount(0);
}

} // namespace
