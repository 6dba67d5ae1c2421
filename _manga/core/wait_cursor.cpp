#include "_manga/core/wait_cursor.h"

#include "platform/wait_cursor_qt.h"

namespace vask {

namespace {

// Wait cursors shown by BeginWaitCursor and not yet taken back; touched on the GUI thread only.
int s_shown = 0;

} // namespace

TCursorHandle BeginWaitCursor()
{
    if (!CanChangeAppCursor())
        return NO_CURSOR_CHANGE;
    const TCursorHandle previous = s_shown;
    PushAppWaitCursor();
    ++s_shown;
    return previous;
}

void EndWaitCursor(TCursorHandle previous)
{
    if (previous < 0 || !CanChangeAppCursor())
        return;
    for (; s_shown > previous; --s_shown)
        PopAppCursor();
}

} // namespace vask
