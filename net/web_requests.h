// The web requests under way. The web client is not built yet: none ever is.
#pragma once

inline int pendingWebRequests()
{
    return 0;
}
