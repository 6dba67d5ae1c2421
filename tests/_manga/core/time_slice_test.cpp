// test-labels: threads
#include "_manga/core/time_slice.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ostream>
#include <thread>

namespace vask {
namespace {

struct TThreadScheduling {
    int m_policy;
    int m_nice;
    bool operator==(const TThreadScheduling& other) const
    {
        return m_policy == other.m_policy && m_nice == other.m_nice;
    }
};

void PrintTo(const TThreadScheduling& scheduling, std::ostream* out)
{
    *out << "policy " << scheduling.m_policy << ", nice " << scheduling.m_nice;
}

TThreadScheduling ReadScheduling()
{
    return {sched_getscheduler(0), getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))};
}

// The request changes neither a thread's policy nor its nice value (a nice
// value raised by the user stays raised), and only a thread of the normal
// policy asks.
TEST(TimeSliceTest, TheRequestKeepsThePolicyAndTheNiceValue)
{
    const TThreadScheduling cases[] = {
        {SCHED_OTHER, 0}, {SCHED_OTHER, 7}, {SCHED_BATCH, 3}, {SCHED_IDLE, 0}};
    for (const TThreadScheduling& wanted : cases) {
        SCOPED_TRACE(testing::PrintToString(wanted));
        std::thread([&wanted] {
            const sched_param priority = {};
            ASSERT_EQ(sched_setscheduler(0, wanted.m_policy, &priority), 0);
            ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), wanted.m_nice), 0);
            ASSERT_EQ(ReadScheduling(), wanted);
            const bool taken = AskShortTimeSlice(1000);
            EXPECT_EQ(ReadScheduling(), wanted);
            if (wanted.m_policy != SCHED_OTHER)
                EXPECT_FALSE(taken);
        }).join();
    }
}

} // namespace
} // namespace vask
