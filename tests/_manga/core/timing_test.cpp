// test-labels: threads
#include "_manga/core/timing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using namespace vask;

// Declared first so that, in a normal run, these threads make the process's first call.
TEST(TimingTest, ClockStartsOnceWhenThreadsCallItFirstTogether)
{
    // The flag holds the threads back until all eight exist, so that their first calls fall close
    // together.
    std::atomic<bool> go{false};
    // A slot that no thread wrote keeps -1 and fails the check for 0. Each thread writes its own
    // element, and the joins come before the reads, so no lock is needed.
    std::vector<int64_t> readings(8, -1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < readings.size(); ++i)
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            readings[i] = GetTimeMs();
        });
    go.store(true);
    for (std::thread& t : threads)
        t.join();
    const int64_t after = GetTimeMs();
    for (int64_t r : readings) {
        EXPECT_GE(r, 0);
        EXPECT_LE(r, after);
    }
}

TEST(TimingTest, MillisecondsFollowRealTime)
{
    const int64_t before = GetTimeMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const int64_t elapsed = GetTimeMs() - before;
    EXPECT_GE(elapsed, 60);
    // The bound is loose for a busy machine but still catches a wrong unit: 60 ms counted in
    // microseconds would give at least 60000.
    EXPECT_LT(elapsed, 60000);
}

TEST(TimingTest, PerfCounterCountsNanoseconds)
{
    const uint64_t before = GetPerfCounter();
    ASSERT_NE(before, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64_t elapsed = GetPerfCounter() - before;
    EXPECT_GE(elapsed, 20000000u);
    EXPECT_LT(elapsed, 60000000000u);
}

TEST(TimingTest, ElapsedMsStaysRightAcrossThe32BitWrap)
{
    struct TCase {
        uint32_t then, now, expected;
    };
    // From 0xFFFFFFF0 it takes 16 steps to reach 0 and 0x50 more after it, 0x60 in all. The fourth
    // case crosses the sign bit instead.
    const TCase cases[] = {
        {1000, 1250, 250},
        {0xFFFFFFF0u, 0x00000050u, 0x60},
        {0xFFFFFFFFu, 0u, 1},
        {0x7FFFFFFFu, 0x80000063u, 100},
        {500, 500, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ElapsedMs(c.then, c.now), c.expected) << c.then << " -> " << c.now;
}

} // namespace
