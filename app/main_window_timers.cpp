// The five timers of the main window, started by its first show: canvas
// upkeep (50 ms), the panels' canvas state (200 ms), the status flush and
// idle outline repaint (100 ms), the edge auto-scroll (80 ms) and the
// one-shot finish of the start (500 ms).
#include "app/main_window.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/tool/tool_input.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "net/dialog_ad.h"
#include "net/web_requests.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "panels/widget_color.h"
#include "panels/widget_color_history.h"
#include "panels/widget_layer.h"
#include "panels/widget_navi.h"
#include "panels/widget_palette.h"
#include "panels/widget_reference.h"
#include "canvas_window/widget_transform.h"

#include <QCoreApplication>
#include <QFile>
#include <QShowEvent>
#include <QTimerEvent>

namespace {

// Runs the main window's periodic work from one handler. The first show starts the timers, and
// timerEvent sends a tick to its task by timer id, one task at a time and none while the current
// canvas's edit is busy. The 200 ms task compares the current canvas with lastCanvas; on a change
// it carries the layer list's scroll position over to the documents and refreshes the panels. The
// 100 ms task paces itself further through idleCheckTime and idleInterval, the latter chosen from
// the measured cost of the last outline repaint.
const int kUpkeepDebugLabel = 3;
// A layer counts as resting this long after its last change.
const uint32_t kRestingMs = 1000;

// The clock is cut to 32 bits and wraps after about 49.7 days. Readings are compared by unsigned
// subtraction, which stays right across the wrap: from 4294967290 to 4 gives 10 ms.
uint32_t nowMs()
{
    return static_cast<uint32_t>(vask::GetTimeMs());
}

bool isEventLocked(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetEdit()->IsBusy();
}

bool isMouseDown(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetEdit()->GetToolInput()->IsMouseDown();
}

// The document's own busy state, separate from the edit's that isEventLocked reads; a caller that
// needs both free has to ask both.
bool isBusy(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetDoc()->IsBusy();
}

QString documentName(WidgetCanvas* canvas)
{
    return QString::fromStdU16String(canvas->mangaCanvas()->GetDoc()->GetName());
}

// The Debug Log's line of the canvas's contacts, presses, undo position and state.
QString upkeepLine(WidgetCanvas* canvas)
{
    vask::CMangaCanvas* controller = canvas->mangaCanvas();
    QString line = QStringLiteral("Touch: ") + QString::number(controller->GetContactCount()) +
                   QStringLiteral(", MouseDown: ") + QString::number(controller->GetPressCount()) +
                   QStringLiteral(", UndoIndex: ") + QString::number(controller->GetHolder()->GetUndo()->GetCount());
    if (controller->GetEdit()->GetTools()->IsStroking())
        line += QStringLiteral(", [Brushing]");
    if (isMouseDown(canvas))
        line += QStringLiteral(", [MouseDown]");
    return line;
}

} // namespace

// The wait before the next idle check grows with what the last repaint cost, so a slow canvas is
// repainted less often. Each limit belongs to the shorter wait: 100 ms gives 150, 101 gives 500,
// 300 gives 1000 and 301 gives 1500.
uint32_t idleIntervalAfter(uint32_t elapsedMs)
{
    if (elapsedMs <= 100)
        return 150;
    if (elapsedMs <= 200)
        return 500;
    if (elapsedMs <= 300)
        return 1000;
    return 1500;
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!firstShow)
        return;
    // Cleared before the timers start, so that showing the window again later does not start a
    // second set whose ids would overwrite these.
    firstShow = false;
    idleCheckTime = 0;
    idleInterval = 150;
    timer50 = startTimer(50, Qt::CoarseTimer);
    timer200 = startTimer(200, Qt::CoarseTimer);
    timer100 = startTimer(100, Qt::CoarseTimer);
    timer80 = startTimer(80, Qt::CoarseTimer);
    // Repeats like the others until timerStartup kills it, so a start-up tick that timerEvent
    // skips is made up for 500 ms later.
    timer500 = startTimer(500, Qt::CoarseTimer);
    m_currentGradientIndex = 0;
}

