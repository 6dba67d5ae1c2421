// The frame the window system draws around a top-level window.
#pragma once

class QWidget;

namespace vask {

// Asks the window system to draw the window's frame and title bar dark (or
// light again). Nothing here offers that: the frame belongs to the window
// manager, which follows the desktop's own theme, so the call does nothing.
void SetWindowFrameDark(QWidget* window, bool dark);

} // namespace vask
