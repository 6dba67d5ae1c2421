/*
 * Exercises two process-wide tables of time slots, one of them split by thread, and the indented
 * trace log. The fixture puts the tables into a known state before each case, so a case switches
 * measuring on itself before it expects numbers. Times come from real sleeps and are therefore
 * mostly checked against lower bounds. The trace case writes to a temporary folder and compares
 * the whole text of the file.
 */
#include "_manga/core/profiling.h"

#include "_manga/core/text_encoding.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace vask;

// The sleep lasts at least this long and may last much longer on a busy machine, so an upper bound
// on a measured time needs a wide margin.
void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The global tables start each case reset and switched off.
class ProfilingTest : public ::testing::Test {
protected:
    // There is no matching TearDown: a case may leave the tables switched on and filled, because
    // this runs before the next one.
    void SetUp() override
    {
        GetProfileTimer().ResetAll();
        GetProfileTimer().SetEnabled(false);
        GetThreadProfileTimer().ResetAll();
        GetThreadProfileTimer().SetEnabled(false);
    }

    CProfileTimer& m_timer = GetProfileTimer();
    CThreadProfileTimer& m_threads = GetThreadProfileTimer();
};

TEST_F(ProfilingTest, MeasuringIsOffAtFirst)
{
    // A fresh object, since SetUp has already switched the global timer off and its flag would
    // prove nothing about the default.
    CProfileTimer timer;
    EXPECT_FALSE(timer.IsEnabled());
    timer.Count(3);
    EXPECT_EQ(timer.GetTime(3), 0);
}

TEST_F(ProfilingTest, StopAddsTheTimeSinceTheLastStart)
{
    m_timer.SetEnabled(true);
    m_timer.Start(5);
    SleepMs(10);
    m_timer.Stop(5);
    const int first = m_timer.GetTime(5);
    EXPECT_GE(first, 10);
    // Ticks are finer than GetTime's milliseconds: 10 ms must give at least 10,000,000, so they
    // count nanoseconds.
    EXPECT_GE(m_timer.GetTicks(5), 10000000u);

    m_timer.Start(5);
    SleepMs(10);
    m_timer.Stop(5);
    EXPECT_GE(m_timer.GetTime(5), first + 10);

    // Without a new start the old start counts again.
    const int second = m_timer.GetTime(5);
    // This adds the whole span since the second Start, including the 10 ms that the previous Stop
    // has already added.
    m_timer.Stop(5);
    EXPECT_GE(m_timer.GetTime(5), second + 10);
}

TEST_F(ProfilingTest, SwitchedOffChangesNothing)
{
    m_timer.SetEnabled(true);
    // One event recorded while measuring is on. It must survive the switch-off, so the final 1
    // shows both that nothing was added and that nothing was cleared.
    m_timer.Count(4);
    m_timer.SetEnabled(false);
    m_timer.Start(4);
    SleepMs(5);
    m_timer.Stop(4);
    m_timer.Count(4);
    EXPECT_EQ(m_timer.GetTime(4), 1);
    EXPECT_EQ(m_timer.GetTicks(4), 1u);
}

// A muted thread (nested scopes too) writes nothing to either timer, while
// another thread still measures; the timers count again once the scopes end.
TEST_F(ProfilingTest, AMutedThreadWritesNothing)
{
    m_timer.SetEnabled(true);
    m_threads.SetEnabled(true);
    {
        CProfileMute outer;
        {
            // Leaving this inner scope must not end the muting: the Start and Stop calls after it
            // are still expected to write nothing.
            CProfileMute inner;
            m_timer.Count(6);
        }
        m_timer.Start(7);
        SleepMs(5);
        m_timer.Stop(7);
        m_threads.Start(-1, 1);
        SleepMs(5);
        m_threads.Stop(-1, 1);
        // Muting belongs to the thread that opened the scope, so this new thread's event counts.
        // It is joined at once, so the event is in the table before the totals are read.
        std::thread([this] { m_timer.Count(6); }).join();
    }
    EXPECT_EQ(m_timer.GetTime(6), 1) << "only the other thread's event";
    EXPECT_EQ(m_timer.GetTicks(7), 0u);
    EXPECT_EQ(m_threads.GetTime(1), 0);
    m_timer.Count(6);
    EXPECT_EQ(m_timer.GetTime(6), 2);
}

TEST_F(ProfilingTest, CountCountsEvents)
{
    m_timer.SetEnabled(true);
    for (int i = 0; i < 3; ++i)
        m_timer.Count(7);
    // For counted events both readings return the bare number, without conversion from ticks to
    // milliseconds. The reader has to know whether a slot holds times or counts.
    EXPECT_EQ(m_timer.GetTime(7), 3);
    EXPECT_EQ(m_timer.GetTicks(7), 3u);
}

TEST_F(ProfilingTest, SlotsOutsideTheTableAreIgnored)
{
    m_timer.SetEnabled(true);
    // 91 is the first slot past the last reset group, which ends at 90.
    for (int slot : {-1, 91, 1000}) {
        m_timer.Start(slot);
        m_timer.Stop(slot);
        m_timer.Count(slot);
        EXPECT_EQ(m_timer.GetTime(slot), 0);
        EXPECT_EQ(m_timer.GetTicks(slot), 0u);
    }
    // Looks through the whole table, in case an ignored slot number was written to some other slot
    // instead.
    for (int slot = 0; slot < CProfileTimer::kSlotCount; ++slot)
        EXPECT_EQ(m_timer.GetTime(slot), 0) << slot;
}

