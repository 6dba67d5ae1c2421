/*
 * Translates touch points one by one and scales pen pressure, keeping no state between events.
 */
#include "platform/pointer_messages_qt.h"

#include <QTouchEvent>

#include <cmath>

namespace vask {

std::vector<TPointerMessage> TouchPointerMessages(const QTouchEvent& event)
{
    std::vector<TPointerMessage> messages;
    for (const QTouchEvent::TouchPoint& point : event.touchPoints()) {
        TPointerMessage message;
        if (point.state() == Qt::TouchPointPressed)
            message.m_message = kPointerDown;
        else if (point.state() == Qt::TouchPointMoved)
            message.m_message = kPointerUpdate;
        else if (point.state() == Qt::TouchPointReleased)
            message.m_message = kPointerLeave;
        else
            continue;
        message.m_pointerType = kPointerTypeTouch;
        message.m_pointerId = point.id();
        // Floor keeps pixels even across the window's edge: -0.5 becomes -1, where a plain cast
        // would give 0.
        message.m_x = static_cast<int32_t>(std::floor(point.pos().x()));
        message.m_y = static_cast<int32_t>(std::floor(point.pos().y()));
        messages.push_back(message);
    }
    return messages;
}

double PointerPenPressure(int32_t raw)
{
    // Values outside the range are not clamped: 512 gives 0.5, but 1025 gives 0, not 1.
    return raw >= 1 && raw <= 1024 ? raw / 1024.0 : 0.0;
}

} // namespace vask
