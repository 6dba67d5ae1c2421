// The canvas window's structure: construction, layout, update requests,
// scroll bars, enter and leave, and destruction.
#include "canvas_window/widget_canvas.h"

#include "_manga/core/parallel.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/image_load.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "host/update_flags.h"
#include "host/window_host.h"
#include "controls/ui_icon_manager.h"
#include "canvas_window/canvas_indicators.h"
#include "canvas_window/widget_central.h"
#include "canvas_window/widget_transform.h"
#include "canvas_window/windows_tablet_handler.h"

#include <QCursor>
#include <QResizeEvent>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <ctime>

namespace {

// Tiles each worker thread composes ahead at a tick of the ahead timer
// (about a millisecond of a 20-layer page), and the ticks' interval: a press
// waits for one tick's work at most.
const int kAheadTilesPerThread = 1;
const int kAheadIntervalMs = 10;

// The icon of a canvas button, scaled by the UI scale; 1 x 1 when the resource is missing.
void loadButtonIcon(const char* path, vask::CImage32& icon)
{
    vask::LoadImageQt(QString::fromLatin1(path), icon);
    vask::ScaleIconImage(icon, 1.0);
    addLightRim(icon);
}

// Gives 0 unless the ruler is both shown and enabled; layoutCanvasButtons also uses that 0 as its
// test for "no ruler".
int32_t canvasButtonRulerOffset(const vask::CMangaSettings& settings)
{
    return settings.m_showRuler && settings.m_rulerEnabled ? vask::ScaleUI(20) : 0;
}

} // namespace

WidgetCanvas::WidgetCanvas(QWidget* parent, vask::CMangaDocHolder* holder) : QWidget(parent, Qt::WindowFlags())
{
    loadButtonIcon(":/images/quillmoss32.png", serviceIcon);
    loadButtonIcon(":/images/pixiv32.png", pixivIcon);
    // Takes its size from serviceIcon, so that icon must be loaded first. All three images have to
    // be ready before initCanvas, which copies them into the overlay's marks.
    recordingIcon.Resize(serviceIcon.GetWidth(), serviceIcon.GetHeight());
    recordingIcon.Fill(vask::TPixel32{0});
    initCanvas(holder);
    hookCanvasWindowProc(this);
    setTabletPenProperty(this);
}

WidgetCanvas::~WidgetCanvas()
{
    // The thread works on the canvas, so it has to be gone before releaseCanvas deletes it.
    stopCanvasThread();
    releaseCanvas();
    deleteCursors();
}