TEST_F(ProfilingTest, GroupResetsClearTheirRangeOnly)
{
    const struct {
        // Lambdas without captures convert to plain function pointers, so the differently named
        // reset methods fit into one table.
        void (*reset)(CProfileTimer&);
        // Both bounds are inclusive, and each group starts right after the one before, from slot 0
        // to slot 90 without gaps.
        int first;
        int last;
    } groups[] = {
        {[](CProfileTimer& t) { t.ResetGroup0(); }, 0, 10},
        {[](CProfileTimer& t) { t.ResetGroup1(); }, 11, 15},
        {[](CProfileTimer& t) { t.ResetGroup2(); }, 16, 22},
        {[](CProfileTimer& t) { t.ResetGroup3(); }, 23, 33},
        {[](CProfileTimer& t) { t.ResetGroup4(); }, 34, 38},
        {[](CProfileTimer& t) { t.ResetGroup5(); }, 39, 40},
        {[](CProfileTimer& t) { t.ResetGroup6(); }, 41, 43},
        {[](CProfileTimer& t) { t.ResetGroup7(); }, 44, 52},
        {[](CProfileTimer& t) { t.ResetGroup8(); }, 53, 59},
        {[](CProfileTimer& t) { t.ResetGroup9(); }, 60, 65},
        {[](CProfileTimer& t) { t.ResetGroup10(); }, 66, 68},
        {[](CProfileTimer& t) { t.ResetGroup11(); }, 69, 74},
        {[](CProfileTimer& t) { t.ResetGroup12(); }, 75, 80},
        {[](CProfileTimer& t) { t.ResetGroup13(); }, 81, 86},
        {[](CProfileTimer& t) { t.ResetGroup14(); }, 87, 90},
    };
    m_timer.SetEnabled(true);
    for (const auto& group : groups) {
        // Every slot gets an event first, so a zero afterwards can come from nothing but the
        // group's reset.
        for (int slot = 0; slot < CProfileTimer::kSlotCount; ++slot)
            m_timer.Count(slot);
        group.reset(m_timer);
        for (int slot = 0; slot < CProfileTimer::kSlotCount; ++slot) {
            const bool inGroup = slot >= group.first && slot <= group.last;
            // Comparing the two booleans checks both directions: slots in the group are cleared
            // and all others keep their event.
            EXPECT_EQ(m_timer.GetTicks(slot) == 0, inGroup) << "group from " << group.first << ", slot " << slot;
        }
        m_timer.ResetAll();
    }
}

TEST_F(ProfilingTest, ThreadTimerRows)
{
    m_threads.Start(0, 2);
    m_threads.Stop(0, 2);
    EXPECT_EQ(m_threads.GetTime(2), 0) << "switched off";

    m_threads.SetEnabled(true);
    // Thread 16 and slot 9 are outside the table.
    m_threads.Start(16, 2);
    SleepMs(5);
    m_threads.Stop(16, 2);
    m_threads.Start(3, 9);
    m_threads.Stop(3, 9);
    m_threads.Start(3, -1);
    m_threads.Stop(3, -1);
    EXPECT_EQ(m_threads.GetTime(2), 0);
    EXPECT_EQ(m_threads.GetTime(9), 0);
    EXPECT_EQ(m_threads.GetTime(-1), 0);

    // The calling thread (-1) shares row 0: its start replaces the one thread 0 made.
    m_threads.Start(0, 1);
    SleepMs(150);
    // Had thread 0's start survived, the stop would add at least 170 ms. With the replacement it
    // adds about 20, which leaves wide room below the limit of 150.
    m_threads.Start(-1, 1);
    SleepMs(20);
    m_threads.Stop(0, 1);
    EXPECT_GE(m_threads.GetTime(1), 20);
    EXPECT_LT(m_threads.GetTime(1), 150);

    // Columns add up over the rows.
    m_threads.ResetAll();
    // 15 is the last valid row. The two rows add 10 ms each, so the column total is at least 20.
    for (int thread : {1, 15}) {
        m_threads.Start(thread, 4);
        SleepMs(10);
        m_threads.Stop(thread, 4);
    }
    EXPECT_GE(m_threads.GetTime(4), 20);
    m_threads.Start(2, 5);
    SleepMs(10);
    m_threads.Stop(2, 5);
    m_threads.ResetColumn(4);
    EXPECT_EQ(m_threads.GetTime(4), 0);
    EXPECT_GE(m_threads.GetTime(5), 10);
}

std::string ReadAll(const QString& path)
{
    // A failed open returns a marker text, so a mismatch shows an unreadable file apart from an
    // empty one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

TEST_F(ProfilingTest, TraceLogIndentsNestedSteps)
{
    // Nothing is written, and no step is remembered, before the log is open.
    TraceBegin("Early");
    WriteTraceLog("early");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("StartupLog.txt"));
    ASSERT_TRUE(OpenTraceLog(FromQString(path)));
    WriteTraceLog("Start-up log");
    TraceBegin("A");
    TraceBegin("B");
    // Ends the innermost open step, B, at the same indent as its Begin line. The third call finds
    // no step open and writes nothing, hence just two End lines below.
    TraceEnd();
    TraceEnd();
    TraceEnd();
    WriteTraceLog("");
    // Each line is flushed at once, so the file can be read while it is open.
    EXPECT_EQ(ReadAll(path), "Start-up log\nBegin: A\n  Begin: B\n  End: B\nEnd: A\n\n");

    // A log that cannot be opened leaves tracing silent.
    EXPECT_FALSE(OpenTraceLog(FromQString(folder.filePath(QStringLiteral("missing/log.txt")))));
    // The failed open has also let go of the earlier log: this step does not reach the old file,
    // whose text stays the same.
    TraceBegin("C");
    EXPECT_EQ(ReadAll(path), "Start-up log\nBegin: A\n  Begin: B\n  End: B\nEnd: A\n\n");
}

} // namespace
