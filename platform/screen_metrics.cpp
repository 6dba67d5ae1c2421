/*
 * Copies the primary screen's figures from Qt, leaving the caller's record untouched on failure.
 */
#include "platform/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace vask {

bool GetScreenMetrics(TScreenMetrics& metrics)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return false;
    metrics.m_dpiX = static_cast<int32_t>(screen->logicalDotsPerInchX());
    metrics.m_dpiY = static_cast<int32_t>(screen->logicalDotsPerInchY());
    // Qt's size is in device-independent pixels: 1280 x 720 at ratio 1.5 gives 1920 x 1080.
    const QSize size = screen->size() * screen->devicePixelRatio();
    metrics.m_width = size.width();
    metrics.m_height = size.height();
    return true;
}

} // namespace vask