namespace {

// The auto-save slot number of a new document: the time in seconds, but
// never one given before, so documents made in the same second keep apart.
uint32_t nextDocumentStamp()
{
    static std::atomic<uint32_t> last{0};
    const uint32_t now = static_cast<uint32_t>(time(nullptr));
    uint32_t previous = last.load();
    uint32_t next = 0;
    do {
        // If last is 1000 and the clock also reads 1000, the result is max(1000, 1001) = 1001;
        // once the clock reads 1005, it is 1005. When another thread changes last in between, the
        // exchange fails, reloads previous, and the number is worked out again.
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

} // namespace

void WidgetCanvas::initCanvas(vask::CMangaDocHolder* holder)
{
    // A second call keeps the existing canvas, thread and timers.
    if (canvas != nullptr)
        return;
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    if (holder != nullptr) {
        canvas = new vask::CMangaCanvas(engine, holder);
    } else {
        canvas = new vask::CMangaCanvas(engine);
        // Only a canvas made without a holder gets a new stamp. A holder passed in keeps its own,
        // so windows that share it report the same documentId.
        if (canvas->GetHolder() != nullptr)
            canvas->GetHolder()->SetStamp(nextDocumentStamp());
    }
    if (canvas->GetView() != nullptr) {
        // The order matters: layoutCanvasButtons fetches the marks by index, as kServiceButton,
        // kPixivButton and kRecordingButton. The recording mark gets no action.
        const vask::CImage32* images[] = {&serviceIcon, &pixivIcon, &recordingIcon};
        const vask::TViewMark::TPlainAction actions[] = {&WidgetCanvas::showProductMenuOfCurrent,
                                                         &WidgetCanvas::showPixivMenuOfCurrent, nullptr};
        for (int i = 0; i < 3; ++i) {
            vask::TViewMark* mark = canvas->GetView()->GetOverlay()->AddMark();
            mark->m_image.Copy(*images[i]);
            mark->m_plainAction = actions[i];
        }
    }
    canvasThread = new vask::VornelCanvasThread;
    canvasThread->SetCanvas(canvas);
    if (!caughtUpInk)
        caughtUpInk = std::make_unique<CrossThreadWake>(this, [this] { showCaughtUpInk(); });
    // The handler holds a bare pointer, so caughtUpInk must stay alive until stopCanvasThread has
    // deleted the thread.
    canvasThread->SetCaughtUpHandler([wake = caughtUpInk.get()] { wake->wake(); });
    // Without mouse tracking Qt sends move events only while a button is down, and hovering would
    // go unnoticed.
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_AcceptTouchEvents);
    placed = m_reopenedFromAutoSave = pointerSeen = mouseInside = inDrawingArea = false;
    rightButtonGesture = centredPreview = false;
    undoCountAtPress = 0;
    previewSize = 0.0;
    loadCursors();
    horizontalBar = new QScrollBar(Qt::Horizontal, this);
    verticalBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {horizontalBar, verticalBar}) {
        // Keeps a click on a bar from taking the keyboard focus.
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::sliderMoved, this, &WidgetCanvas::onScrollBarMoved);
        connect(bar, &QScrollBar::sliderReleased, this, &WidgetCanvas::onScrollBarReleased);
        connect(bar, &QScrollBar::actionTriggered, this, &WidgetCanvas::onScrollAction);
    }
    scrollTouched = false;
    if (holder != nullptr)
        setupDocumentView();
    upkeepTimerId = startTimer(100, Qt::CoarseTimer);
    // Made without a parent, so stopCanvasThread has to delete it. At 20 ms it ticks about 50
    // times a second, and the precise type avoids the 5 percent slack of Qt's coarse timers.
    brushTimer = new QTimer;
    brushTimer->setTimerType(Qt::PreciseTimer);
    brushTimer->setInterval(20);
    connect(brushTimer, &QTimer::timeout, this, &WidgetCanvas::timerBrush);
    brushTimer->start();
}

void WidgetCanvas::setupDocumentView()
{
    static const char* const materialIcons[vask::CViewOverlay::kMaterialIcons] = {
        ":/images/material_op_rot.png", ":/images/material_op_up.png", ":/images/material_op_down.png",
        ":/images/material_op_delete.png", ":/images/material_op_prop.png"};
    vask::CMangaView* view = canvas->GetView();
    if (view != nullptr) {
        // The bars must exist by now, which is why initCanvas creates them before it calls this
        // method.
        view->SetScrollBars(horizontalBar, verticalBar);
        for (int32_t i = 0; i < vask::CViewOverlay::kMaterialIcons; ++i) {
            vask::CImage32 icon;
            vask::LoadImageQt(QString::fromLatin1(materialIcons[i]), icon);
            view->GetOverlay()->SetMaterialIcon(i, icon);
        }
    }
    if (canvas->GetEdit() != nullptr) {
        canvas->GetEdit()->SetCanvasWindow(this);
        installMaterialPropertiesHook();
    }
    createContextActions();
    applyDisplayProfile();
}

bool WidgetCanvas::isDocumentDrawing() const
{
    return canvas->GetHolder() != nullptr && canvas->GetHolder()->IsAnyCanvasDrawing();
}

bool WidgetCanvas::isDocumentHeld() const
{
    return canvas->IsDocumentHeld();
}

bool WidgetCanvas::deferRefresh(int kind)
{
    if (!isDocumentHeld())
        return false;
    // Kinds are bits and add up, so many requests made while the document is held end in one pass
    // of runDeferredRefresh. A caller that gets true must leave the refresh itself undone.
    deferredRefresh |= kind;
    return true;
}

void WidgetCanvas::runDeferredRefresh()
{
    if (deferredRefresh == 0 || isDocumentHeld())
        return;
    const int kinds = deferredRefresh;
    // Cleared before the work starts, because updateLayout and onUpdate go through deferRefresh
    // again and may set new bits; clearing afterwards would lose those.
    deferredRefresh = 0;
    if (kinds & kRefreshCancelTransform)
        cancelTransform();
    if (kinds & kRefreshAll)
        canvas->GetView()->InvalidateAll();
    // updateLayout ends with onUpdate on its full path, so only one of the two is called.
    // Invalidating comes before either, so that the update already covers the whole view.
    if (kinds & kRefreshLayout)
        updateLayout();
    else
        onUpdate();
}

