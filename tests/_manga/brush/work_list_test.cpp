#include "_manga/brush/work_list.h"

#include "_manga/core/parallel.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Eight worker threads with multi-threading off, so that the groups run one
// after another on the calling thread and their order shows how the list was
// dealt.
class CSerialEightThreads {
public:
    CSerialEightThreads() : m_threads(GetThreadCount()), m_multi(IsMultiThread())
    {
        SetThreadCount(8);
        SetMultiThread(false);
    }
    ~CSerialEightThreads()
    {
        SetThreadCount(m_threads);
        SetMultiThread(m_multi);
    }

private:
    int m_threads;
    bool m_multi;
};

struct TOrderItem {
    int32_t m_order = -1;
};

int32_t g_workListCounter = 0;

void RecordWorkListOrder(TOrderItem& item)
{
    item.m_order = g_workListCounter++;
}

// The list positions in the order the runner visited them.
std::vector<int32_t> RunAndGetVisitOrder(size_t count, int tasks)
{
    std::vector<TOrderItem> items(count);
    g_workListCounter = 0;
    ParallelForItems<TOrderItem, RecordWorkListOrder>(items, tasks);
    std::vector<int32_t> visits(count, -1);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_GE(items[i].m_order, 0) << "item " << i << " never ran";
        if (items[i].m_order >= 0)
            visits[static_cast<size_t>(items[i].m_order)] = static_cast<int32_t>(i);
    }
    return visits;
}

TEST(WorkListRunner, HundredItemsInThreeTasksAreDealtInInterleavedGroups)
{
    CSerialEightThreads setting;
    const std::vector<int32_t> visits = RunAndGetVisitOrder(100, 3);
    // Group 0 holds 0, 3 .. 99 (34 items), group 1 1, 4 .. 97 and group 2
    // 2, 5 .. 98 (33 each), each in ascending order.
    std::vector<int32_t> expected;
    for (int32_t g = 0; g < 3; ++g) {
        for (int32_t i = g; i < 100; i += 3)
            expected.push_back(i);
    }
    EXPECT_EQ(visits, expected);
    EXPECT_EQ(visits[33], 99);
    EXPECT_EQ(visits[34], 1);
}

TEST(WorkListRunner, ShortListsRunPerItemInListOrder)
{
    CSerialEightThreads setting;
    // N = 5, t = 8: eight threads are not fewer than five items.
    EXPECT_EQ(RunAndGetVisitOrder(5, 8), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // t = 3 deals the same five items to three groups.
    EXPECT_EQ(RunAndGetVisitOrder(5, 3), (std::vector<int32_t>{0, 3, 1, 4, 2}));
    // A task count of 0 or below means every worker thread.
    EXPECT_EQ(RunAndGetVisitOrder(10, 0), (std::vector<int32_t>{0, 8, 1, 9, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(RunAndGetVisitOrder(10, -4), RunAndGetVisitOrder(10, 0));
    EXPECT_TRUE(RunAndGetVisitOrder(0, 1).empty());
}

TEST(WorkListRunner, TaskCountIsOnePerShareUpToTheWorkerThreads)
{
    CSerialEightThreads setting;
    EXPECT_EQ(GetWorkListTaskCount(100, 32), 3);
    EXPECT_EQ(GetWorkListTaskCount(20, 32), 1);
    EXPECT_EQ(GetWorkListTaskCount(0, 32), 1);
    EXPECT_EQ(GetWorkListTaskCount(1000, 32), 8);
    EXPECT_EQ(GetWorkListTaskCount(100, 16), 6);
}

} // namespace
} // namespace vask
