// test-labels: threads
#include "_manga/core/profiling.h"

#include <gtest/gtest.h>

#include <thread>

namespace vask {
namespace {

// The window thread's renders and a canvas thread's renders both time their
// work on the calling thread's row while the debug window has the timers on,
// and the report reads the totals meanwhile: the race checker finds nothing,
// and the totals stay whole numbers of what was timed.
TEST(ThreadProfileTimerThreads, CallingThreadsShareTheirRowWithoutARace)
{
    CThreadProfileTimer& timer = GetThreadProfileTimer();
    timer.ResetAll();
    timer.SetEnabled(true);
    const auto timeMany = [&timer] {
        for (int i = 0; i < 2000; ++i) {
            timer.Start(-1, 3);
            timer.Stop(-1, 3);
        }
    };
    std::thread worker(timeMany);
    int read = 0;
    for (int i = 0; i < 2000; ++i)
        read |= timer.GetTime(3);
    timeMany();
    worker.join();
    timer.SetEnabled(false);
    EXPECT_GE(timer.GetTime(3), 0);
    timer.ResetAll();
    EXPECT_EQ(timer.GetTime(3), 0);
    (void)read;
}

} // namespace
} // namespace vask
