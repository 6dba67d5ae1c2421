// How much memory the system can hand out now. A trial allocation tells
// nothing under Linux overcommit (it succeeds whatever is left), so the
// kernel's own estimate of memory available for new work is read instead.
#pragma once

#include <cstdint>
#include <string>

namespace vask {

// The "MemAvailable:" line of /proc/meminfo text, in bytes; false when the
// line is missing or malformed.
bool ParseMemAvailable(const std::string& meminfo, uint64_t& bytes);

// True when the system can supply that many bytes now: by MemAvailable, or,
// where it cannot be read, by a trial allocation freed at once.
bool IsMemoryAvailable(uint64_t bytes);

} // namespace vask
