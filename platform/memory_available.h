// How much memory the system can hand out now. A trial allocation tells
// nothing under Linux overcommit (it succeeds whatever is left), so the
// kernel's own estimate of memory available for new work is read instead.
#pragma once

#include <cstdint>
#include <string>

namespace vask {

// The line of /proc/meminfo or /proc/self/status text that starts with key
// ("MemTotal:", "VmSize:"), in bytes; false when the line is missing or
// malformed.
bool ParseMemInfoField(const std::string& text, const char* key, uint64_t& bytes);
// The "MemAvailable:" line of /proc/meminfo text, in bytes.
bool ParseMemAvailable(const std::string& meminfo, uint64_t& bytes);

// Physical memory (MemTotal, MemAvailable) and the process's address space:
// its limit (RLIMIT_AS, else the 47-bit user space) and that limit less the
// VmSize in use.
struct TMemoryStatus {
    uint64_t m_totalPhys = 0;
    uint64_t m_availPhys = 0;
    uint64_t m_totalVirtual = 0;
    uint64_t m_availVirtual = 0;
};
// Fills the status from /proc/meminfo and /proc/self/status; false when a
// file or one of its lines cannot be read.
bool GetMemoryStatus(TMemoryStatus& status);
// The address-space limit of the process's RLIMIT_AS, or 2^47 when unlimited.
uint64_t GetAddressSpaceLimit();

// True when the system can supply that many bytes now: by MemAvailable, or,
// where it cannot be read, by a trial allocation freed at once.
bool IsMemoryAvailable(uint64_t bytes);

} // namespace vask
