// The canvas window's pointer input: mouse, wheel, key and Qt tablet events
// become the canvas event thread's presses, moves and releases; the update
// flags that come back refresh the rest of the window.
#include "canvas_window/widget_canvas.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/canvas_report.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/tablet_state.h"
#include "_manga/core/key_state.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "host/update_flags.h"
#include "host/window_host.h"
#include "platform/key_state_qt.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_central.h"
#include "panels/widget_layer.h"
#include "canvas_window/widget_stroke_debug.h"
#include "canvas_window/widget_transform.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>

namespace {

// Mouse and tablet handlers reduce an event to a position and a pen state, then mostly go through
// inputPress(), inputMove() and inputRelease() to the canvas thread; keys and the wheel act on the
// canvas or its edit object directly. The update flags that come back reach the main window once
// the thread is idle. heldMouseButton, penDown, tapPending and rightButtonGesture remember what is
// down between events, and endCutOffStroke() clears them together when a release is lost. Key
// releases that arrive while the document is held are stored, and releaseDroppedKeys() delivers
// them later.
constexpr int kVkSpace = 0x20;

vask::TPenState penWithPressure(double pressure)
{
    vask::TPenState pen;
    pen.SetPressure(pressure);
    return pen;
}

// Only the right button has a kind of its own; the middle button and any others count as the
// ordinary mouse contact.
int mouseButtonKind(const QMouseEvent* e)
{
    return e->button() == Qt::RightButton ? vask::kContactRight : vask::kContactMouse;
}

// Mouse events Qt made from touch or tablet input: those arrive through their own events.
bool isSynthesized(const QMouseEvent* e)
{
    return e->source() != Qt::MouseEventNotSynthesized;
}

vask::CMangaSettings* engineSettings()
{
    return vask::GetMangaEngine()->GetSettings();
}

vask::CBrushEnv* brushEnv()
{
    return vask::GetMangaEngine()->GetBrushEnv();
}

int undoCount(vask::CMangaCanvas* canvas)
{
    // The canvas must have a document holder. Presses and releases compare this count to learn
    // whether a stroke changed the history.
    return canvas->GetHolder()->GetUndo()->GetCount();
}

void updateMainWindow(uint32_t flags)
{
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(flags);
}

// Numbers the events in the debug label only; all canvas windows share the one count.
int tabletEventCounter = 0;

// The free-transform bar's angle label follows the session.
void refreshTransformAngle()
{
    if (WidgetCentral* central = UIHub::instance()->m_widgetCentral)
        central->transformBar()->updateAngle();
}

} // namespace

void WidgetCanvas::afterInput(uint32_t flags, bool snapButton)
{
    // This window's own view, title and status are brought up to date after each press and
    // release, even while the thread is busy. Only the main window's part has to wait.
    canvas->RepaintDirty(this);
    updateTitle();
    updateStatus();
    // Queued events report their flags once drained; the main window's
    // refresh reads the document and its history meanwhile being drawn.
    if (!canvasThread->IsBusy()) {
        updateMainWindow(flags);
        warnIfShortOfMemory();
        warnRefusedTextMoves();
    }
    // inputPress() passes false and inputRelease() true, so the snap button is brought up to date
    // when a stroke ends, not when it begins.
    if (snapButton && windowHost() != nullptr)
        windowHost()->updateSnapButton();
    updateCursor();
}

// ---- the three entries ----

void WidgetCanvas::inputPress(double x, double y, const vask::TPenState* pen, int pointerId, int buttonKind)
{
    // While a right-button gesture lasts no further press starts anything, and a press on an
    // overlay button never reaches the document. The hit test takes whole pixels, so 10.7 is
    // tested as 10.
    if (rightButtonGesture || canvas->HitOverlayButton(static_cast<int32_t>(x), static_cast<int32_t>(y)))
        return;
    if (buttonKind == vask::kContactRight)
        rightButtonGesture = true;
    const uint32_t flags = canvasThread->Press(x, y, *pen, pointerId, buttonKind);
    afterInput(flags, false);
    eraseHiddenBrushCursor();
}