void MainWindow::timerEvent(QTimerEvent* e)
{
    // The start-up work runs modal questions whose event loops deliver
    // further ticks; those are skipped and their work runs at a later expiry.
    if (m_timerWorkRunning)
        return;
    WidgetCanvas* canvas = currentCanvas();
    // A busy edit drops the tick whichever timer sent it. The test stands before the flag is set,
    // so this return cannot leave the flag on.
    if (canvas != nullptr && isEventLocked(canvas))
        return;
    m_timerWorkRunning = true;
    const int id = e->timerId();
    if (id == timer50) {
        timerCanvasUpkeep();
    } else if (id == timer200) {
        timerPanelState();
    } else if (id == timer100) {
        timerIdleRepaint();
        if (widgetBrushControl != nullptr)
            widgetBrushControl->onTimer();
    } else if (id == timer80) {
        autoScrollCanvas();
    } else if (id == timer500) {
        timerStartup();
    }
    // Reached from every branch above. A return placed between setting the flag and this line
    // would stop the work of all the timers for good.
    m_timerWorkRunning = false;
}

void MainWindow::timerCanvasUpkeep()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    if (canvas->isReady() && !isBusy(canvas) && !isEventLocked(canvas))
        canvas->trackDrawingArea();
    if (!pendingWebRequests().empty())
        canvas->drawNetworkIndicator();
    if (canvas->isRecordingLapse())
        canvas->drawRecordingIndicator();
    // The line reads the contacts and the history, the canvas thread's while
    // the document is held: the last one stays up meanwhile.
    if (!canvas->isDocumentHeld())
        setDebugLabel(kUpkeepDebugLabel, upkeepLine(canvas));
}

void MainWindow::timerIdleRepaint()
{
    AppContext::instance()->flushStatus();
    // The status is flushed on every tick, the rest only when the interval has passed. With 150 ms
    // the tick at 100 ms is too early and the one at about 200 ms goes through.
    if (nowMs() - idleCheckTime < idleInterval)
        return;
    // Noted before the permission test, so a refused check also waits a whole interval before the
    // next one.
    idleCheckTime = nowMs();
    WidgetCanvas* canvas = currentCanvas();
    if (!idleRepaintAllowed(canvas))
        return;
    canvas->mangaCanvas()->GetView()->GetSegments().Clear();
    const uint32_t t0 = nowMs();
    if (canvas->mangaCanvas()->UpdateIdleOutline()) {
        canvas->repaint();
        // QWidget::repaint paints before it returns, so the measured time covers both the outline
        // update and the painting. An outline that did not change leaves the interval as it was.
        idleInterval = idleIntervalAfter(nowMs() - t0);
    }
    autoSave.tick();
}

bool MainWindow::idleRepaintAllowed(WidgetCanvas* canvas) const
{
    // The null test must come first, since the others go through the canvas.
    if (canvas == nullptr || isEventLocked(canvas) || !canvas->isReady() || isBusy(canvas) ||
        canvas->canvasThread->IsBusy())
        return false;
    if (isMouseDown(canvas) && !canvas->mangaCanvas()->GetEdit()->GetToolInput()->IsHolding())
        return false;
    return widgetBrushControl == nullptr || !widgetBrushControl->isSizeDragging();
}

void MainWindow::timerPanelState()
{
    WidgetCanvas* canvas = currentCanvas();
    finishTransformsBehind(canvas);
    // lastCanvasSeen makes the first tick count as a switch even when no canvas is open and both
    // pointers are null.
    if (!lastCanvasSeen || canvas != lastCanvas)
        switchPanelCanvas(canvas);
    readOptionBars();
    // The navigator's and the layer list's renders read the layers.
    if (canvas != nullptr && canvas->isReady() && !isBusy(canvas) && !canvas->isDocumentDrawing())
        refreshRestingLayer(canvas);
}

