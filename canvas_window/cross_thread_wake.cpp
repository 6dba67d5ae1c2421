#include "canvas_window/cross_thread_wake.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

CrossThreadWake::CrossThreadWake(QObject* parent, std::function<void()> call) : m_call(std::move(call))
{
    m_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error("no event counter for the canvas window's wake");
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, parent);
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { run(); });
}

CrossThreadWake::~CrossThreadWake()
{
    delete m_notifier;
    close(m_fd);
}

void CrossThreadWake::wake()
{
    const uint64_t one = 1;
    // Refused only when the counter is full, which wakes the loop already.
    [[maybe_unused]] const ssize_t written = write(m_fd, &one, sizeof one);
}

void CrossThreadWake::run()
{
    uint64_t count = 0;
    if (read(m_fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count))
        m_call();
}
