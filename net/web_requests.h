// The web client's pending requests, as the main window's timers and the
// canvas window's waiting ripple read them. The web client is not built yet:
// no request is ever pending.
#pragma once

#include <cstdint>

// The number of web requests under way.
inline int pendingWebRequests()
{
    return 0;
}

// The start time (vask::GetTimeMs) of the pending web request, 0 when none.
inline int64_t pendingWebRequestStart()
{
    return 0;
}
