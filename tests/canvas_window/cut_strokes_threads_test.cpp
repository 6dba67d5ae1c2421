// test-program: own (makes its own Qt application object, one per process)
// test-labels: threads
// A stroke whose release never reaches its canvas window (the main window
// loses the activation, a modal window or a menu takes the pointer, the
// close question comes up, the tab is switched, the pen leaves) ends where
// the pen last was, as if released there: one undo record holding exactly
// what a release there draws, the document free for the commands, and
// nothing drawn by the pointer afterwards, with threaded drawing on and off.
#include "tests/canvas_window/widget_canvas_fixture.h"

#include "canvas_dialogs/dialog_debug.h"
#include "canvas_window/tablet_application.h"
#include "host/tool_windows.h"
#include "host/app_context.h"
#include "controls/ui_hub.h"
#include "panels/widget_layer.h"
#include "text/text_tables.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/manga_edit.h"

#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/held_key.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_test_main.h"

#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QRegion>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

const QPoint kStart(60, 150);
// Where the pen last was when the stroke was cut.
const QPoint kLast(300, 180);
// A point the pointer reaches only after the cut.
const QPoint kAfter(200, 60);

// The edit context's clock, stopped: a stroke draws alike however fast the
// machine delivers its events, and the pen never rests long enough for the
// canvas thread to draw ahead to it.
int64_t stoppedClock()
{
    return 1000000;
}

// A gate the canvas thread stops at inside an event, at its next reading of
// the edit context's clock, while the window thread goes on. Told through
// relaxed atomics, which order nothing: what the window thread does
// meanwhile is not ordered after what the worker did in that event, so the
// race checker sees every touch of the worker's state.
std::atomic<bool> g_gateClosed{false};
std::atomic<bool> g_workerAtGate{false};
std::thread::id g_windowThread;

int64_t gatedClock()
{
    if (std::this_thread::get_id() != g_windowThread && g_gateClosed.load(std::memory_order_relaxed)) {
        g_workerAtGate.store(true, std::memory_order_relaxed);
        while (g_gateClosed.load(std::memory_order_relaxed))
            std::this_thread::yield();
    }
    return stoppedClock();
}

QWidget* mainWindow()
{
    return theWindowHost()->widgetCentral()->window();
}

class CutStrokesWindowTest : public WidgetCanvasTest, public ::testing::WithParamInterface<bool>
{
protected:
    // Placed in the main window; the parameter switches threaded drawing.
    bool threaded() const override { return true; }
    // The main window shown and active, past the work its first showing
    // queues (its start-up restore, which picks the brush list's brush,
    // and its start tick); the fixture's brush chosen after it.
    static void SetUpTestSuite()
    {
        answerPenInputQuestion();
        mainWindow()->show();
        QApplication::setActiveWindow(mainWindow());
        waitForWindowStartup();
        WidgetCanvasTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        WidgetCanvasTest::SetUp();
        vask::GetMangaEngine()->GetSettings()->m_eventThread = GetParam() ? 1 : 0;
        controller()->GetEdit()->SetClock(&stoppedClock);
        m_canvas->show();
        activateMainWindow();
        controller()->GetView()->PlacePointAt(0.0, 0.0, 0, 0);
    }

    void pressAndMove(QWidget* target = nullptr)
    {
        QWidget* widget = target != nullptr ? target : m_canvas.get();
        send(widget, QEvent::MouseButtonPress, kStart, Qt::LeftButton);
        for (int i = 1; i <= 12; ++i)
            send(widget, QEvent::MouseMove, kStart + (kLast - kStart) * i / 12, Qt::LeftButton);
    }