void WidgetCanvas::inputMove(double x, double y, const vask::TPenState* pen, int pointerId, int buttonKind)
{
    // The position is stored before the hover test, which is given no coordinates of its own.
    cursorX = x;
    cursorY = y;
    if (canvasButtonHoverChanged()) {
        repaint();
        debugLog(QStringLiteral("Canvas Button transitioned"));
    }
    const int64_t t0 = vask::GetTimeMs();
    const uint32_t flags = canvasThread->Move(x, y, *pen, pointerId, buttonKind);
    canvas->RepaintDirty(this);
    // The time covers the repaint as well as the move itself. It is reported only while the tool
    // has the button down; hovering reports 0.
    const int64_t elapsed = vask::GetTimeMs() - t0;
    const bool timed = canvas->GetEdit()->GetToolInput()->IsMouseDown();
    AppContext::instance()->setFrameTime(timed ? static_cast<unsigned>(elapsed) : 0u);
    updateTitle();
    updateStatus();
    // A move passes on just two kinds of change. Brush control flags always go to the main window;
    // a colour change goes only while a colour is being picked, by the tool or by key mode 3 or 4,
    // and m_spoitDrag is set. Other flags of a move are not forwarded from here.
    if (flags & UpdateFlags::BRUSHCONTROL) {
        updateMainWindow(flags);
    } else if (flags & UpdateFlags::COLOR_CHANGE) {
        const vask::CMangaEdit* edit = canvas->GetEdit();
        const bool picking = edit->GetToolState()->IsSpoit() || edit->GetKeyMode() == 3 || edit->GetKeyMode() == 4;
        if (picking && brushEnv()->m_spoitDrag)
            updateMainWindow(flags);
    }
    updateCursor();
    requestBrushCursor(0.0, false);
}

void WidgetCanvas::inputRelease(double x, double y, const vask::TPenState* pen, int pointerId, int buttonKind)
{
    // inputPress() refused the ordinary button during a right-button gesture, so its release has
    // no press to answer and is ignored too.
    if (buttonKind == vask::kContactMouse && rightButtonGesture)
        return;
    if (buttonKind == vask::kContactRight)
        rightButtonGesture = false;
    const int64_t t0 = vask::GetTimeMs();
    lastReleaseTime = t0;
    const uint32_t flags = canvasThread->Release(x, y, *pen, pointerId, buttonKind);
    vask::CMangaEdit* edit = canvas->GetEdit();
    if (edit->GetToolState()->IsBrushGroup() && brushEnv()->m_brushMode != 0 && edit->GetKeyState()->IsNoKeyHeld())
        benchLog(QStringLiteral("Shape Brush: ") + QString::number(vask::GetTimeMs() - t0) + QStringLiteral(" [ms]"));
    afterInput(flags, true);
    // A queued stroke pushes its undo record on the worker; the count is read once it is idle.
    const vask::CToolState* tool = edit->GetToolState();
    // The colour is recorded only if the history changed since the press: a count of 7 then and 8
    // now records it, 7 and 7 does not. Selecting, moving and liquifying are left out because they
    // lay down no colour.
    if (!canvasThread->IsBusy() && undoCount(canvas) != undoCountAtPress && !tool->IsSelectGroup() &&
        !tool->IsMoveGroup() && !tool->IsLiquify() && windowHost() != nullptr)
        windowHost()->recordColorHistory();
    if (buttonKind == vask::kContactRight) {
        vask::CTabletState* tablet = vask::GetMangaEngine()->GetTablet();
        // tabletEvent() stores an altitude of -1.0 for as long as the right-button gesture lasts.
        // Here it goes back to 1.0, with position and pressure kept as they were.
        tablet->SetSample(tablet->m_x, tablet->m_y, tablet->m_pressure, 1.0);
        updateCursor();
    }
    refreshDebugView();
    autoSaveState.Touch();
}

