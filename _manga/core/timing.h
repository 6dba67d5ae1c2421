// Process-wide millisecond clock and the fine counter of the profiling timers.
#pragma once

#include <cstdint>

namespace vask {

// Milliseconds since the first call in the process (which starts the clock and returns 0
// or close to it). Safe to call first from any thread. Callers may keep the low 32 bits
// and compare readings with ElapsedMs.
int64_t GetTimeMs();

// Milliseconds from `then` to `now`, two 32-bit GetTimeMs readings, taken as an unsigned
// 32-bit difference so that it stays right when the 32-bit value wraps.
uint32_t ElapsedMs(uint32_t then, uint32_t now);

// Raw value of the monotonic high-resolution counter (nanoseconds); 0 when it cannot be read.
uint64_t GetPerfCounter();

} // namespace vask
