// The time limit of the brush-script runs a thread starts. Scripts normally
// get CBrushScriptLimits::kTimeLimitMs per run; a thread that tries out a
// script the user chose may allow more, so that a slow script can be told
// from one that never ends.
#pragma once

#include <cstdint>

namespace vask {

// The limit of every later run started on the calling thread; 0 or less
// gives back the standard limit.
void SetThreadScriptTimeLimit(int32_t ms);
int32_t GetThreadScriptTimeLimit();

} // namespace vask
