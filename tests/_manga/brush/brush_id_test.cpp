// test-labels: threads
#include "_manga/brush/brush_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace vask {
namespace {

TEST(BrushId, BrushesMadeOnFourThreadsAtOnceGetDistinctIds)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::vector<int32_t>> ids(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            // The spin holds each thread until all four have started, so their loops overlap;
            // without it one thread could finish its 200 rounds before the next begins.
            while (ready.load() < kThreads) {
            }
            for (int i = 0; i < kPerThread; ++i) {
                CBrushInfo brush;
                ids[t].push_back(brush.GetId());
                brush.RenewId();
                ids[t].push_back(brush.GetId());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<int32_t> distinct;
    for (const std::vector<int32_t>& list : ids) {
        // Ids must rise within a thread as well, but a repeat passes this check.
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        distinct.insert(list.begin(), list.end());
    }
    // 4 x 200 x 2 = 1600 ids are drawn, and a single repeat would make the set smaller.
    EXPECT_EQ(static_cast<size_t>(kThreads * kPerThread * 2), distinct.size());
}

} // namespace
} // namespace vask