// ---- strokes cut off ----

void WidgetCanvas::endCutOffStroke()
{
    // The window's own record is cleared before the thread is looked at, so it is right even when
    // there is no thread or another view holds the document.
    heldMouseButton = Qt::NoButton;
    penDown = false;
    tapPending = false;
    rightButtonGesture = false;
    if (!hasEventThread() || isIdleBehindAnotherView())
        return;
    // ResetContacts() either ends the contacts at once or queues their end, and only in the first
    // case are its flags complete here.
    const uint32_t flags = canvasThread->ResetContacts();
    canvas->RepaintDirty(this);
    // Queued, the release's flags come with the queue's report once drained.
    if (!canvasThread->IsBusy())
        updateMainWindow(flags);
}

bool WidgetCanvas::hasEventThread() const
{
    // Not while the window goes away: the thread and the controller go first.
    return canvasThread != nullptr && canvas != nullptr && canvas->GetEdit() != nullptr;
}

bool WidgetCanvas::isIdleBehindAnotherView() const
{
    // The document is held although this window's thread has nothing to do, so it must be another
    // view that holds it.
    return !canvasThread->IsBusy() && canvas->IsDocumentHeld();
}

void WidgetCanvas::endCutOffInput()
{
    endCutOffStroke();
    forgetLostKeys();
}

void WidgetCanvas::forgetLostKeys()
{
    if (!hasEventThread())
        return;
    // Resetting the keys would touch the document another view is using. The wish is noted
    // instead, and releaseDroppedKeys() carries it out once the document is free.
    if (isIdleBehindAnotherView())
        keysLost = true;
    else
        canvasThread->ResetKeys();
}

void WidgetCanvas::endCutOffInputNow()
{
    endCutOffInput();
    // Ending the input may only have queued the release. Running the queue here means that the
    // caller finds the stroke finished on return, which canCloseNow() needs before it asks
    // anything.
    runQueuedEvents();
}

bool WidgetCanvas::event(QEvent* e)
{
    const QEvent::Type type = e->type();
    // A modal window is about to take the input, and releases would go to it, so strokes and keys
    // are ended now. Presses of mouse, pen and touch first claim the keyboard and then take Qt's
    // normal way.
    if (type == QEvent::WindowBlocked)
        endCutOffInput();
    else if (type == QEvent::MouseButtonPress || type == QEvent::TabletPress || type == QEvent::TouchBegin)
        takeKeyboard();
    return QWidget::event(e);
}

void WidgetCanvas::takeKeyboard()
{
    // An active window need not be activated again, but the focus may lie in another of its
    // widgets and is taken each time.
    if (!window()->isActiveWindow())
        window()->activateWindow();
    setFocus(Qt::MouseFocusReason);
}

void WidgetCanvas::releaseDroppedKeys()
{
    // While the document is still held nothing is lost: the stored keys and keysLost stay as they
    // are for a later call.
    if ((droppedKeyReleases.empty() && !keysLost) || isDocumentHeld())
        return;
    // A full reset lets go of all keys, so the separately stored releases have no more to say and
    // are dropped.
    if (keysLost) {
        keysLost = false;
        droppedKeyReleases.clear();
        canvasThread->ResetKeys();
    }
    std::vector<int> keys;
    // The list is emptied by the swap before any key is handled, so a release stored during the
    // loop goes into a fresh list and does not disturb the iteration.
    keys.swap(droppedKeyReleases);
    uint32_t flags = 0;
    // A key pressed again meanwhile is held still.
    for (int key : keys) {
        if (!vask::IsKeyDown(key))
            flags |= canvas->GetEdit()->KeyUp(key);
    }
    updateMainWindow(flags);
    updateCursor();
    updateStatus();
}

