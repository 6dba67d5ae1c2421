// The window under a point of a widget: the widget that the application
// finds at the screen position of the widget's view point, or null.
#pragma once

#include <cstdint>

namespace vask {

// canvasWindow is a QWidget; null gives null.
const void* GetWindowAtViewPoint(const void* canvasWindow, int32_t x, int32_t y);

} // namespace vask
