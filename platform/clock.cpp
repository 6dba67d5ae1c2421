/*
 * Folds the clock's seconds and nanoseconds into one 64-bit count: 2 s and 5 ns give 2000000005.
 */
#include "platform/clock.h"

#include <ctime>

namespace vask {

bool QueryMonotonicCounter(uint64_t& value)
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    value = static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
    return true;
}

} // namespace vask