void WidgetCanvas::applyDisplayProfile()
{
    vask::CColorManager* manager = canvas->GetDoc()->GetColorManager();
    const vask::WString path = vask::GetDisplayProfilePath();
    vask::CMemBlock bytes;
    bool changed = false;
    // With an empty path or an unreadable file the manager keeps the profile it has, and only a
    // change of the setting below can call for a rebuild.
    if (!path.empty() && bytes.LoadFile(path))
        changed = manager->LoadDisplayProfile(bytes.GetData(), static_cast<size_t>(bytes.GetSize()));
    const bool useMonitor = AppContext::instance()->m_useMonitorProfile;
    // Compared before the next line overwrites the old value; after it, a switch of the setting
    // would go unseen and the old transforms would stay in use.
    changed = changed || manager->GetUseDisplayProfile() != useMonitor;
    manager->SetUseDisplayProfile(useMonitor);
    // Transforms made before keep their old output profile until rebuilt.
    if (changed)
        manager->ResetTransforms();
}

QString WidgetCanvas::documentId() const
{
    return canvas->GetHolder() != nullptr ? QString::number(canvas->GetHolder()->GetStamp()) : QString();
}

void WidgetCanvas::stopCanvasThread()
{
    // Stopped first, so that timerBrush cannot tick once canvasThread is gone. Both pointers are
    // set to null after deletion, so a second call does nothing.
    if (brushTimer != nullptr) {
        brushTimer->stop();
        delete brushTimer;
        brushTimer = nullptr;
    }
    if (canvasThread == nullptr)
        return;
    // Every queued event runs before the controller goes away, but for those
    // waiting behind another view's stroke: they are dropped with the
    // thread, which ends a stroke still held where its pen last was.
    runQueuedEvents();
    delete canvasThread;
    canvasThread = nullptr;
}

void WidgetCanvas::runQueuedEvents()
{
    // Polls once a millisecond and blocks the calling thread, which delivers no Qt events
    // meanwhile. The turn test ends the loop when the queue is stuck behind another view, where
    // the read index would not advance.
    while (canvasThread->GetReadIndex() < canvasThread->GetQueueSize() && !canvasThread->IsWaitingForTurn())
        QThread::msleep(1);
}

void WidgetCanvas::releaseCanvas()
{
    if (canvas == nullptr)
        return;
    CWindowHost* window = windowHost();
    // A count of 1 means this window is the last one on the document; with more, the others still
    // need the auto-save. This has to come before the delete, while the window still has its
    // canvas.
    if (window != nullptr && canvas->GetHolder() != nullptr &&
        canvas->GetEngine()->GetDocumentRefCount(canvas->GetHolder()) == 1)
        window->removeAutoSave(this);
    delete canvas;
    canvas = nullptr;
}

// ---- layout ----

void WidgetCanvas::updateLayout()
{
    vask::CMangaView* view = canvas->GetView();
    if (view == nullptr || view->GetDoc()->IsBusy())
        return;
    CWindowHost* window = windowHost();
    if (window != nullptr && window->widgetCentral() != nullptr && window->widgetCentral()->isProcessing()) {
        view->MarkAllDirty();
        return;
    }
    if (deferRefresh(kRefreshLayout))
        return;
    const int64_t t0 = vask::GetTimeMs();
    // The layout size normally stands still during a transform, so the view keeps its size while
    // the bars follow the window. A resize flagged by the main window is the exception: it is
    // taken over once, and the flag is cleared.
    if (window != nullptr && window->wasResizedDuringTransform()) {
        window->setResizedDuringTransform(false);
        layoutWidth = width();
        layoutHeight = height();
    } else if (!canvas->IsTransforming()) {
        layoutWidth = width();
        layoutHeight = height();
    }
    const int s = vask::ScaleUI(20);
    // With a strip of 20, a window of 800 x 600 puts the vertical bar at x 780 with height 580 and
    // the horizontal bar at y 580 over the full width, which leaves 780 x 580 for the view. The
    // lower limit of 1 keeps a tiny window from giving the view a zero or negative size.
    verticalBar->setGeometry(width() - s, 0, s, height() - s);
    horizontalBar->setGeometry(0, height() - s, width(), s);
    view->GetViewControl()->Resize(std::max(1, layoutWidth - s), std::max(1, layoutHeight - s));
    view->UpdateScrollBars();
    layoutCanvasButtons();
    onUpdate();
    AppContext::instance()->setFrameTime(static_cast<unsigned>(vask::GetTimeMs() - t0));
    updateStatus();
}

