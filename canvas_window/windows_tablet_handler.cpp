/*
 * Turns the touch events of a canvas window into presses, moves and releases on the canvas, and
 * keeps the host's pen flags and the brush environment in step. The event filter splits a Qt touch
 * event into pointer messages and hands each to the shared handler, which drops it or branches by
 * pointer kind. Pen messages feed their pressure to one contact tracker, whose answer selects the
 * canvas window's input call. Touch messages call the canvas thread directly, and the flags it
 * returns go on to the main window.
 */
#include "canvas_window/windows_tablet_handler.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/pen_sample.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "canvas_window/widget_canvas.h"
#include "host/debug_log.h"
#include "host/window_host.h"

#include <QEvent>
#include <QObject>
#include <QTouchEvent>

namespace {

using namespace vask;

// Every kind but pen is labelled PT_TOUCH, and every message but down and leave WM_POINTERUPDATE.
// A touch that leaves logs its id alone, while a pen that leaves still logs position and raw
// pressure.
QString messageLogLine(const TPointerMessage& m)
{
    const QString kind = m.m_pointerType == kPointerTypePen ? QStringLiteral("(PT_PEN)") : QStringLiteral("(PT_TOUCH)");
    QString name = QStringLiteral("WM_POINTERUPDATE ");
    if (m.m_message == kPointerDown)
        name = QStringLiteral("WM_POINTERDOWN ");
    else if (m.m_message == kPointerLeave)
        name = QStringLiteral("WM_POINTERLEAVE ");
    QString line = name + kind + QStringLiteral(" -> Id: ") + QString::number(m.m_pointerId);
    if (m.m_pointerType == kPointerTypePen)
        line += QStringLiteral(" / XYP: ") + QString::number(m.m_x) + QStringLiteral(", ") + QString::number(m.m_y) +
                QStringLiteral(", ") + QString::number(m.m_rawPressure);
    else if (m.m_message != kPointerLeave)
        line += QStringLiteral(" / XY: ") + QString::number(m.m_x) + QStringLiteral(", ") + QString::number(m.m_y);
    return line;
}

void setPointerPenFlags(bool pressed, bool active)
{
    if (windowHost() == nullptr)
        return;
    windowHost()->setPointerPenPressed(pressed);
    windowHost()->setPointerPenActive(active);
}

// Zero flags mean that nothing needs an update, so the host is not called.
void updateMainWindow(uint32_t flags)
{
    if (flags != 0 && windowHost() != nullptr)
        windowHost()->mangaUpdate(flags);
}

// Only the pressure is set; everything else keeps the defaults of TPenState.
TPenState penWithPressure(double pressure)
{
    TPenState pen;
    pen.SetPressure(pressure);
    return pen;
}

// The canvas window's procedure hook: touch events become pointer messages.
class CCanvasWindowProc : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd &&
            type != QEvent::TouchCancel)
            return QObject::eventFilter(watched, event);
        // Accepted, so that Qt makes no mouse events of it.
        event->accept();
        // The cast is unchecked, so this filter may be installed on a WidgetCanvas only.
        auto* canvas = static_cast<WidgetCanvas*>(watched);
        // A cancel makes no pointer messages: the contacts are reset at once, whatever the tablet
        // setting or pen proximity would say to a message.
        if (type == QEvent::TouchCancel) {
            canvas->canvasThread->ResetContacts();
            return true;
        }
        for (const TPointerMessage& message : TouchPointerMessages(*static_cast<QTouchEvent*>(event)))
            tabletHandler().handlePointerMessage(canvas, message);
        return true;
    }
};

} // namespace

CWindowsTabletHandler& tabletHandler()
{
    // Made at the first call and shared from then on, so the contact state in it carries over from
    // one canvas window to the next.
    static CWindowsTabletHandler handler;
    return handler;
}

bool CWindowsTabletHandler::nativeEventFilter(const QByteArray&, void*, long*)
{
    return false;
}

void CWindowsTabletHandler::handlePointerMessage(WidgetCanvas* canvas, const TPointerMessage& message)
{
    const int32_t m = message.m_message;
    if (m != kPointerUpdate && m != kPointerDown && m != kPointerLeave)
        return;
    // The null test has to come before the proximity test below, which goes through the canvas.
    if (!GetMangaEngine()->GetSettings()->UsesPointerApi() || canvas == nullptr)
        return;
    // While the edit reports a pen near, every message ends here, leave messages included.
    if (canvas->mangaCanvas()->GetEdit()->IsPenInProximity()) {
        debugWmLog(QStringLiteral("WM_POINTER Canceled"));
        return;
    }
    if (message.m_pointerType == kPointerTypePen)
        handlePen(canvas, message);
    else if (message.m_pointerType == kPointerTypeTouch)
        handleTouch(canvas, message);
    else
        canvas->updateCursor();
}