bool WidgetCanvas::isMouseReleaseLost(const QMouseEvent* e) const
{
    // Only the button that began the stroke matters. With the left button held, a right press
    // returns false; a second left press returns true, since there must have been a release in
    // between, and so does a move whose buttons() lacks the left one.
    if (heldMouseButton == Qt::NoButton)
        return false;
    if (e->type() == QEvent::MouseButtonPress)
        return e->button() == heldMouseButton;
    return !(e->buttons() & heldMouseButton);
}

// ---- mouse ----

bool WidgetCanvas::mayMouseDraw() const
{
    // The limits below apply to threaded drawing only.
    if (!vask::IsThreadedDrawingOn())
        return true;
    const vask::CMangaSettings* settings = engineSettings();
    // With a pen in proximity and a stroke running, the tablet already feeds that stroke, and the
    // mouse events the pen also causes must not add to it.
    if (settings->UsesWintab() && canvas->GetEdit()->IsPenInProximity() && canvas->IsStroking())
        return false;
    // Here the main window keeps the pen's state; without a main window there is no pen to wait
    // for, and the mouse may draw.
    if (settings->UsesPointerApi())
        return windowHost() == nullptr || !windowHost()->pointerPenPressed();
    return true;
}

double WidgetCanvas::mousePressure(int phase) const
{
    // Phase 0 is a press, 1 a move and 2 a release. A plain mouse draws at 1.0 throughout. With a
    // Wintab pen in proximity at pressure 0.6, the three give 0.0, 0.6 and 0.0, so the stroke
    // starts and ends thin.
    if (!engineSettings()->UsesWintab() || !canvas->GetEdit()->IsPenInProximity())
        return 1.0;
    return phase == 1 ? vask::GetMangaEngine()->GetTablet()->m_pressure : 0.0;
}

static bool pointerPenActive()
{
    return windowHost() != nullptr && windowHost()->pointerPenActive();
}

void WidgetCanvas::mousePressEvent(QMouseEvent* e)
{
    if (isSynthesized(e))
        return;
    // The samples collected by tabletEvent() are thus those received since the latest mouse press.
    rawTabletSamples.clear();
    if (pointerPenActive()) {
        debugLog(QStringLiteral("mousePress Canceled"));
        return;
    }
    // The press before this one was never released here: it ends where its
    // pen last was, and this press begins a stroke of its own.
    if (isMouseReleaseLost(e))
        endCutOffStroke();
    // With strokes still queued the count is about to change and would be no baseline, so the
    // earlier one stays.
    if (!canvasThread->IsBusy())
        undoCountAtPress = undoCount(canvas);
    if (!mayMouseDraw())
        return;
    const int64_t t0 = vask::GetTimeMs();
    const vask::TPenState pen = penWithPressure(mousePressure(0));
    // The first button down keeps its place; a second one pressed meanwhile does not replace it,
    // and isMouseReleaseLost() goes on watching the first.
    if (heldMouseButton == Qt::NoButton)
        heldMouseButton = e->button();
    inputPress(e->localPos().x(), e->localPos().y(), &pen, -1, mouseButtonKind(e));
    setDebugTimeLabel(0, QStringLiteral("mousePress"), static_cast<unsigned>(vask::GetTimeMs() - t0));
    debugLog(QStringLiteral("mousePressEvent"));
}

void WidgetCanvas::mouseMoveEvent(QMouseEvent* e)
{
    if (isSynthesized(e))
        return;
    pointerSeen = true;
    if (pointerPenActive())
        return;
    // The button came up over a menu, a modal box or another window: no
    // move without it draws.
    if (isMouseReleaseLost(e))
        endCutOffStroke();
    const double pressure = mousePressure(1);
    if (mayMouseDraw()) {
        const int64_t t0 = vask::GetTimeMs();
        const vask::TPenState pen = penWithPressure(pressure);
        inputMove(e->localPos().x(), e->localPos().y(), &pen, -1, vask::kContactMouse);
        appendStrokeDebugLine(QStringLiteral("mouseMove [x] ") + QString::number(e->localPos().x()) +
                              QStringLiteral(" [y] ") + QString::number(e->localPos().y()) + QStringLiteral(" [p] ") +
                              QString::number(pressure));
        setDebugTimeLabel(1, QStringLiteral("mouseMove"), static_cast<unsigned>(vask::GetTimeMs() - t0));
    }
    refreshTransformAngle();
}

void WidgetCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (isSynthesized(e))
        return;
    // Cleared before the early return below: a release cancelled because of a pointer pen would
    // otherwise look lost at the next move.
    if (e->button() == heldMouseButton)
        heldMouseButton = Qt::NoButton;
    if (pointerPenActive()) {
        debugLog(QStringLiteral("mouseRelease Canceled"));
        return;
    }
    // A release of another button goes through even when the mouse may not draw. Without it a
    // right-button gesture would never clear rightButtonGesture, and later presses would be
    // refused.
    if (mayMouseDraw() || e->button() != Qt::LeftButton) {
        const int64_t t0 = vask::GetTimeMs();
        const vask::TPenState pen = penWithPressure(mousePressure(2));
        inputRelease(e->localPos().x(), e->localPos().y(), &pen, -1, mouseButtonKind(e));
        setDebugTimeLabel(2, QStringLiteral("mouseRelease"), static_cast<unsigned>(vask::GetTimeMs() - t0));
        debugLog(QStringLiteral("mouseReleaseEvent"));
    }
    reportBenchmarks();
    placeTextAtRelease(e->localPos().x(), e->localPos().y());
    refreshTransformAngle();
}

static void benchReport(const QString& title, const vask::TReportLines& lines)
{
    benchLog(QString());
    benchLog(title);
    for (const vask::WString& line : lines)
        benchLog(QString::fromStdU16String(line));
}

void WidgetCanvas::reportBenchmarks()
{
    // With the space key down or strokes still queued there is no finished stroke to report.
    if (vask::IsKeyDown(kVkSpace) || canvasThread->IsBusy())
        return;
    const vask::CToolState* tool = canvas->GetEdit()->GetToolState();
    // The fill kind counts only in the fill branches. Kinds 0, 1 and 6 read the same timers under
    // two titles, 10 reads the polygon timers, and the other fill kinds neither report nor reset.
    const uint32_t fillKind = tool->GetSubKind(tool->GetKind());
    if (tool->IsBrushGroup()) {
        benchReport(QStringLiteral("Brush Bench:"), vask::GetBrushBenchLines(*canvas));
        benchReport(QStringLiteral("View Bench:"), vask::GetViewBenchLines());
        // Reset after the lines are read, so the next brush report starts from zero.
        vask::ResetProfileTimers();
        vask::ResetBrushProfileTimers();
    } else if (tool->IsFillGroup() && (fillKind == 0 || fillKind == 1)) {
        benchReport(QStringLiteral("Fill Bench:"), vask::GetFillBenchLines());
        vask::ResetFillProfileTimers();
    } else if (tool->IsFillGroup() && fillKind == 6) {
        benchReport(QStringLiteral("Bucket Bench:"), vask::GetFillBenchLines());
        vask::ResetFillProfileTimers();
    } else if (tool->IsFillGroup() && fillKind == 10) {
        benchReport(QStringLiteral("Lasso Bench:"), vask::GetPolygonBenchLines());
        vask::ResetPolygonProfileTimers();
    }
}

void WidgetCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (isSynthesized(e))
        return;
    // Text under the pointer takes the double click, which then neither presses nor draws.
    if (openTextEditorAtPointer())
        return;
    // Only the left button counts as a double click for the tool, and that call comes before the
    // press. Its flags are joined with the press's for a single refresh.
    const uint32_t extra = e->button() == Qt::LeftButton ? canvasThread->DoubleClick() : 0;
    const vask::TPenState pen = penWithPressure(1.0);
    // Qt sends the double click in place of the second press, so that press has to be made here;
    // otherwise the second of two quick clicks would do nothing.
    const uint32_t flags =
        canvasThread->DirectPress(e->localPos().x(), e->localPos().y(), pen, -1, vask::kContactMouse) | extra;
    updateMainWindow(flags);
    debugLog(QStringLiteral("DoubleClickEvent"));
}

