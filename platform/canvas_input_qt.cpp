/*
 * Translates Qt pointer events into contact calls on the canvas thread object and gathers the
 * update flags they return. HandleEvent picks a handler by event type; the handlers write m_flags,
 * which the caller reads through GetFlags before passing in the next event. m_penDown lives across
 * events and decides whether a tablet sample is a press, a move or a release.
 */
#include "platform/canvas_input_qt.h"

#include "_manga/brush/pen_sample.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/tablet_state.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>

namespace vask {

namespace {

TPenState PenOf(double pressure)
{
    TPenState pen;
    pen.SetPressure(pressure);
    return pen;
}

// Buttons other than the right one count as kContactMouse.
int32_t MouseKind(const QMouseEvent* event)
{
    return event->button() == Qt::RightButton ? kContactRight : kContactMouse;
}

} // namespace

bool CCanvasInputQt::HandleEvent(QEvent* event)
{
    // Flags belong to one event: a dropped mouse event or a proximity change reports 0, not the
    // flags of the event before.
    m_flags = 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        OnMouse(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        OnDoubleClick(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        OnTablet(static_cast<QTabletEvent*>(event));
        return true;
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
        m_tablet->m_inProximity = event->type() == QEvent::TabletEnterProximity;
        event->accept();
        return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        OnTouch(static_cast<QTouchEvent*>(event));
        return true;
    case QEvent::TouchCancel:
        // A cancelled touch sequence has no release per point, so the contacts are reset together.
        m_thread->ResetContacts();
        event->accept();
        return true;
    default:
        return false;
    }
}

void CCanvasInputQt::OnMouse(QMouseEvent* event)
{
    event->accept();
    // Presses of touch screens and tablets come through their own events.
    if (event->source() != Qt::MouseEventNotSynthesized)
        return;
    const double x = event->localPos().x();
    const double y = event->localPos().y();
    // A mouse reports no pressure, so its contacts use full pressure.
    const TPenState pen = PenOf(1.0);
    if (event->type() == QEvent::MouseButtonPress)
        m_flags = m_thread->Press(x, y, pen, -1, MouseKind(event));
    else if (event->type() == QEvent::MouseButtonRelease)
        m_flags = m_thread->Release(x, y, pen, -1, MouseKind(event));
    else
        m_flags = m_thread->Move(x, y, pen, -1, kContactMouse);
}

void CCanvasInputQt::OnDoubleClick(QMouseEvent* event)
{
    event->accept();
    if (event->source() != Qt::MouseEventNotSynthesized)
        return;
    // Qt sends a double click in place of the second press, so that press is made below, after
    // DoubleClick for the left button. The matching release arrives through OnMouse.
    const uint32_t extra = event->button() == Qt::LeftButton ? m_thread->DoubleClick() : 0;
    m_flags = m_thread->DirectPress(event->localPos().x(), event->localPos().y(), PenOf(1.0), -1, kContactMouse) |
              extra;
}

void CCanvasInputQt::OnTablet(QTabletEvent* event)
{
    event->accept();
    // Forcing both edge events to 0 leaves the pen state to the pressure alone. Samples of press,
    // move 0.4, move 0.5, release become Move, Press, Move, Release.
    const bool edge = event->type() == QEvent::TabletPress || event->type() == QEvent::TabletRelease;
    const double pressure = edge ? 0.0 : event->pressure();
    m_tablet->m_pressure = pressure;
    m_tablet->m_connected = true;
    const double x = event->posF().x();
    const double y = event->posF().y();
    if (!m_penDown && pressure > 0.0) {
        m_penDown = true;
        // The contact begins with pressure 0, even though the sample that starts it is above 0;
        // later moves carry the real value.
        m_flags = m_thread->Press(x, y, PenOf(0.0), -1, kContactMouse);
    } else if (m_penDown && pressure == 0.0) {
        // The exact comparison works for release events because their pressure was set to the
        // literal 0.0 above.
        m_penDown = false;
        m_flags = m_thread->Release(x, y, PenOf(pressure), -1, kContactMouse);
    } else {
        m_flags = m_thread->Move(x, y, PenOf(pressure), -1, kContactMouse);
    }
}

void CCanvasInputQt::OnTouch(QTouchEvent* event)
{
    event->accept();
    for (const QTouchEvent::TouchPoint& point : event->touchPoints()) {
        const double x = point.pos().x();
        const double y = point.pos().y();
        const TPenState pen = PenOf(1.0);
        // One event can hold several points, so their flags are combined. A stationary point makes
        // no call.
        if (point.state() == Qt::TouchPointPressed)
            m_flags |= m_thread->DirectPress(x, y, pen, point.id(), kContactTouch);
        else if (point.state() == Qt::TouchPointReleased)
            m_flags |= m_thread->DirectRelease(x, y, pen, point.id(), kContactTouch);
        else if (point.state() == Qt::TouchPointMoved)
            m_flags |= m_thread->DirectMove(x, y, pen, point.id(), kContactTouch);
    }
}

} // namespace vask
