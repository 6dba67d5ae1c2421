#include "_manga/core/time_slice.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vask {

namespace {

// The kernel's scheduling attributes, as its first version laid them out.
struct TSchedAttr {
    uint32_t m_size;
    uint32_t m_policy;
    uint64_t m_flags;
    int32_t m_nice;
    uint32_t m_priority;
    uint64_t m_runtime;
    uint64_t m_deadline;
    uint64_t m_period;
};

} // namespace

bool AskShortTimeSlice(uint32_t sliceUs)
{
    TSchedAttr attr = {};
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0 || attr.m_policy != SCHED_OTHER)
        return false;
    // The nice value and the policy read above go back unchanged.
    attr.m_size = sizeof attr;
    attr.m_flags = 0;
    attr.m_runtime = static_cast<uint64_t>(sliceUs) * 1000u;
    return syscall(SYS_sched_setattr, 0, &attr, 0) == 0;
}

} // namespace vask