bool WidgetCanvas::openTextEditorAtPointer()
{
    WidgetLayer* panel = UIHub::instance()->m_widgetLayer;
    vask::CMangaEdit* edit = canvas->GetEdit();
    int32_t layerIndex = -1;
    int32_t objectIndex = -1;
    // A text object on a vector layer is looked for before a text layer. Either hit returns true
    // even without a layer panel, so that the double click is not taken for a press.
    if (edit->HitVectorTextObject(layerIndex, objectIndex, true)) {
        if (panel != nullptr)
            panel->list->editVectorText(canvas->GetDoc()->GetCurrentIndex(), objectIndex);
        return true;
    }
    if (edit->HitTextLayer(layerIndex)) {
        if (panel != nullptr)
            panel->list->openLayerDialog(layerIndex);
        return true;
    }
    return false;
}

void WidgetCanvas::wheelEvent(QWheelEvent* e)
{
    // A zoom composes this view from the layers: not while any view of the
    // document draws (isDocumentHeld).
    if ((windowHost() != nullptr && windowHost()->isWheelForbidden()) || isDocumentHeld())
        return;
    // An event without any distance would otherwise reach Wheel() as a step of 0.
    if (e->angleDelta().isNull() && e->pixelDelta().isNull())
        return;
    // Only the vertical angle counts. With m_wheel set the direction is turned round, so a notch
    // of 120 becomes -120.
    int delta = e->angleDelta().y();
    if (canvas->GetDoc()->GetSettings()->m_wheel != 0)
        delta = -delta;
    updateMainWindow(canvas->Wheel(delta));
    updateTitle();
    updateStatus();
    updateCursor();
}

// ---- Qt tablet events ----

