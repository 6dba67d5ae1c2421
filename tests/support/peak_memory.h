#pragma once
// How far a piece of work raises the peak memory of a process: the work runs
// in a child process on one thread, which reports the growth of its own
// high-water mark (ru_maxrss) through a pipe, so that the test process's own
// peak plays no part. The work answers whether it ended as it should.
#include "tests/support/thread_setting.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace vask {

// Whether the high-water mark tells what the work holds: under a sanitizer
// its shadow memory and the quarantine of freed blocks add far more.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPeakMemoryMeasurable = false;
#else
constexpr bool kPeakMemoryMeasurable = true;
#endif

// The growth in bytes; -1 when the child could not run or did not report,
// -2 when the work answered false.
template <class TBody>
int64_t ChildPeakGrowth(TBody body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        CThreadSetting serial(1);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const bool done = body();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const int64_t growth = done ? (static_cast<int64_t>(after.ru_maxrss) - before.ru_maxrss) * 1024 : -2;
        const bool sent = write(fds[1], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth);
        std::_Exit(sent ? 0 : 1);
    }
    close(fds[1]);
    int64_t growth = -1;
    if (pid < 0 || read(fds[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth))
        growth = -1;
    close(fds[0]);
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    return growth;
}

} // namespace vask