// The tracker's transition decides what the canvas gets, not the message kind alone: a down
// message presses only if the tracker reports kPress, and an update can press, move or release.
void CWindowsTabletHandler::handlePen(WidgetCanvas* canvas, const TPointerMessage& message)
{
    CBrushEnv* env = GetMangaEngine()->GetBrushEnv();
    const double x = message.m_x;
    const double y = message.m_y;
    const int32_t id = message.m_pointerId;
    if (message.m_message == kPointerLeave) {
        // Zero pressure goes into the tracker before the release, because the tracker outlives
        // this contact and the next one starts from its state.
        m_penContact.Update(0.0);
        const TPenState pen = penWithPressure(0.0);
        canvas->inputRelease(x, y, &pen, id, kContactPen);
        canvas->repaintDirty();
        debugWmLog(messageLogLine(message));
        setPointerPenFlags(false, false);
        canvas->updateCursor();
        // Without the Wintab setting the flag keeps the value that the last update gave it.
        if (GetMangaEngine()->GetSettings()->UsesWintab())
            env->m_pointerPenStroke = false;
        return;
    }
    const double p = PointerPenPressure(message.m_rawPressure);
    // A pen that hovers has pressure 0 and so counts as active but not pressed.
    setPointerPenFlags(p > 0.0, true);
    // The tracker must be updated before its state is read, and with each message that is not a
    // leave, or the next transition would be judged against an old pressure.
    m_penContact.Update(p);
    const int32_t transition = m_penContact.GetState();
    if (message.m_message == kPointerDown) {
        canvas->setPointerPos(static_cast<float>(x), static_cast<float>(y));
        if (transition == CPressureTracker::kPress) {
            // The press of a down message carries pressure 0; the measured value has gone only to
            // the flags and the tracker. An update that presses passes the measured pressure
            // instead.
            const TPenState pen = penWithPressure(0.0);
            canvas->inputPress(x, y, &pen, id, kContactPen);
        }
        canvas->requestBrushCursor(0.0, false);
        debugWmLog(messageLogLine(message));
        return;
    }
    // Both fields are set ahead of the input call below, so they already describe this message
    // while the canvas handles it.
    env->m_barrelButton = message.m_barrel;
    env->m_pointerPenStroke = true;
    canvas->setPointerPos(static_cast<float>(x), static_cast<float>(y));
    const TPenState pen = penWithPressure(p);
    // Whatever the tracker reports besides kPress and kMove ends in inputRelease.
    if (transition == CPressureTracker::kPress)
        canvas->inputPress(x, y, &pen, id, kContactPen);
    else if (transition == CPressureTracker::kMove)
        canvas->inputMove(x, y, &pen, id, kContactPen);
    else
        canvas->inputRelease(x, y, &pen, id, kContactPen);
    canvas->repaintDirty();
    canvas->requestBrushCursor(0.0, false);
    debugWmLog(messageLogLine(message));
    canvas->updateCursor();
}

// Touch has no pressure, so a default pen state goes with each call and no tracker is needed: the
// message kind alone selects press, move or release.
void CWindowsTabletHandler::handleTouch(WidgetCanvas* canvas, const TPointerMessage& message)
{
    VornelCanvasThread* thread = canvas->canvasThread;
    const double x = message.m_x;
    const double y = message.m_y;
    const int32_t id = message.m_pointerId;
    const TPenState pen;
    uint32_t flags = 0;
    if (message.m_message == kPointerLeave) {
        flags = thread->DirectRelease(x, y, pen, id, kContactTouch);
        canvas->repaintDirty();
        debugWmLog(messageLogLine(message));
        canvas->updateCursor();
        updateMainWindow(flags);
        canvas->warnIfShortOfMemory();
        if (GetMangaEngine()->GetSettings()->UsesWintab())
            GetMangaEngine()->GetBrushEnv()->m_pointerPenStroke = false;
        return;
    }
    canvas->setPointerPos(static_cast<float>(x), static_cast<float>(y));
    // Only three message kinds get past handlePointerMessage, so what is neither leave nor down
    // here is an update.
    const bool down = message.m_message == kPointerDown;
    flags = down ? thread->DirectPress(x, y, pen, id, kContactTouch) : thread->DirectMove(x, y, pen, id, kContactTouch);
    canvas->repaintDirty();
    canvas->requestBrushCursor(0.0, false);
    debugWmLog(messageLogLine(message));
    if (!down)
        canvas->updateCursor();
    updateMainWindow(flags);
    // A touch that cuts a stroke short takes it back.
    canvas->warnIfShortOfMemory();
}

void hookCanvasWindowProc(QWidget* canvas)
{
    // The canvas is the filter's parent, so Qt deletes the filter together with the window.
    canvas->installEventFilter(new CCanvasWindowProc(canvas));
}
