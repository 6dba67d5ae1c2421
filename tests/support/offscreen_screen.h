// Gives the offscreen platform's one screen another size (it starts at
// 800 x 600 and takes no size of its own in Qt 5): the platform's own screen
// geometry change, as a display driver reports a new mode.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>

// Declared by Qt's platform headers, which Debian ships only with the private ones.
class QWindowSystemInterface
{
public:
    static void handleScreenGeometryChange(QScreen* screen, const QRect& newGeometry,
                                           const QRect& newAvailableGeometry);
    static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags);
};

// The primary screen at `size`, all of it available.
inline void setOffscreenScreenSize(const QSize& size)
{
    const QRect area(QPoint(0, 0), size);
    QWindowSystemInterface::handleScreenGeometryChange(QGuiApplication::primaryScreen(), area, area);
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
}
