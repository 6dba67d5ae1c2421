#pragma once
// The bytes the process has allocated on the heap right now, for tests that
// decide by what a piece of work holds: glibc's count of its arenas and
// mapped blocks, or under a sanitizer (whose allocator bypasses mallinfo)
// the sanitizer's own count of live allocations.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace vask {

inline size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace vask
