// Notices a top-level window whose native window another program destroyed
// (an X client's DestroyWindow request, as `xdotool windowclose` sends, with
// no close message first). Qt is not told: it still counts the window as
// shown, so a modal dialog would keep the program waiting on a window nobody
// can see or answer.
#pragma once

#include <functional>

class QWidget;

namespace vask {

// Calls lost, from the event loop, when the native window the widget has
// then is destroyed behind Qt's back. The watch ends with the widget.
void WatchNativeWindowLoss(QWidget* window, std::function<void()> lost);

} // namespace vask
