// The application's cursor through Qt's override-cursor stack.
#pragma once

namespace vask {

// True when a GUI application exists and the caller runs on its thread; only then may the
// application cursor change.
bool CanChangeAppCursor();
// Shows the wait cursor over the whole application (pushes it on the override stack).
void PushAppWaitCursor();
// Takes the most recent override cursor back.
void PopAppCursor();

} // namespace vask
