#include "_manga/core/timing.h"

#include "platform/clock.h"

#include <QElapsedTimer>

namespace vask {

namespace {

QElapsedTimer StartedTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}

} // namespace

int64_t GetTimeMs()
{
    // A function-local static is initialised exactly once, even when several threads
    // make the first call at the same time.
    static const QElapsedTimer s_timer = StartedTimer();
    return s_timer.elapsed();
}

uint32_t ElapsedMs(uint32_t then, uint32_t now)
{
    return now - then;
}

uint64_t GetPerfCounter()
{
    uint64_t value = 0;
    if (!QueryMonotonicCounter(value))
        return 0;
    return value;
}

} // namespace vask
