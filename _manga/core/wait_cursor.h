// Wait cursor around blocking operations of the user interface.
#pragma once

namespace vask {

// What BeginWaitCursor found: the number of wait cursors shown before it, or
// NO_CURSOR_CHANGE when it changed nothing (no GUI application, or not its thread).
typedef int TCursorHandle;
const TCursorHandle NO_CURSOR_CHANGE = -1;

// Shows the wait cursor and returns the state to go back to.
TCursorHandle BeginWaitCursor();
// Shows again the cursor that was shown when `previous` was returned. Pairs nest: an inner
// pair restores the wait cursor, the outer pair the cursor from before it began.
void EndWaitCursor(TCursorHandle previous);

} // namespace vask
