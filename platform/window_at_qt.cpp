/*
 * Maps the point to the screen and asks Qt for the widget there; other programs' windows give
 * null.
 */
#include "platform/window_at_qt.h"

#include <QApplication>
#include <QWidget>

namespace vask {

const void* GetWindowAtViewPoint(const void* canvasWindow, int32_t x, int32_t y)
{
    if (canvasWindow == nullptr)
        return nullptr;
    const QWidget* widget = static_cast<const QWidget*>(canvasWindow);
    return QApplication::widgetAt(widget->mapToGlobal(QPoint(x, y)));
}

} // namespace vask
