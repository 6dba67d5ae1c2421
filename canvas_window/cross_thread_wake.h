// A call on the window thread asked for from another thread without a Qt
// event posted across threads: the asking thread adds to an event counter
// (eventfd) that the window thread's event loop watches, and the call runs
// there when the loop sees it. The counter's write and read order what the
// two threads did before and after, for the race checker too, where the
// posted-event queue's lock is one it cannot see.
#pragma once

#include <functional>

class QObject;
class QSocketNotifier;

class CrossThreadWake
{
public:
    // The call runs on the thread of the parent, which owns the watcher.
    CrossThreadWake(QObject* parent, std::function<void()> call);
    ~CrossThreadWake();
    CrossThreadWake(const CrossThreadWake&) = delete;
    CrossThreadWake& operator=(const CrossThreadWake&) = delete;

    // Any thread: the call runs once soon; wakes before it runs are one.
    void wake();

private:
    void run();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_call;
};
