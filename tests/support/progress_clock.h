#pragma once
// A progress clock for a test: every reading moves it on past the throttle of
// the progress reports, so that every report is delivered however fast or
// slow the machine is. Put in while the object lives.
#include "_manga/core/progress.h"

#include <atomic>
#include <cstdint>

namespace vask {

class CEveryProgressReportDue {
public:
    CEveryProgressReportDue() { SetProgressClock(Read); }
    ~CEveryProgressReportDue() { SetProgressClock(nullptr); }
    CEveryProgressReportDue(const CEveryProgressReportDue&) = delete;
    CEveryProgressReportDue& operator=(const CEveryProgressReportDue&) = delete;

private:
    static uint32_t Read() { return s_nowMs.fetch_add(1000) + 1000; }

    // Half the clock's range away from the real clock's readings (a process
    // younger than 24 days): the last report delivered before this clock was
    // put in, at a reading of the real one, never comes within the throttle
    // of this clock's next reading, whatever the machine's speed made it.
    static inline std::atomic<uint32_t> s_nowMs{1u << 31};
};

} // namespace vask
