#include "platform/native_window_loss.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <utility>

namespace vask {

namespace {

// A child of the watched widget: it goes with it, and a loss queued for a
// widget already gone is dropped with it.
class CNativeWindowLossWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    CNativeWindowLossWatch(QWidget* window, std::function<void()> lost)
        : QObject(window), m_window(window), m_lost(std::move(lost))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~CNativeWindowLossWatch() override
    {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t" || message == nullptr)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        const WId own = m_window->internalWinId();
        if (own == 0 || destroyed->window != static_cast<xcb_window_t>(own))
            return false;
        // Qt goes on with the event; the answer runs once it has.
        QTimer::singleShot(0, this, m_lost);
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_lost;
};

} // namespace

void WatchNativeWindowLoss(QWidget* window, std::function<void()> lost)
{
    if (window != nullptr && QCoreApplication::instance() != nullptr)
        new CNativeWindowLossWatch(window, std::move(lost));
}

} // namespace vask
