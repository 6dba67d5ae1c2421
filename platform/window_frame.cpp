#include "platform/window_frame.h"

namespace vask {

// No window manager of this platform takes a per-window dark-frame request;
// the desktop theme decides how frames look.
void SetWindowFrameDark(QWidget*, bool) {}

} // namespace vask