void MainWindow::switchPanelCanvas(WidgetCanvas* canvas)
{
    QScrollBar* scroll = widgetLayer != nullptr ? widgetLayer->list->scrollBar : nullptr;
    const std::vector<WidgetCanvas*> open = AppContext::instance()->canvasWindows();
    // The last canvas may have been closed and deleted since the previous tick. Its pointer is
    // only compared with the open ones here, and is followed only when found among them.
    const bool lastOpen = lastCanvasSeen && std::find(open.begin(), open.end(), lastCanvas) != open.end();
    if (lastOpen && scroll != nullptr) {
        lastCanvas->mangaCanvas()->GetDoc()->SetLayerListScroll(scroll->value());
        debugLog(QStringLiteral("LayerScrollPos Store: ") + documentName(lastCanvas) + QStringLiteral(" pos: ") +
                 QString::number(scroll->value()));
    } else {
        debugLog(QStringLiteral("Last Canvas Not Exists"));
    }
    // The old position is stored before this refresh and the new one restored after it: the
    // refresh updates the list for the new document, and QScrollBar::setValue clamps to the range
    // the bar has at that moment.
    refreshPanelsForCanvas();
    if (canvas != nullptr && scroll != nullptr) {
        const int stored = canvas->mangaCanvas()->GetDoc()->GetLayerListScroll();
        if (stored != scroll->value()) {
            scroll->setValue(stored);
            widgetLayer->update();
            debugLog(QStringLiteral("LayerScrollPos Restore: ") + documentName(canvas) + QStringLiteral(" pos: ") +
                     QString::number(stored));
        }
    }
    lastCanvas = canvas;
    lastCanvasSeen = true;
    // A transform in progress stays with its view while another one is
    // shown, and its bar comes back with it.
    AppContext::instance()->showTransformOf(canvas);
}

void MainWindow::finishTransformsBehind(WidgetCanvas* shown)
{
    if (shown == nullptr)
        return;
    bool finished = false;
    // The shown view draws the layers as they are, without the transform in
    // progress in another view of its document: that one is applied (only
    // ended when it changed nothing) once the document is free.
    for (WidgetCanvas* each : AppContext::instance()->canvasWindows()) {
        // A view whose document is held is passed over and tried again at a later 200 ms tick.
        if (each == shown || !each->isTransforming() || each->mangaCanvas()->GetDoc() != shown->mangaCanvas()->GetDoc() ||
            each->isDocumentHeld())
            continue;
        AppContext::instance()->finishTransform(each);
        finished = true;
    }
    if (finished)
        AppContext::instance()->showTransformOf(shown);
}

void MainWindow::refreshPanelsForCanvas()
{
    updateUndoButtons();
    updateToolBarControls();
    // Each document has its own snap ruler.
    applySnapButton();
    updateSnapButton();
    AppContext::instance()->updateStatus();
    if (widgetNavi != nullptr)
        widgetNavi->naviMain->updateView(true);
    if (widgetLayer != nullptr) {
        widgetLayer->panel->updateControl();
        widgetLayer->bottom->updatePanel();
        widgetLayer->list->updateList();
    }
    if (widgetNavi != nullptr)
        widgetNavi->update();
    if (widgetColor != nullptr)
        widgetColor->repaintColors();
    for (QWidget* panel : {static_cast<QWidget*>(widgetColorHistory), static_cast<QWidget*>(widgetPalette),
                           static_cast<QWidget*>(widgetReference)}) {
        if (panel != nullptr)
            panel->repaint();
    }
}

void MainWindow::refreshRestingLayer(WidgetCanvas* canvas)
{
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    if (index < 0 || index >= doc->GetLayerCount())
        return;
    vask::CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr)
        return;
    const bool mouseDown = isMouseDown(canvas);
    // The layer must have rested for more than the limit: 1000 ms after its last change is too
    // soon, 1001 ms is enough.
    if (nowMs() - layer->GetModifiedTime() > kRestingMs && !mouseDown && widgetNavi != nullptr)
        widgetNavi->naviMain->updateMipmap();
    const bool modified = nowMs() - layer->GetModifiedTime() > kRestingMs && layer->IsModified();
    // TakePanelStale is asked after the lock, press and rest tests, so ticks that fail those do
    // not take the mark.
    if (!isEventLocked(canvas) && !mouseDown && modified && layer->TakePanelStale() && widgetLayer != nullptr)
        widgetLayer->list->repaintList();
}

void MainWindow::timerStartup()
{
    // Killed first, which makes the start-up work run once although the timer itself repeats.
    killTimer(timer500);
    warnUnreadSettings();
    if (widgetBrush != nullptr)
        widgetBrush->list->warnRefusedCopies();
    const QStringList arguments = QCoreApplication::arguments();
    // Argument 0 is the program's own name; the rest are opened as files in the order given.
    for (int i = 1; i < arguments.size(); ++i)
        openFile(arguments[i], true, false);
    autoSave.recover();
    // Removed only after recover has returned, so a program that ends during the recovery leaves
    // the marker in place.
    if (QFile::exists(abortMarkerPath))
        QFile::remove(abortMarkerPath);
    if (DialogAd::wanted()) {
        DialogAd ad(nullptr);
        ad.exec();
    }
    if (tabletApi == -1)
        askTabletApi();
}
