// Monotonic high-resolution counter of the operating system.
#pragma once

#include <cstdint>

namespace vask {

// Reads the monotonic clock in nanoseconds (never goes back, unaffected by changes of the
// wall-clock time). Returns false, leaving `value` untouched, when the clock cannot be read.
bool QueryMonotonicCounter(uint64_t& value);

} // namespace vask
