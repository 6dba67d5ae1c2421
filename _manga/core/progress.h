// Progress reports of long operations: a throttled callback that also carries cancellation.
#pragma once

#include <cstdint>

namespace vask {

// What a progress report holds; a callback reads only the fields of the report's kind.
enum TProgressKind : int {
    PROGRESS_PERCENT = 0, // m_percent: 0..100
    PROGRESS_COUNT = 1,   // m_current of m_total
    PROGRESS_COUNTER = 2, // m_counter: grows with no known end
};

struct TProgressInfo {
    int m_kind = PROGRESS_PERCENT;
    double m_percent = 0.0;
    int m_current = 0;
    int m_total = 0;
    int m_counter = 0;
};

// Returns true to go on, false to cancel the operation. A null pointer means nobody listens.
// Long operations take one as their last argument and pass it down unchanged.
typedef bool (*TProgressFunc)(TProgressInfo info);

// Each reporter returns the callback's answer, or true when the report was not delivered:
// with a null callback, or when less than 100 ms passed since the last delivered report
// (one throttle for the whole process).

// Percent report, mapped into the current stage when stages are set.
bool SetProgress(TProgressFunc fn, double percent);
// done / total as a percent; 0 when total is 0.
bool SetProgressCount(TProgressFunc fn, int done, int total);
// Position of value (clamped to the range) between low and high as a percent; 0 when low == high.
bool SetProgressRange(TProgressFunc fn, int value, int low, int high);
// current-of-total report; stages do not apply.
bool SetProgressRows(TProgressFunc fn, int current, int total);

// The millisecond clock of the throttle (GetTimeMs unless replaced; null restores it).
typedef uint32_t (*TProgressClock)();
void SetProgressClock(TProgressClock clock);

// A multi-part operation calls SetProgressStage(i, n) before part i of n and
// ResetProgressStage after the last, so each part's 0..100 maps into its share.
void SetProgressStage(int index, int count);
void ResetProgressStage();

} // namespace vask
