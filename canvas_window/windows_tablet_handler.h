// The pointer-message road of pen and touch input. Each canvas window is
// hooked at construction: its touch events become pointer messages (see
// platform/pointer_messages_qt.h) that the program's one handler
// (tabletHandler) turns into presses, moves and releases. Pen messages (kind
// 1) take the canvas window's own input entries with a contact tracker of
// their own; touch messages (kind 0) go straight to the canvas controller.
// The handler acts while the tablet API setting allows pointer messages (0 or
// 2) and no Qt tablet pen is near. Its native event filter passes every event
// on: the window system here sends none of the messages it knows.
#pragma once

#include "_manga/canvas/pressure_tracker.h"
#include "platform/pointer_messages_qt.h"

#include <QAbstractNativeEventFilter>

class QWidget;
class WidgetCanvas;

class CWindowsTabletHandler : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
    // One pointer message of the canvas window.
    void handlePointerMessage(WidgetCanvas* canvas, const vask::TPointerMessage& message);

    // Contact state of the pointer-message pen, one for every pen and window.
    vask::CPressureTracker m_penContact;

private:
    void handlePen(WidgetCanvas* canvas, const vask::TPointerMessage& message);
    void handleTouch(WidgetCanvas* canvas, const vask::TPointerMessage& message);
};

// The one handler of the program: the application's native event filter, and
// the receiver of the canvas windows' touch events.
CWindowsTabletHandler& tabletHandler();

// Shows the canvas window's touch events to tabletHandler() as pointer
// messages. Once per window, for its life.
void hookCanvasWindowProc(QWidget* canvas);
