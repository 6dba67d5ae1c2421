// The wait scope of long operations: BeginWait shows the wait cursor and
// calls the begin hook, EndWait calls the end hook and brings the cursor
// back. Four process-wide hooks may be installed (the application installs
// none, so by default the scope only switches the cursor and operations
// report no progress). One scope is open at a time, on the GUI thread.
#pragma once

#include "_manga/core/progress.h"

#include <cstdint>

namespace vask {

class CMangaLayer;

typedef void (*TBeginWaitHook)(int32_t flag);
typedef void (*TEndWaitHook)(CMangaLayer* layer);
typedef void (*TNotifyWaitHook)();

// Shows the wait cursor keeping the previous one, records whether Shift or
// Control is held now, and calls the begin hook with flag.
void BeginWait(int32_t flag);
// Calls the end hook with layer (may be null), then restores the kept cursor.
void EndWait(CMangaLayer* layer);
// Calls the notify hook.
void NotifyWait();
// The installed progress function, or null.
TProgressFunc GetProgressCallback();
// Whether Shift and Control were held when the open scope began.
void GetWaitModifiers(bool& shift, bool& ctrl);

// Null uninstalls.
void SetBeginWaitHook(TBeginWaitHook hook);
void SetEndWaitHook(TEndWaitHook hook);
void SetNotifyWaitHook(TNotifyWaitHook hook);
void SetProgressCallback(TProgressFunc callback);

} // namespace vask
