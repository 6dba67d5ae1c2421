#pragma once
// The address space a test process has mapped, for checks run under a
// lowered address-space limit.
#include <cstdint>
#include <cstdio>

namespace vask {

inline uint64_t GetMappedBytes()
{
    unsigned long long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return pages * 4096u;
}

} // namespace vask
