// The web client's pending requests, as the main window's timers and the
// canvas window's waiting ripple read them. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

class QNetworkReply;

// One request of the web client waiting for its reply.
struct PendingRequest {
    enum Kind { kPixivToken = 1, kPixivPost = 2, kBrush = 3, kTemplate = 4 };
    int kind = 0;
    QNetworkReply* reply = nullptr;
};

// The requests under way, oldest first; an entry leaves when its reply has
// been dispatched.
std::vector<PendingRequest>& pendingWebRequests();

// The start time (vask::GetTimeMs) of the last pixiv Sketch post, 0 before
// any. The posting services are not built yet.
inline int64_t pendingWebRequestStart()
{
    return 0;
}