void WidgetCanvas::layoutCanvasButtons()
{
    CWindowHost* window = windowHost();
    const vask::CMangaSettings& settings = *canvas->GetDoc()->GetSettings();
    vask::CViewOverlay* overlay = canvas->GetView()->GetOverlay();
    const int s = vask::ScaleUI(20);
    const int m = vask::ScaleUI(8);
    // In a layout 800 wide at scale 1, with icons of 32, x is 800 - 32 - 20 - 8 = 740. The first
    // button sits at y 8, or 28 below a ruler, and the second 40 lower. When the service button is
    // hidden y does not advance, so the second takes its place.
    const int x = layoutWidth - serviceIcon.GetWidth() - s - 8;
    int y = m + canvasButtonRulerOffset(settings);
    vask::TViewMark* service = overlay->GetMark(kServiceButton);
    service->m_rect = vask::TRect(x, y, serviceIcon.GetWidth(), serviceIcon.GetHeight());
    service->m_visible = window == nullptr || window->isVornelButtonShown();
    if (service->m_visible)
        y += m + serviceIcon.GetHeight();
    vask::TViewMark* pixiv = overlay->GetMark(kPixivButton);
    pixiv->m_rect = vask::TRect(x, y, pixivIcon.GetWidth(), pixivIcon.GetHeight());
    pixiv->m_visible = window == nullptr || window->isPixivButtonShown();
    vask::TViewMark* recording = overlay->GetMark(kRecordingButton);
    recording->m_visible = true;
    const double scale = vask::GetUIScale();
    // This mark sits at the top left: at scale 1 at (8, 8) without a ruler, and at (39, 24) beside
    // one.
    if (canvasButtonRulerOffset(settings) == 0)
        recording->m_rect = vask::TRect(int(8.0 * scale), int(8.0 * scale), recordingIcon.GetWidth(),
                                        recordingIcon.GetHeight());
    else
        recording->m_rect = vask::TRect(int(4.0 * scale) + vask::ScaleUI(35), int(4.0 * scale) + vask::ScaleUI(20),
                                        recordingIcon.GetWidth(), recordingIcon.GetHeight());
}

void WidgetCanvas::resizeEvent(QResizeEvent*)
{
    updateLayout();
    // Laid out anew under a resting pointer (a tab brought back), the window
    // shows its brush circle there; else the hover move goes to its centre.
    if (!hoverAtPointer())
        hoverMove(width() / 2, height() / 2);
}

bool WidgetCanvas::hoverAtPointer()
{
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    // The widget's rectangle includes the scroll bars, unlike the area tested by trackDrawingArea.
    if (!rect().contains(pointer))
        return false;
    cursorX = pointer.x();
    cursorY = pointer.y();
    hoverMove(pointer.x(), pointer.y());
    return true;
}

void WidgetCanvas::hoverMove(int x, int y)
{
    vask::TPenState pen;
    // Pressure 0 marks the move as hovering. The call needs a live canvasThread, so it must not
    // come after stopCanvasThread.
    pen.SetPressure(0.0);
    canvasThread->DirectMove(x, y, pen, 0, vask::kContactMouse);
}

// ---- update requests ----

void WidgetCanvas::onUpdate()
{
    debugLog(QStringLiteral("onUpdate()"));
    // Only the view's update is put off while the document is held; the repaint below still runs,
    // so areas that are already dirty reach the window.
    if (!deferRefresh(kRefreshUpdate))
        canvas->GetView()->Update();
    repaintDirty();
}

