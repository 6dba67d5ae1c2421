/*
 * Reads the kernel's text files under /proc and turns single "key: number kB" lines into byte
 * counts. ParseMemInfoField is the one parser: GetMemoryStatus uses it directly and through
 * ParseMemAvailable, and IsMemoryAvailable through the latter. No state is kept between calls, so
 * each answer comes from files read anew.
 */
#include "platform/memory_available.h"

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace vask {

namespace {

const uint64_t kBytesPerKiB = 1024;
const uint64_t kUserSpaceBytes = uint64_t(1) << 47;

bool ReadProcFile(const char* path, std::string& text)
{
    std::ifstream file(path);
    if (!file)
        return false;
    // Files under /proc report a size of 0, so the text is streamed to its end and not read by
    // length.
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

bool TryAllocate(uint64_t bytes)
{
    if (bytes > std::numeric_limits<size_t>::max())
        return false;
    void* block = std::malloc(static_cast<size_t>(bytes));
    std::free(block);
    return block != nullptr;
}

} // namespace

bool ParseMemInfoField(const std::string& text, const char* key, uint64_t& bytes)
{
    const std::string prefix(key);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The key must begin the line and should carry its colon, or a longer field name with the
        // same start would match.
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::istringstream fields(line.substr(prefix.size()));
        uint64_t kib = 0;
        std::string unit;
        // The first matching line decides, even if malformed. "MemTotal: 2048 kB" gives 2048 *
        // 1024 = 2097152; the division tests for overflow before multiplying.
        if (!(fields >> kib >> unit) || unit != "kB" || kib > std::numeric_limits<uint64_t>::max() / kBytesPerKiB)
            return false;
        bytes = kib * kBytesPerKiB;
        return true;
    }
    return false;
}

bool ParseMemAvailable(const std::string& meminfo, uint64_t& bytes)
{
    return ParseMemInfoField(meminfo, "MemAvailable:", bytes);
}

uint64_t GetAddressSpaceLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUserSpaceBytes;
    return static_cast<uint64_t>(limit.rlim_cur);
}

bool GetMemoryStatus(TMemoryStatus& status)
{
    std::string meminfo;
    std::string self;
    uint64_t used = 0;
    // On false, the physical fields may already have been overwritten.
    if (!ReadProcFile("/proc/meminfo", meminfo) || !ReadProcFile("/proc/self/status", self) ||
        !ParseMemInfoField(meminfo, "MemTotal:", status.m_totalPhys) ||
        !ParseMemAvailable(meminfo, status.m_availPhys) || !ParseMemInfoField(self, "VmSize:", used))
        return false;
    status.m_totalVirtual = GetAddressSpaceLimit();
    // Unsigned subtraction would wrap if usage exceeded the limit, hence the 0.
    status.m_availVirtual = used < status.m_totalVirtual ? status.m_totalVirtual - used : 0;
    return true;
}

bool IsMemoryAvailable(uint64_t bytes)
{
    std::string meminfo;
    uint64_t available = 0;
    if (ReadProcFile("/proc/meminfo", meminfo) && ParseMemAvailable(meminfo, available))
        return bytes <= available;
    return TryAllocate(bytes);
}

} // namespace vask