    static void send(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &e);
    }

    // Another program's window takes the activation, then goes.
    void activateAnotherWindow()
    {
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_FALSE(mainWindow()->isActiveWindow());
        drain();
    }

    // The main window active again, with the fixture's canvas window current.
    void activateMainWindow()
    {
        QApplication::setActiveWindow(mainWindow());
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QMdiArea* area = theWindowHost()->widgetCentral()->mdiArea();
        area->setActiveSubWindow(nullptr);
        area->setActiveSubWindow(m_sub);
    }

    // Every event the window (the fixture's unless given) gave its canvas
    // thread run, the press still held.
    void waitIdle(WidgetCanvas* canvas = nullptr)
    {
        vask::VornelCanvasThread* thread = (canvas != nullptr ? canvas : m_canvas.get())->canvasThread;
        EXPECT_TRUE(vask::WaitUntil([thread] { return thread->GetReadIndex() >= thread->GetQueueSize(); }));
    }

    // Runs the event loop until the condition holds.
    static void processEventsUntil(const std::function<bool()>& done)
    {
        EXPECT_TRUE(vask::WaitUntil([&done] {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            return done();
        }));
    }

    // The pixels of the layer now.
    std::string pixels() const { return vask::PixelPrint(layer()->m_image32); }

    // The cut left one record and a free document; Edit > Undo takes it back
    // to the blank layer; the same drag released at the last point draws
    // exactly what the cut stroke drew.
    void expectTheStrokeEndedWhereThePenLastWas(const std::string& blank)
    {
        drain();
        EXPECT_FALSE(m_canvas->isDocumentDrawing());
        EXPECT_FALSE(controller()->IsStroking());
        ASSERT_EQ(undoCount(), 1);
        const std::string cut = pixels();
        EXPECT_NE(cut, blank);
        ASSERT_TRUE(runWindowCommand("onEditUndo"));
        drain();
        EXPECT_EQ(pixels(), blank);
        pressAndMove();
        send(m_canvas.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
        drain();
        EXPECT_EQ(pixels(), cut);
        EXPECT_EQ(undoCount(), 1);
    }

    // A second view of the document outside the main window, laid out and
    // placed like the fixture's, on the stopped clock.
    std::unique_ptr<WidgetCanvas> anotherView() const
    {
        auto view = std::make_unique<WidgetCanvas>(nullptr, controller()->GetHolder());
        view->resize(420, 320);
        view->placed = true;
        view->updateLayout();
        view->mangaCanvas()->GetView()->GetViewTransform()->SetZoom(1.0);
        view->mangaCanvas()->GetView()->PlacePointAt(0.0, 0.0, 0, 0);
        view->mangaCanvas()->GetEdit()->SetClock(&stoppedClock);
        return view;
    }

    // Another document's window in the main window, the fixture's kept current.
    WidgetCanvas* addAnotherDocument()
    {
        QMdiArea* area = theWindowHost()->widgetCentral()->mdiArea();
        auto* canvas = new WidgetCanvas();
        canvas->mangaCanvas()->ResetDocument(200, 150, 4, 350);
        area->addSubWindow(canvas)->show();
        area->setActiveSubWindow(m_sub);
        return canvas;
    }

    static void enterOrLeave(QWidget* widget, QEvent::Type type)
    {
        QEvent e(type);
        QApplication::sendEvent(widget, &e);
    }

    // After the idle repaint's outline (as the main window's timer asks for
    // it), what the window's paint draws over its picture, the outline and
    // the brush circle, lies within the circle's reach of the pointer.
    static void expectBrushCircleOnlyAt(WidgetCanvas* canvas, const QPoint& global)
    {
        vask::COverlaySegments& segments = canvas->mangaCanvas()->GetView()->GetSegments();
        segments.Clear();
        canvas->mangaCanvas()->UpdateIdleOutline();
        const QPoint pointer = canvas->mapFromGlobal(global);
        const int reach = canvas->brushCursorDiameter() / 2 + 2;
        const QRect nearPointer(pointer - QPoint(reach, reach), pointer + QPoint(reach, reach));
        const std::vector<vask::TSegmentEllipse>& outline = segments.GetList().m_ellipses;
        EXPECT_FALSE(outline.empty());
        for (const vask::TSegmentEllipse& e : outline) {
            const QRect box(QPoint(e.x1, e.y1), QPoint(e.x2 - 1, e.y2 - 1));
            EXPECT_TRUE(nearPointer.contains(box)) << "outline at " << box.center().x() << ", " << box.center().y();
        }
        ASSERT_TRUE(canvas->isBrushCursorShown());
        const QPoint circle(static_cast<int>(canvas->cursorX), static_cast<int>(canvas->cursorY));
        EXPECT_EQ(circle, pointer);
    }

    // Ctrl+Tab typed into the window: the next tab comes up at the release of Ctrl.
    static void nextTab(QWidget* focus)
    {
        QTest::keyPress(focus, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(focus, Qt::Key_Control);
    }

    void closeAnotherDocument(WidgetCanvas* canvas)
    {
        QMdiArea* area = theWindowHost()->widgetCentral()->mdiArea();
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(canvas->parentWidget());
        area->removeSubWindow(canvas);
        delete sub;
        delete canvas;
        area->setActiveSubWindow(m_sub);
    }

    // The drag pressed and moved, then cut; the pointer after it; the
    // stroke ended where the pen last was.
    void cutTheStroke(const std::function<void()>& cut)
    {
        const std::string blank = pixels();
        pressAndMove();
        waitIdle();
        cut();
        pointerAfterTheCut();
        expectTheStrokeEndedWhereThePenLastWas(blank);
    }

    // The pointer after the cut: a move to a new point with the button
    // held, the release there, a move with no button; none of them draws.
    void pointerAfterTheCut()
    {
        send(m_canvas.get(), QEvent::MouseMove, kAfter, Qt::LeftButton);
        send(m_canvas.get(), QEvent::MouseButtonRelease, kAfter, Qt::NoButton);
        send(m_canvas.get(), QEvent::MouseMove, kStart, Qt::NoButton);
    }
};

TEST_P(CutStrokesWindowTest, TheMainWindowLosingTheActivationEndsTheStrokeAndForgetsTheKeys)
{
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    m_canvas->keyPress(&shift);
    ASSERT_FALSE(controller()->GetEdit()->IsNoKeyHeld());
    activateAnotherWindow();
    EXPECT_TRUE(controller()->GetEdit()->IsNoKeyHeld());
    activateMainWindow();

    cutTheStroke([&] {
        activateAnotherWindow();
        activateMainWindow();
    });
}

// A modal window a timer opens mid-stroke (a warning, a progress dialog):
// the stroke is ended, and the document free, while it is up.
TEST_P(CutStrokesWindowTest, AModalWindowOpenedDuringTheStrokeEndsIt)
{
    cutTheStroke([&] {
        bool freeMeanwhile = false;
        int recordsMeanwhile = 0;
        QDialog dialog(mainWindow());
        dialog.setModal(true);
        execWith(dialog, [&] {
            drain();
            freeMeanwhile = !m_canvas->isDocumentDrawing();
            recordsMeanwhile = undoCount();
            dialog.reject();
        });
        EXPECT_TRUE(freeMeanwhile);
        EXPECT_EQ(recordsMeanwhile, 1);
    });
}

// Alt+F opens the File menu mid-stroke, the button comes up over the menu,
// Escape twice, the pointer moves back over the canvas with no button: the
// stroke ended where the pen last was, and the pointer draws nothing. It
// ends as the menu opens, the menu taking the release: a command chosen with
// that release (File > Save) finds the document free.
TEST_P(CutStrokesWindowTest, AMenuOpenedDuringTheStrokeTakesItsReleaseAndThePointerDrawsNothingAfter)
{
    cutTheStroke([&] {
        QTest::keyClick(mainWindow(), Qt::Key_F, Qt::AltModifier);
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        drain();
        EXPECT_FALSE(m_canvas->isDocumentDrawing()) << "the stroke is held while the menu is up";
        EXPECT_EQ(undoCount(), 1);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(mainWindow(), Qt::Key_Escape);
        send(m_canvas.get(), QEvent::MouseMove, kAfter, Qt::NoButton);
        send(m_canvas.get(), QEvent::MouseMove, kStart, Qt::NoButton);
    });
}

// A menu opened and closed while the canvas thread is inside one of a
// drag's events (Space held: the drag pans the view): the keys and the key
// mode are the worker's then, so the menu's close forgets them through the
// queue, after that event, and the window thread touches neither the view
// nor the pan state meanwhile.
TEST_P(CutStrokesWindowTest, AMenuClosedWhileTheWorkerDragsForgetsTheKeysThroughTheQueue)
{
    if (!GetParam())
        return;
    g_windowThread = std::this_thread::get_id();
    controller()->GetEdit()->SetClock(&gatedClock);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    m_canvas->keyPress(&space);
    ASSERT_EQ(controller()->GetEdit()->GetKeyMode(), vask::CMangaEdit::kKeyModePan);
    send(m_canvas.get(), QEvent::MouseButtonPress, kStart, Qt::LeftButton);
    waitIdle();
    g_workerAtGate.store(false, std::memory_order_relaxed);
    g_gateClosed.store(true, std::memory_order_relaxed);
    for (int i = 1; i <= 12; ++i)
        send(m_canvas.get(), QEvent::MouseMove, kStart + (kLast - kStart) * i / 12, Qt::LeftButton);
    // The deadline only turns a hang into a failure.
    for (int i = 0; i < 20000 && !g_workerAtGate.load(std::memory_order_relaxed); ++i)
        QThread::msleep(1);
    const bool reached = g_workerAtGate.load(std::memory_order_relaxed);
    uint32_t modeMeanwhile = vask::CMangaEdit::kKeyModeNone;
    if (reached) {
        QTest::keyClick(mainWindow(), Qt::Key_F, Qt::AltModifier);
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        if (menu != nullptr)
            QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(mainWindow(), Qt::Key_Escape);
        modeMeanwhile = controller()->GetEdit()->GetKeyMode();
    }
    g_gateClosed.store(false, std::memory_order_relaxed);
    ASSERT_TRUE(reached);
    EXPECT_EQ(modeMeanwhile, vask::CMangaEdit::kKeyModePan);
    send(m_canvas.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
    drain();
    EXPECT_TRUE(controller()->GetEdit()->IsNoKeyHeld());
    EXPECT_EQ(controller()->GetEdit()->GetKeyMode(), vask::CMangaEdit::kKeyModeNone);
    EXPECT_EQ(undoCount(), 0);
}

// The main window closed mid-stroke: the save question comes up, the
// button is released meanwhile, Cancel. The stroke ended before the
// question; the document is free, and the next press starts a stroke of
// its own instead of joining the old one.
TEST_P(CutStrokesWindowTest, TheCloseQuestionShownMidStrokeFindsItEnded)
{
    cutTheStroke([&] {
        bool asked = false;
        int recordsMeanwhile = 0;
        answerModal<QMessageBox>([&](QMessageBox* box) {
            asked = true;
            recordsMeanwhile = undoCount();
            send(m_canvas.get(), QEvent::MouseButtonRelease, kAfter, Qt::NoButton);
            box->button(QMessageBox::Cancel)->click();
        });
        mainWindow()->close();
        EXPECT_TRUE(asked);
        EXPECT_EQ(recordsMeanwhile, 1);
        EXPECT_TRUE(m_canvas->isVisible());
    });
}

// Ctrl+Tab (the next tab) mid-stroke makes another document current: the
// stroke of the first ends where the pen last was there; the pointer, still
// grabbed by the first window, reaches a point it never visited there and
// draws nothing.
TEST_P(CutStrokesWindowTest, ATabSwitchDuringTheStrokeEndsItWithoutASegmentToAPointNeverVisited)
{
    WidgetCanvas* second = addAnotherDocument();
    ASSERT_EQ(theWindowHost()->currentCanvas(), m_canvas.get());
    cutTheStroke([&] {
        nextTab(m_canvas.get());
        EXPECT_EQ(theWindowHost()->currentCanvas(), second);
        pointerAfterTheCut();
        drain();
        EXPECT_EQ(second->mangaCanvas()->GetHolder()->GetUndo()->GetCount(), 0);
        closeAnotherDocument(second);
    });
}

// The same switch, then back with the pointer resting over the canvas: the
// tabs laid the first window out small behind the second while the pointer,
// still grabbed by it, moved on, and anew on the way back. In either window
// the brush circle and the idle outline are drawn where the pointer rests.
TEST_P(CutStrokesWindowTest, ATabSwitchDuringTheStrokeLeavesNoBrushCircleAwayFromThePointer)
{
    WidgetCanvas* second = addAnotherDocument();
    second->placed = true;
    // The pointer has crossed it before.
    second->pointerSeen = true;
    // Where the pointer comes to rest: over the canvas of either tab.
    const QWidget* tabs = theWindowHost()->widgetCentral()->mdiArea()->viewport();
    const QPoint rest = tabs->mapToGlobal(QPoint(tabs->width() / 3, tabs->height() * 2 / 3));
    QCursor::setPos(m_canvas->mapToGlobal(kStart));
    enterOrLeave(m_canvas.get(), QEvent::Enter);
    pressAndMove();
    waitIdle();
    nextTab(m_canvas.get());
    ASSERT_EQ(theWindowHost()->currentCanvas(), second);
    drain();
    // Grabbed by the first window, the moves and the release reach it at
    // its own coordinates of the moment; the release lets it go.
    for (int i = 1; i <= 6; ++i) {
        const QPoint at = kLast + (m_canvas->mapFromGlobal(rest) - kLast) * i / 6;
        send(m_canvas.get(), QEvent::MouseMove, at, Qt::LeftButton);
    }
    send(m_canvas.get(), QEvent::MouseButtonRelease, m_canvas->mapFromGlobal(rest), Qt::NoButton);
    QCursor::setPos(rest);
    enterOrLeave(m_canvas.get(), QEvent::Leave);
    enterOrLeave(second, QEvent::Enter);
    drain();
    expectBrushCircleOnlyAt(second, rest);

    nextTab(second);
    ASSERT_EQ(theWindowHost()->currentCanvas(), m_canvas.get());
    enterOrLeave(second, QEvent::Leave);
    enterOrLeave(m_canvas.get(), QEvent::Enter);
    drain();
    expectBrushCircleOnlyAt(m_canvas.get(), rest);
    closeAnotherDocument(second);
}

// The regions of the paint events a widget gets.
class CPaintLog : public QObject
{
public:
    std::vector<QRegion> m_regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// The brush circle a hover drew goes with a press that hands the pen to the
// canvas thread: the window paints the view over all it drew there and
// then, well beyond the cells the stroke's own repaints cover (the press's
// dab; the rulers lie far off). Drawn at once, the circle stays and follows
// the pen.
TEST_P(CutStrokesWindowTest, APressThatHidesTheBrushCirclePaintsOverIt)
{
    const QPoint at(160, 200);
    enterOrLeave(m_canvas.get(), QEvent::Enter);
    controller()->GetView()->SetPointerInside(true);
    send(m_canvas.get(), QEvent::MouseMove, at, Qt::NoButton);
    ASSERT_TRUE(m_canvas->isBrushCursorShown());
    const vask::TRect drawn = m_canvas->lastBrushCursorRect;
    const QRect circle(drawn.x, drawn.y, drawn.w, drawn.h);
    ASSERT_GT(circle.width(), m_canvas->brushCursorDiameter() + 8);
    ASSERT_TRUE(m_canvas->rect().contains(circle));
    CPaintLog log;
    m_canvas->installEventFilter(&log);
    send(m_canvas.get(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    m_canvas->removeEventFilter(&log);
    const bool covered = std::any_of(log.m_regions.begin(), log.m_regions.end(),
                                     [&](const QRegion& region) { return region.contains(circle); });
    EXPECT_EQ(m_canvas->isBrushCursorShown(), !GetParam());
    if (GetParam())
        EXPECT_TRUE(covered);
    send(m_canvas.get(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    drain();
}

// The pen leaves the tablet's range without lifting: the stroke ends where
// it last was, and the next touch of the pen begins a stroke of its own.
// (Threaded: the tablet's samples become presses, moves and releases.)
TEST_P(CutStrokesWindowTest, ThePenLeavingWithoutALiftEndsTheStroke)
{
    if (!GetParam())
        return;
    const std::string blank = pixels();
    for (int x = 60; x <= 300; x += 20)
        tablet(QEvent::TabletMove, x, 150 + x / 10, 0.7);
    waitIdle();
    QEvent leave(QEvent::TabletLeaveProximity);
    m_canvas->tabletProximityEvent(&leave);
    drain();
    EXPECT_FALSE(m_canvas->isDocumentDrawing());
    ASSERT_EQ(undoCount(), 1);
    const std::string cut = pixels();
    EXPECT_NE(cut, blank);

    for (int y = 40; y <= 120; y += 20)
        tablet(QEvent::TabletMove, 340, y, 0.7);
    tablet(QEvent::TabletMove, 340, 120, 0.0);
    drain();
    ASSERT_EQ(undoCount(), 2);
    ASSERT_TRUE(runWindowCommand("onEditUndo"));
    drain();
    EXPECT_EQ(pixels(), cut);
    ASSERT_TRUE(runWindowCommand("onEditUndo"));
    drain();
    EXPECT_EQ(pixels(), blank);
}

// A second view of the document closed with its pen down: its stroke is
// the document's step of its own, and the document is free in this view.
TEST_P(CutStrokesWindowTest, AViewClosedMidStrokeLeavesItsStrokeInTheHistory)
{
    const std::string blank = pixels();
    std::unique_ptr<WidgetCanvas> other = anotherView();
    pressAndMove(other.get());
    other.reset();
    expectTheStrokeEndedWhereThePenLastWas(blank);
}

// Commands given while the stroke is held are refused, not put off: the
// status line says why, and once the stroke is released nothing of them
// runs (no undo, no new view, no dialog); after it they run.
TEST_P(CutStrokesWindowTest, CommandsRefusedDuringAStrokeSayWhyAndRunNothingLater)
{
    AppContext* context = AppContext::instance();
    const size_t windows = context->canvasWindows().size();
    pressAndMove();
    waitIdle();
    for (const char* slot : {"onFileSave", "onFileSaveAs", "onFilterLevel", "onWindowNewView", "onEditUndo", "onFileEnv",
                             "onFileEnvBrush", "onFileStylusAPI"}) {
        context->setStatusText(QString());
        ASSERT_TRUE(runWindowCommand(slot)) << slot;
        EXPECT_EQ(context->m_statusText, textGeneral(46)) << slot;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << slot;
    }
    // The line stays while the stroke holds the document, pointer moves and all.
    send(m_canvas.get(), QEvent::MouseMove, kLast + QPoint(2, 0), Qt::LeftButton);
    context->flushStatus();
    EXPECT_EQ(mainWindow()->findChild<QStatusBar*>()->currentMessage(), textGeneral(46));
    send(m_canvas.get(), QEvent::MouseButtonRelease, kLast + QPoint(2, 0), Qt::NoButton);
    drain();
    EXPECT_EQ(undoCount(), 1);
    EXPECT_FALSE(controller()->CanRedo());
    EXPECT_EQ(context->canvasWindows().size(), windows);
    context->flushStatus();
    EXPECT_NE(mainWindow()->findChild<QStatusBar*>()->currentMessage(), textGeneral(46));
    ASSERT_TRUE(runWindowCommand("onEditUndo"));
    drain();
    EXPECT_TRUE(controller()->CanRedo());
}

// Closing a view while another view of its document holds a stroke waits
// (the save question's Yes would save half a stroke) and says why.
TEST_P(CutStrokesWindowTest, AViewClosedWhileAnotherViewDrawsStaysAndSaysWhy)
{
    std::unique_ptr<WidgetCanvas> other = anotherView();
    AppContext::instance()->setStatusText(QString());
    pressAndMove(other.get());
    waitIdle();
    EXPECT_FALSE(m_sub->close());
    EXPECT_EQ(AppContext::instance()->m_statusText, textGeneral(46));
    send(other.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
    processEventsUntil([&] { return !other->canvasThread->IsBusy(); });
    EXPECT_EQ(undoCount(), 1);
    other.reset();
}

// The quit ends the stroke held in any view before it asks, also in a view
// listed after another view of its document, which would refuse its close
// while that stroke is held: the question comes up once, the stroke whole.
TEST_P(CutStrokesWindowTest, TheQuitEndsAStrokeHeldInALaterViewAndAsksOnce)
{
    QMdiArea* area = theWindowHost()->widgetCentral()->mdiArea();
    WidgetCanvas* other = anotherView().release();
    QMdiSubWindow* sub = area->addSubWindow(other);
    sub->show();
    sub->resize(sub->size() - other->size() + QSize(420, 320));
    area->setActiveSubWindow(sub);
    ASSERT_EQ(AppContext::instance()->canvasWindows().back(), other);
    pressAndMove(other);
    waitIdle(other);
    int questions = 0;
    int recordsMeanwhile = 0;
    {
        DialogAnswer<QMessageBox> question([&](QMessageBox* box) {
            ++questions;
            recordsMeanwhile = undoCount();
            box->button(QMessageBox::Cancel)->click();
        });
        mainWindow()->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(recordsMeanwhile, 1);
    EXPECT_EQ(AppContext::instance()->canvasWindows().size(), 2u);
    EXPECT_FALSE(m_canvas->isDocumentDrawing());
    area->removeSubWindow(other);
    delete sub;
    delete other;
    area->setActiveSubWindow(m_sub);
}

// The layer list painted while a stroke holds the document (another window
// repainted over it, the panels refreshed for a tab switch back) reads no
// thumbnail the canvas thread is writing: it shows its rows as last drawn,
// and draws them anew, with the stroke, once the document is free.
TEST_P(CutStrokesWindowTest, TheLayerListPaintedDuringAStrokeShowsItsRowsAsLastDrawn)
{
    WidgetLayer* panel = UIHub::instance()->m_widgetLayer;
    ASSERT_NE(panel, nullptr);
    WidgetLayerList* list = panel->list;
    list->repaint();
    const std::string before = vask::PixelPrint(list->engine().GetListImage());
    pressAndMove();
    waitIdle();
    ASSERT_TRUE(m_canvas->isDocumentDrawing());
    list->repaint();
    EXPECT_EQ(vask::PixelPrint(list->engine().GetListImage()), before);
    send(m_canvas.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
    drain();
    list->repaint();
    EXPECT_NE(vask::PixelPrint(list->engine().GetListImage()), before);
}

// A tab switch drops the free transform of every canvas window: not while
// a stroke holds the document (the session is the canvas thread's then),
// but once it is free.
TEST_P(CutStrokesWindowTest, AFreeTransformDroppedWhileTheDocumentIsHeldIsDroppedOnceItIsFree)
{
    pressAndMove();
    send(m_canvas.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
    drain();
    AppContext::instance()->toggleTransform(0);
    ASSERT_TRUE(controller()->IsTransforming());
    std::unique_ptr<WidgetCanvas> other = anotherView();
    pressAndMove(other.get());
    waitIdle();
    ASSERT_TRUE(m_canvas->isDocumentHeld());
    m_canvas->cancelTransform();
    EXPECT_TRUE(controller()->IsTransforming());
    send(other.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
    processEventsUntil([&] { return !controller()->IsTransforming(); });
    EXPECT_FALSE(controller()->IsTransforming());
    EXPECT_EQ(undoCount(), 2);
    other.reset();
}

// The memory release a failed save's memory check runs empties the undo
// history and tile caches of the documents no stroke holds; a document
// drawn on meanwhile keeps its history and its stroke.
TEST_P(CutStrokesWindowTest, TheEmergencyMemoryReleaseLeavesADocumentBeingDrawnOn)
{
    WidgetCanvas* idle = addAnotherDocument();
    vask::CMangaUndo* idleUndo = idle->mangaCanvas()->GetHolder()->GetUndo();
    idleUndo->PushDpi(600, 300, "Resolution");
    pressAndMove();
    send(m_canvas.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
    drain();
    ASSERT_EQ(undoCount(), 1);
    pressAndMove();
    waitIdle();
    theWindowHost()->heapSecure();
    EXPECT_EQ(idleUndo->GetCount(), 0);
    send(m_canvas.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
    drain();
    EXPECT_EQ(undoCount(), 2);
    closeAnotherDocument(idle);
}

// A key released while another view's stroke holds the document never
// reaches this view's edit context then: once the document is free, the
// view lets go of it, so that Shift does not stay held.
TEST_P(CutStrokesWindowTest, AKeyReleasedWhileTheDocumentIsHeldIsLetGoOnceItIsFree)
{
    std::unique_ptr<WidgetCanvas> other = anotherView();
    SendHeldKey(QEvent::KeyPress, Qt::Key_Shift);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    m_canvas->keyPress(&shift);
    ASSERT_FALSE(controller()->GetEdit()->IsNoKeyHeld());
    pressAndMove(other.get());
    waitIdle();
    ASSERT_TRUE(controller()->IsDocumentHeld());
    SendHeldKey(QEvent::KeyRelease, Qt::Key_Shift);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    m_canvas->keyRelease(&shiftUp);
    send(other.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
    processEventsUntil([&] { return controller()->GetEdit()->IsNoKeyHeld(); });
    EXPECT_TRUE(controller()->GetEdit()->IsNoKeyHeld());
    EXPECT_EQ(undoCount(), 1);
    other.reset();
}

// The main window's upkeep tick writes the Debug Log's line of the current
// canvas's contacts and history: not while the canvas thread draws (they are
// its own then) but once it is free; a stroke drawn at once is this
// thread's, and the line shows it.
TEST_P(CutStrokesWindowTest, TheUpkeepLineWaitsWhileAStrokeHoldsTheDocument)
{
    const int kUpkeepLabel = 3;
    showDebugLog();
    DialogDebug* debug = debugLogWindow();
    ASSERT_NE(debug, nullptr);
    activateMainWindow();
    pressAndMove();
    waitIdle();
    ASSERT_TRUE(m_canvas->isDocumentDrawing());
    debug->setLabelText(kUpkeepLabel, QStringLiteral("held"));
    // An upkeep tick while the stroke is held.
    runWindowUpkeepTick();
    if (GetParam())
        EXPECT_EQ(debug->labelText(kUpkeepLabel), QStringLiteral("held"));
    else
        EXPECT_TRUE(debug->labelText(kUpkeepLabel).contains(QStringLiteral("[Brushing]")));
    debug->setLabelText(kUpkeepLabel, QStringLiteral("held"));
    send(m_canvas.get(), QEvent::MouseButtonRelease, kLast, Qt::NoButton);
    drain();
    runWindowUpkeepTick();
    EXPECT_TRUE(debug->labelText(kUpkeepLabel).startsWith(QStringLiteral("Touch: ")));
}

// A pen on this view while a finger on another view of the document holds
// it (the window's direct calls draw that stroke and hold the document's
// line): the pen's samples wait in this view's queue as its mouse events
// would, threaded drawing on or off, instead of drawing into the middle of
// the finger's stroke; once the finger lifts, the pen's stroke follows.
TEST_P(CutStrokesWindowTest, APenStrokeWaitsWhileAFingerOnAnotherViewHoldsTheDocument)
{
    struct TFingerPaints {
        TFingerPaints() { vask::GetMangaEngine()->SetSingleTouchPaint(true); }
        ~TFingerPaints() { vask::GetMangaEngine()->SetSingleTouchPaint(false); }
    } fingerPaints;
    std::unique_ptr<WidgetCanvas> other = anotherView();
    const int32_t finger = 7;
    const vask::TPenState touch;
    other->canvasThread->DirectPress(380, 280, touch, finger, vask::kContactTouch);
    ASSERT_TRUE(other->mangaCanvas()->IsStroking());
    const std::string held = pixels();
    for (int x = 60; x <= 200; x += 20)
        tablet(QEvent::TabletMove, x, 150, 0.7);
    EXPECT_TRUE(m_canvas->canvasThread->IsBusy());
    EXPECT_FALSE(controller()->IsStroking());
    EXPECT_EQ(pixels(), held);
    other->canvasThread->DirectRelease(380, 280, touch, finger, vask::kContactTouch);
    tablet(QEvent::TabletMove, 200, 150, 0.0);
    drain();
    EXPECT_NE(pixels(), held);
    EXPECT_EQ(undoCount(), 2);
    EXPECT_FALSE(m_canvas->isDocumentDrawing());
    other.reset();
}

INSTANTIATE_TEST_SUITE_P(ThreadedAndAtOnce, CutStrokesWindowTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Threaded" : "AtOnce";
                         });

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests<TabletApplication>(argc, argv);
}