void WidgetCanvas::composeAhead()
{
    // ComposeAhead comes last because it does the tick's work: a pending refresh, a stroke or a
    // held document skips it and also stops the timer. With 8 threads one tick asks for 8 tiles.
    const bool more = deferredRefresh == 0 && !canvas->IsDrawing() && !isDocumentHeld() &&
                      canvas->GetView()->ComposeAhead(kAheadTilesPerThread * vask::GetThreadCount());
    // Nothing to change when work is left and the timer runs, or when neither holds. Starting it
    // again would overwrite the id of a timer that then could not be killed.
    if (more == (aheadTimerId != 0))
        return;
    if (more) {
        aheadTimerId = startTimer(kAheadIntervalMs);
        return;
    }
    killTimer(aheadTimerId);
    // Zero stands for "no timer" in the test above.
    aheadTimerId = 0;
}

void WidgetCanvas::onUpdateDirty()
{
    debugLog(QStringLiteral("onUpdateDirty()"));
    // The one bit is enough, since runDeferredRefresh invalidates everything for it and then goes
    // on to a layout or an update.
    if (deferRefresh(kRefreshAll)) {
        repaintDirty();
        return;
    }
    canvas->GetView()->InvalidateAll();
    onUpdate();
}

void WidgetCanvas::repaintDirty()
{
    canvas->RepaintDirty(this);
}

void WidgetCanvas::refreshDebugView()
{
    const vask::CMangaSettings& s = *canvas->GetDoc()->GetSettings();
    if (s.m_debugShowStroke || s.m_debugShowFragment || s.m_debugLayerBound || s.m_debugLayerTile ||
        s.m_debugLayerTileEditCount || s.m_debugCopyTile)
        onUpdate();
}

void WidgetCanvas::updateTitle()
{
    AppContext::instance()->updateWindowTitle(this);
}

void WidgetCanvas::updateStatus()
{
    AppContext::instance()->updateStatus();
}

void WidgetCanvas::setPointerPos(float x, float y)
{
    cursorX = x;
    cursorY = y;
}

// ---- scroll bars ----

void WidgetCanvas::onScrollBarMoved(int)
{
    // The three slots for the bars' signals only raise this flag; the view itself is moved in
    // scrollBarChanged.
    scrollTouched = true;
}

void WidgetCanvas::onScrollBarReleased()
{
    scrollTouched = true;
}

void WidgetCanvas::onScrollAction(int action)
{
    scrollTouched = true;
    debugLog(QStringLiteral("onScrollAction: ") + QString::number(action));
}

void WidgetCanvas::scrollBarChanged()
{
    // The view has to read the bars before onUpdate, which would otherwise compose the old
    // position.
    canvas->GetView()->OnScrollBarsMoved();
    onUpdate();
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(UpdateFlags::NAVI);
}

// ---- enter and leave ----

// Qt 5 delivers a plain QEvent as well as a QEnterEvent here.
void WidgetCanvas::enterEvent(QEvent*)
{
    setMouseInside(true);
}

void WidgetCanvas::leaveEvent(QEvent*)
{
    setMouseInside(false);
}

void WidgetCanvas::setMouseInside(bool inside)
{
    mouseInside = inside;
    canvas->GetView()->SetPointerInside(inside);
    // The pointer may come in without a move of its own here (it moved while
    // another window held it, or this one was laid out anew under it).
    if (inside && heldMouseButton == Qt::NoButton && !penDown && mayMouseDraw())
        hoverAtPointer();
    // repaint() draws at once, where update() would queue the paint event, so it is left out while
    // the canvas thread is busy.
    if (!canvasThread->IsBusy())
        repaint();
    trackDrawingArea();
}

bool WidgetCanvas::trackDrawingArea()
{
    globalCursorPos = QCursor::pos();
    const QPoint local = mapFromGlobal(globalCursorPos);
    localCursorX = local.x();
    localCursorY = local.y();
    // Leaves out the strips of both bars: in a window of 800 x 600 with bars of 20, (779, 579) is
    // inside and (780, 100) is not.
    const bool inside = localCursorX >= 0 && localCursorY >= 0 && localCursorX < width() - verticalBar->width() &&
                        localCursorY < height() - horizontalBar->height();
    if (inside) {
        inDrawingArea = true;
    } else if (inDrawingArea) {
        // Set only on the step from inside to outside, so later calls with the pointer still
        // outside do not replace a cursor chosen in the meantime.
        setCursor(Qt::ArrowCursor);
        inDrawingArea = false;
    }
    return inDrawingArea;
}
