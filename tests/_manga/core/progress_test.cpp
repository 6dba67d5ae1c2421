/*
 * Tests progress reporting through a callback that records what it receives and answers whether to
 * go on. Reports pass one shared throttle, which a hand-moved clock controls, so no case has to
 * sleep. Percent reports are also mapped into the current stage's share before delivery. Stage,
 * clock and throttle outlive a single case, so the fixture resets the first two and each case
 * opens the throttle before it expects a delivery.
 */
#include "_manga/core/progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vask;

std::vector<TProgressInfo> g_reports;
// What Record returns to the reporter: false asks the running work to stop.
bool g_answer = true;

// The callback receives nothing but the report, so the list and the answer have to be globals.
bool Record(TProgressInfo info)
{
    g_reports.push_back(info);
    return g_answer;
}

// The throttle's clock, moved by the tests alone.
uint32_t g_now = 0;

// SetUp does not rewind this time. It keeps growing from case to case, so it cannot fall behind
// the moment of the last delivery.
uint32_t TestClock()
{
    return g_now;
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_reports.clear();
        g_answer = true;
        ResetProgressStage();
        SetProgressClock(TestClock);
    }
    void TearDown() override
    {
        ResetProgressStage();
        SetProgressClock(nullptr);
    }

    // Lets the 100 ms throttle open again so that the next report is delivered.
    static void WaitForThrottle() { g_now += 100; }
};

TEST_F(ProgressTest, NullCallbackGoesOn)
{
    // Without a callback nobody can ask for a stop, so every reporter answers true.
    EXPECT_TRUE(SetProgress(nullptr, 50.0));
    EXPECT_TRUE(SetProgressCount(nullptr, 1, 2));
    EXPECT_TRUE(SetProgressRange(nullptr, 1, 0, 2));
    EXPECT_TRUE(SetProgressRows(nullptr, 1, 2));
}

TEST_F(ProgressTest, DeliveredReportCarriesPercentAndTheCallbacksAnswer)
{
    // An earlier case may have delivered a report at this very clock value, which would swallow
    // the one below.
    WaitForThrottle();
    g_answer = false;
    EXPECT_FALSE(SetProgress(Record, 42.5));
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].m_kind, PROGRESS_PERCENT);
    EXPECT_DOUBLE_EQ(g_reports[0].m_percent, 42.5);
}

TEST_F(ProgressTest, OneThrottleForAllReportersSwallowsReportsWithin100ms)
{
    WaitForThrottle();
    g_answer = false;
    EXPECT_FALSE(SetProgress(Record, 10.0));
    // Swallowed reports answer "go on", even though the callback would say stop.
    EXPECT_TRUE(SetProgress(Record, 20.0));
    EXPECT_TRUE(SetProgressRows(Record, 3, 9));
    EXPECT_TRUE(SetProgressCount(Record, 3, 9));
    EXPECT_EQ(g_reports.size(), 1u);

    WaitForThrottle();
    // Exactly 100 ms after the last delivery is enough to get through, and the callback's false is
    // passed on again.
    EXPECT_FALSE(SetProgressRows(Record, 3, 9));
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[1].m_kind, PROGRESS_COUNT);
    EXPECT_EQ(g_reports[1].m_current, 3);
    EXPECT_EQ(g_reports[1].m_total, 9);
    EXPECT_TRUE(SetProgress(Record, 30.0)); // the rows report closed the throttle too
    EXPECT_EQ(g_reports.size(), 2u);
}

TEST_F(ProgressTest, CountsAndRangesBecomePercents)
{
    struct TCase {
        const char* name;
        // A function and not a stored result: the report must be made inside the loop, after the
        // throttle has been opened for it.
        bool (*report)();
        double percent;
    };
    // A total of 0 or an empty range gives 0 percent instead of a division by zero. Inside a range
    // the start is subtracted first: 13 in 10..20 is 3 of 10, so 30 percent.
    const TCase cases[] = {
        {"count 5 of 0", [] { return SetProgressCount(Record, 5, 0); }, 0.0},
        {"count 1 of 4", [] { return SetProgressCount(Record, 1, 4); }, 25.0},
        {"count 2 of 3", [] { return SetProgressCount(Record, 2, 3); }, 200.0 / 3.0},
        {"range below", [] { return SetProgressRange(Record, 5, 10, 20); }, 0.0},
        {"range above", [] { return SetProgressRange(Record, 25, 10, 20); }, 100.0},
        {"range inside", [] { return SetProgressRange(Record, 13, 10, 20); }, 30.0},
        {"range empty", [] { return SetProgressRange(Record, 9, 7, 7); }, 0.0},
        {"range reversed", [] { return SetProgressRange(Record, 5, 20, 10); }, 100.0},
    };
    for (const TCase& c : cases) {
        g_reports.clear();
        WaitForThrottle();
        EXPECT_TRUE(c.report()) << c.name;
        ASSERT_EQ(g_reports.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(g_reports[0].m_percent, c.percent) << c.name;
    }
}

TEST_F(ProgressTest, StagesMapPercentsIntoTheirShare)
{
    struct TCase {
        int index, count;
        double percent, expected;
    };
    // A stage's start uses the whole-number share 100 / 3 = 33, but the progress within it uses
    // the exact third: stage 1 at 50 percent gives 33 + 16.67 = 49.67.
    const TCase cases[] = {
        {1, 3, 50.0, 50.0 / 3.0 + 33}, // 49.666...
        {2, 3, 0.0, 66.0},             // integer share: stages start at 0, 33, 66
        {0, 2, 100.0, 50.0},
        {0, 0, 50.0, 50.0},            // no staging
    };
    for (const TCase& c : cases) {
        g_reports.clear();
        SetProgressStage(c.index, c.count);
        WaitForThrottle();
        SetProgress(Record, c.percent);
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_DOUBLE_EQ(g_reports[0].m_percent, c.expected) << c.index << "/" << c.count;
    }

    // If this stage stayed in force, the 50 below would arrive as 49.67.
    SetProgressStage(1, 3);
    ResetProgressStage();
    g_reports.clear();
    WaitForThrottle();
    SetProgress(Record, 50.0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_DOUBLE_EQ(g_reports[0].m_percent, 50.0);
}

TEST_F(ProgressTest, RowReportsIgnoreStages)
{
    SetProgressStage(2, 4);
    WaitForThrottle();
    // Rows travel as the raw pair. Mapped into stage 2 of 4, 7 of 10 would have become 50 + 70 / 4
    // = 67.5 percent.
    SetProgressRows(Record, 7, 10);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].m_current, 7);
    EXPECT_EQ(g_reports[0].m_total, 10);
}

} // namespace