void WidgetCanvas::tabletEvent(QTabletEvent* e)
{
    if (!engineSettings()->UsesWintab()) {
        e->ignore();
        return;
    }
    e->accept();
    CWindowHost* window = windowHost();
    const bool mouseCoordinates = window != nullptr && window->brushCoordMode() != 0;
    brushEnv()->m_mouseCoordinates = mouseCoordinates;
    if (window != nullptr)
        window->switchPenTail(e->pointerType() == QTabletEvent::Eraser);
    const QEvent::Type type = e->type();
    const bool edge = type == QEvent::TabletPress || type == QEvent::TabletRelease;
    // Press and release count as pressure 0 whatever the pen reports. A stroke therefore begins
    // with the first move that has pressure, and the release is sure to end it.
    const double pressure = edge ? 0.0 : e->pressure();
    double azimuth = 0.0;
    double altitude = 0.0;
    vask::TiltToAltitudeAzimuth(e->xTilt(), e->yTilt(), &azimuth, &altitude);
    if (rightButtonGesture)
        altitude = -1.0;
    vask::CTabletState* tablet = vask::GetMangaEngine()->GetTablet();
    // The shared tablet state is updated before the return below, because mousePressure() reads
    // the pressure from it when the mouse supplies the coordinates.
    tablet->SetSample(e->posF().x(), e->posF().y(), pressure, altitude);
    tablet->SetAzimuth(azimuth);
    // With mouse coordinates the mouse events do the drawing, so no sample is made. Event types
    // other than press, move and release make none either.
    if (mouseCoordinates || (type != QEvent::TabletMove && !edge))
        return;
    vask::TPenSample sample;
    sample.m_x = e->posF().x();
    sample.m_y = e->posF().y();
    sample.m_state.m_altitude = altitude;
    sample.m_state.m_azimuth = azimuth;
    sample.m_time = static_cast<uint32_t>(vask::GetTimeMs());
    // A tap (a release right after the press): the press's own pressure as
    // one press before the release, so that it leaves a dab like a click.
    if (type == QEvent::TabletRelease && tapPending && !penDown) {
        tapPending = false;
        // A tap had no sample with pressure that could have settled whether drawing is threaded,
        // so it is settled now. If it is not threaded, the release goes the ordinary way below.
        canvasThread->UpdateThreadedDecision();
        if (canvasThread->GetThreadedDecision()) {
            const vask::TPenState pen = penWithPressure(tapPressure);
            inputPress(sample.m_x, sample.m_y, &pen, -1, vask::kContactMouse);
            const vask::TPenState up = penWithPressure(0.0);
            inputRelease(sample.m_x, sample.m_y, &up, -1, vask::kContactMouse);
            rawTabletSamples.push_back(sample);
            return;
        }
    }
    tapPending = type == QEvent::TabletPress;
    // The event's own pressure is kept here, not the zeroed one: a press at 0.4 gives pressure 0.0
    // and tapPressure 0.4. A move sets tapPending to false again, so only a release directly after
    // the press becomes a tap.
    tapPressure = e->pressure();
    if (type == QEvent::TabletMove && pressure > 0.0)
        tapPending = false;
    sample.m_state.m_pressure = pressure;
    tabletSample(&sample);
    rawTabletSamples.push_back(sample);
    const int n = tabletEventCounter++;
    const QString values = QStringLiteral("[x] ") + QString::number(sample.m_x) + QStringLiteral(" [y] ") +
                           QString::number(sample.m_y) + QStringLiteral(" [p] ") + QString::number(pressure) +
                           QStringLiteral(" [alt] ") + QString::number(altitude) + QStringLiteral(" [azi] ") +
                           QString::number(azimuth);
    setDebugLabel(6, QStringLiteral("tabletEvent: [") + QString::number(n) + QStringLiteral("] ") + values);
    appendStrokeDebugLine(QStringLiteral("tabletEvent ") + values);
}

void WidgetCanvas::tabletSample(vask::TPenSample* s)
{
    // Once penDown is set the decision is not renewed, so a stroke that began through
    // pressureSample() keeps to one route until it ends.
    if (!penDown && s->m_state.m_pressure > 0.0)
        canvasThread->UpdateThreadedDecision();
    if (!canvasThread->GetThreadedDecision())
        return;
    // Threaded drawing on, this view's events still queued or another view
    // holding the document: the samples join the queue as presses, moves
    // and releases, in turn with everything queued before them.
    if (canvasThread->IsThreaded()) {
        pressureSample(s, -1, vask::kContactMouse);
        return;
    }
    bool ended = false;
    // The direct route for an idle, unheld document. penDown is not set here, which is why leaving
    // proximity also asks the edit object whether the tablet feeds the stroke.
    const uint32_t flags = canvas->GetEdit()->TabletSample(*s, ended);
    if (flags != 0)
        updateMainWindow(flags);
    canvas->RepaintDirty(this);
}

void WidgetCanvas::pressureSample(vask::TPenSample* s, int pointerId, int buttonKind)
{
    // Contact is worked out from pressure alone: samples of 0, 0.3, 0.5 and 0 become a hovering
    // move, a press, a move and a release.
    double pressure = s->m_state.m_pressure;
    const bool usePressure = brushEnv()->m_usePressure;
    if (!penDown && pressure > 0.0) {
        penDown = true;
        // The press itself carries pressure 0.0; the pen's pressure enters the stroke with the
        // next sample.
        const vask::TPenState pen = penWithPressure(0.0);
        inputPress(s->m_x, s->m_y, &pen, pointerId, buttonKind);
        return;
    }
    if (!usePressure)
        pressure = 1.0;
    vask::TPenState pen = s->m_state;
    pen.m_pressure = pressure;
    // The sample's own pressure is tested, not the local value. With pressure switched off the
    // local one is 1.0 throughout, and the pen would never be seen to lift.
    if (penDown && s->m_state.m_pressure == 0.0) {
        penDown = false;
        inputRelease(s->m_x, s->m_y, &pen, pointerId, buttonKind);
    } else {
        inputMove(s->m_x, s->m_y, &pen, pointerId, buttonKind);
    }
}

