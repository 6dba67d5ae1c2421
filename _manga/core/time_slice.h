// The scheduler's time slice of the calling thread.
#pragma once

#include <cstdint>

namespace vask {

// Asks the system's scheduler for turns of sliceUs microseconds for the
// calling thread, on systems whose scheduler takes a slice per thread
// (elsewhere nothing changes): a thread woken for a little work on each
// input event then runs ahead of longer-running work instead of waiting for
// its turn to end. Its share of the processor, its policy and its nice value
// stay as they were; only threads of the normal policy ask. True when the
// scheduler took the request.
bool AskShortTimeSlice(uint32_t sliceUs);

} // namespace vask
