// The time limit of the brush-script runs a thread starts, and the clock the
// limits read. Scripts normally get CBrushScriptLimits::kTimeLimitMs per run;
// a thread that tries out a script the user chose may allow more, so that a
// slow script can be told from one that never ends.
#pragma once

#include <cstdint>

namespace vask {

// The limit of every later run started on the calling thread; 0 or less
// gives back the standard limit.
void SetThreadScriptTimeLimit(int32_t ms);
int32_t GetThreadScriptTimeLimit();

// Nanoseconds of a monotonic clock, for every thread's script limits.
using TScriptClock = int64_t (*)();
// Tests put in a clock of their own, so that time passes by what the script
// does; null gives back the steady clock.
void SetScriptClock(TScriptClock clock);
int64_t ReadScriptClock();

} // namespace vask