void WidgetCanvas::tabletProximityEvent(QEvent* e)
{
    CWindowHost* window = windowHost();
    if (e->type() == QEvent::TabletEnterProximity) {
        brushEnv()->m_mouseCoordinates = window != nullptr && window->brushCoordMode() == 1;
        if (window != nullptr)
            window->switchPenTail(static_cast<QTabletEvent*>(e)->pointerType() == QTabletEvent::Eraser);
        brushEnv()->m_pointerPenStroke = false;
        debugLog(QStringLiteral("QEvent::TabletEnterProximity"));
    } else if (e->type() == QEvent::TabletLeaveProximity) {
        // The pen left without lifting: its stroke ends where it last was.
        if (penDown || canvas->GetEdit()->GetStrokeFeed() == vask::CMangaEdit::kFeedTablet)
            endCutOffStroke();
        // Done even when no stroke had to be ended, since a right-button gesture that began in the
        // air would otherwise go on refusing presses.
        rightButtonGesture = false;
        if (window != nullptr)
            window->switchPenTail(false);
        brushEnv()->m_pointerPenStroke = false;
        debugLog(QStringLiteral("QEvent::TabletLeaveProximity"));
    }
}

// ---- keys ----

// Keys wait while the document is held (this view's events queued, or
// another view of the document drawing): they redraw the view and change
// the snap ruler and the stroke buffer that stroke draws with.
void WidgetCanvas::keyPress(QKeyEvent* e)
{
    if ((vask::IsThreadedDrawingOn() && canvasThread->IsBusy()) || canvas->IsDocumentHeld() || e->isAutoRepeat() ||
        canvas->IsStroking())
        return;
    // Outside a transform, Escape also frees input that has got stuck: the right-button gesture,
    // the pen's tail and barrel button, and a button the tool still believes to be down. It then
    // goes on to the tool as an ordinary key.
    vask::CMangaEdit* edit = canvas->GetEdit();
    if (e->key() == Qt::Key_Escape && !canvas->IsTransforming()) {
        rightButtonGesture = false;
        if (windowHost() != nullptr)
            windowHost()->switchPenTail(false);
        brushEnv()->m_barrelButton = false;
        vask::CMangaToolInput* input = edit->GetToolInput();
        if (input->IsMouseDown())
            edit->MouseUp(input->GetButton(), 0.0, 0.0, 0.0);
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_Semicolon)
        return;
    // The keypad modifier is passed along so that a keypad key can be told from its twin on the
    // main keys.
    const int key = vask::QtKeyToVirtualKey(e->key(), e->modifiers() & Qt::KeypadModifier);
    updateMainWindow(edit->KeyDown(key));
    updateCursor();
    updateTitle();
    updateStatus();
}

void WidgetCanvas::keyRelease(QKeyEvent* e)
{
    // A key held down sends repeated releases as well as presses; taking one for real would let go
    // of the key too early.
    if (e->isAutoRepeat())
        return;
    const int key = vask::QtKeyToVirtualKey(e->key(), e->modifiers() & Qt::KeypadModifier);
    if (canvas->IsDocumentHeld()) {
        // Stored as a virtual key, the form in which releaseDroppedKeys() compares it with the
        // keys now down and passes it to KeyUp().
        droppedKeyReleases.push_back(key);
        return;
    }
    updateMainWindow(canvas->GetEdit()->KeyUp(key));
    if (windowHost() != nullptr)
        windowHost()->updateSnapButton();
    updateCursor();
    updateTitle();
    updateStatus();
}
