// test-labels: threads
#include "canvas_window/cross_thread_wake.h"

#include "tests/support/gui_application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

class CrossThreadWakeTest : public ::testing::Test
{
protected:
    void SetUp() override { vask::EnsureGuiApplication(); }

    // Runs the window thread's loop until the call has run `count` times.
    void runUntilCalled(int count)
    {
        while (m_calls < count)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    QObject m_owner;
    int m_calls = 0;
    QThread* m_callThread = nullptr;
};

// What the waking thread wrote before the wake is what the call reads: the
// counter orders the two, so the race checker sees no race on the plain int.
TEST_F(CrossThreadWakeTest, TheCallRunsOnTheOwnersThreadAndSeesWhatTheWakerWrote)
{
    int written = 0;
    int read = 0;
    CrossThreadWake wake(&m_owner, [&] {
        ++m_calls;
        m_callThread = QThread::currentThread();
        read = written;
    });
    std::thread waker([&] {
        written = 42;
        wake.wake();
    });
    runUntilCalled(1);
    waker.join();
    EXPECT_EQ(m_callThread, m_owner.thread());
    EXPECT_EQ(read, 42);
}

// Wakes that come before the loop looks run the call once, not once each.
TEST_F(CrossThreadWakeTest, WakesBeforeTheCallAreOne)
{
    CrossThreadWake wake(&m_owner, [&] { ++m_calls; });
    std::thread waker([&] {
        for (int i = 0; i < 100; ++i)
            wake.wake();
    });
    waker.join();
    runUntilCalled(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_calls, 1);

    wake.wake();
    runUntilCalled(2);
    EXPECT_EQ(m_calls, 2);
}

} // namespace
