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

    static inline std::atomic<uint32_t> s_nowMs{0};
};

} // namespace vask
