#include "platform/memory_available.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace vask {

namespace {

const char kMemAvailableKey[] = "MemAvailable:";
const uint64_t kBytesPerKiB = 1024;

bool ReadMemInfo(std::string& text)
{
    std::ifstream file("/proc/meminfo");
    if (!file)
        return false;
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

bool ParseMemAvailable(const std::string& meminfo, uint64_t& bytes)
{
    std::istringstream lines(meminfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, sizeof(kMemAvailableKey) - 1, kMemAvailableKey) != 0)
            continue;
        std::istringstream fields(line.substr(sizeof(kMemAvailableKey) - 1));
        uint64_t kib = 0;
        std::string unit;
        if (!(fields >> kib >> unit) || unit != "kB" || kib > std::numeric_limits<uint64_t>::max() / kBytesPerKiB)
            return false;
        bytes = kib * kBytesPerKiB;
        return true;
    }
    return false;
}

bool IsMemoryAvailable(uint64_t bytes)
{
    std::string meminfo;
    uint64_t available = 0;
    if (ReadMemInfo(meminfo) && ParseMemAvailable(meminfo, available))
        return bytes <= available;
    return TryAllocate(bytes);
}

} // namespace vask
