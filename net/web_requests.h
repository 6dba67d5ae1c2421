// The web client's pending requests, as the canvas window's waiting ripple
// reads them.
#pragma once

#include <cstdint>

// The start time (vask::GetTimeMs) of the pending web request. The web client
// is not built yet: no request is ever pending and the time is 0.
inline int64_t pendingWebRequestStart()
{
    return 0;
}
