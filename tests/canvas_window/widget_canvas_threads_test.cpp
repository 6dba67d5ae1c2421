// test-program: own (makes its own Qt application object, one per process)
// test-labels: threads
#include "tests/canvas_window/widget_canvas_fixture.h"

#include "_manga/canvas/view_tile_cache.h"

#include "canvas_dialogs/dialog_bench.h"
#include "canvas_dialogs/dialog_debug.h"
#include "canvas_dialogs/dialog_debug2.h"
#include "canvas_window/tablet_application.h"
#include "controls/ui_hub.h"
#include "host/tool_windows.h"
#include "host/update_flags.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_preview.h"
#include "panels/widget_brush_size.h"
#include "panels/widget_navi.h"
#include "text/text_tables.h"

#include "_manga/engine/drawing_turns.h"
#include "_manga/ruler/snap_ruler.h"

#include "tests/support/answer_modal.h"
#include "tests/support/browser_capture.h"
#include "tests/support/held_key.h"
#include "tests/support/popup_entries.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QStringList>

#include <mutex>
#include <vector>

namespace {

class WidgetCanvasThreadedTest : public WidgetCanvasTest
{
protected:
    bool threaded() const override { return true; }
};

int countLines(const QString& text, const QString& part)
{
    return text.count(part);
}

// A drag queued on the canvas thread: the window repaints from the brush
// timer while the worker draws, and the thread's collected flags reach the
// main window once, when the queue has drained.
TEST_F(WidgetCanvasThreadedTest, QueuedDragPaintsAndReportsOnceWhenDrained)
{
    showDebugLog();
    DialogDebug* debug = debugLogWindow();
    ASSERT_NE(debug, nullptr);
    m_canvas->show();
    const int before = countLines(debug->logText(), QStringLiteral("ACT Timer Done"));
    drag(50, 100, 250, 100);
    drain();
    // The brush timer, every 20 ms, reports the drained queue; a few ticks
    // more report nothing.
    const auto reports = [&] { return countLines(debug->logText(), QStringLiteral("ACT Timer Done")) - before; };
    EXPECT_TRUE(vask::WaitUntil([&] {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        return reports() != 0;
    }));
    QSignalSpy ticks(m_canvas->brushTimer, &QTimer::timeout);
    EXPECT_TRUE(vask::WaitUntil([&] {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        return ticks.count() >= 3;
    }));
    EXPECT_EQ(reports(), 1);
    EXPECT_FALSE(m_canvas->canvasThread->IsDrained());
    EXPECT_EQ(undoCount(), 1);
    const vask::TPaintedPixels p = painted();
    ASSERT_GT(p.m_count, 0);
    EXPECT_GE(p.m_bounds.x, 50 - 8);
    EXPECT_LE(p.m_bounds.x + p.m_bounds.w, 250 + 8);
    EXPECT_LE(p.m_bounds.y + p.m_bounds.h, 100 + 8);
}

// The option read-back ticks while the worker draws a queued stroke: with
// nothing changed on the bars it writes no tool setting, so the worker's
// reads of them never meet a write.
// The upkeep tick composes the page around the view ahead, a few tiles at
// a time, while the document is free: not while a stroke queued on the
// canvas thread holds it (the race checker sees the tile cache shared
// otherwise), and again once the queue has drained.
TEST_F(WidgetCanvasThreadedTest, IdleTicksComposeThePageAheadWhileTheDocumentIsFree)
{
    controller()->ResetDocument(1600, 1200, 4, 350);
    vask::CMangaView* view = controller()->GetView();
    view->Update();
    const vask::CViewTileCache& cache = *view->GetTileCache();
    const int32_t page = 13 * 10;
    ASSERT_LT(cache.CountHeldTiles(), page);
    mouse(QEvent::MouseButtonPress, 100, 100);
    // Upkeep ticks come every 100 ms: several pass while the press holds,
    // the stroke drawing meanwhile.
    for (int i = 0; i < 40; ++i) {
        mouse(QEvent::MouseMove, 100 + i * 5, 100);
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(10);
    }
    mouse(QEvent::MouseButtonRelease, 300, 100);
    drain();
    EXPECT_TRUE(vask::WaitUntil([&] {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        return cache.CountHeldTiles() >= page;
    }));
    EXPECT_EQ(page, cache.CountHeldTiles());
    EXPECT_EQ(0, cache.CountDirtyTiles());
}

TEST_F(WidgetCanvasThreadedTest, OptionReadBackDuringAQueuedStrokeWritesNothing)
{
    readWindowOptionBars();
    const int32_t correction = vask::GetMangaEngine()->GetBrushEnv()->m_brushCorrection;
    drag(50, 120, 250, 120);
    readWindowOptionBars();
    drain();
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->m_brushCorrection, correction);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_GT(painted().m_count, 0);
}

// The pen rests after the last move of a queued stroke: the stroke is drawn
// up to the pen, on the layer and in the view, before the release.
TEST_F(WidgetCanvasThreadedTest, RestingPenIsInkedBeforeTheRelease)
{
    m_canvas->show();
    mouse(QEvent::MouseButtonPress, 50, 200);
    for (int x = 52; x <= 250; x += 2)
        mouse(QEvent::MouseMove, x, 200);
    // The pen rests; the worker draws up to it and the brush timer repaints.
    // The window's ticks meanwhile queue long-press checks behind the moves,
    // and the worker keeps refreshing the segment ahead of the pen on the
    // layer: the view, read under its lock, tells what was drawn.
    const bool inked = waitForInkInView(250, 200, false);
    mouse(QEvent::MouseButtonRelease, 250, 200);
    drain();
    EXPECT_TRUE(inked);
    const uint32_t onLayer = layer()->m_image32.GetPixel(250, 200).m_v;
    EXPECT_GE(onLayer >> 24, 128u) << std::hex << onLayer;
}

// The worker hands its new ink to the window as soon as it has caught up:
// with the brush timer stopped, the view's dirty list is still repainted and
// emptied while the pen rests, before the release.
TEST_F(WidgetCanvasThreadedTest, CaughtUpWorkerRepaintsWithoutTheBrushTimer)
{
    m_canvas->show();
    m_canvas->brushTimer->stop();
    mouse(QEvent::MouseButtonPress, 50, 160);
    for (int x = 52; x <= 250; x += 2)
        mouse(QEvent::MouseMove, x, 160);
    const bool repainted = waitForInkInView(250, 160, true);
    mouse(QEvent::MouseButtonRelease, 250, 160);
    drain();
    m_canvas->brushTimer->start();
    EXPECT_TRUE(repainted);
}

// The brush-size panel keeps off while the pen is down on a queued stroke:
// no hover and no size; once the queue has drained a click sets the size.
TEST_F(WidgetCanvasThreadedTest, TheSizeListIgnoresThePointerWhileTheCanvasThreadIsBusy)
{
    CWindowHost* window = windowHost();
    ASSERT_EQ(window->currentCanvas(), m_canvas.get());
    const std::vector<double> saved = window->brushSizeList();
    window->setBrushSizeList({3, 9});
    WidgetBrushSize panel;
    panel.resize(260, 200);
    panel.relayout();
    vask::CBrushInfo* brush = currentBrush();
    const QPointF cell(45, 10);  // the second size
    QMouseEvent move(QEvent::MouseMove, cell, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);

    mouse(QEvent::MouseButtonPress, 50, 100);
    ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
    panel.mouseMoveEvent(&move);
    EXPECT_EQ(panel.m_sizeView.m_hover, -1);
    panel.mousePressEvent(&press);
    EXPECT_FALSE(panel.m_sizeView.m_pressed);
    EXPECT_DOUBLE_EQ(brush->m_curR, 12.0);
    mouse(QEvent::MouseButtonRelease, 60, 100);
    drain();

    ASSERT_FALSE(m_canvas->canvasThread->IsBusy());
    panel.mouseMoveEvent(&move);
    panel.mousePressEvent(&press);
    EXPECT_DOUBLE_EQ(brush->m_curR, 9.0);
    brush->m_curR = 12.0;
    window->setBrushSizeList(saved);
}

// The window goes away while pen events are still queued: they run first,
// then the thread stops, then the controller is freed.
TEST_F(WidgetCanvasThreadedTest, DestructionDrainsTheQueueFirst)
{
    drag(50, 150, 350, 150);
    m_canvas.reset();
    SUCCEED();
}

// A second view of the fixture's document, laid out like it.
std::unique_ptr<WidgetCanvas> secondView(vask::CMangaDocHolder* holder)
{
    auto view = std::make_unique<WidgetCanvas>(nullptr, holder);
    view->resize(420, 320);
    view->placed = true;
    view->updateLayout();
    return view;
}

// Two views of one document: this window's drag is held (the button still
// down) on its canvas thread, and the pointer passing over the second view
// queues its moves behind that stroke. Closing the second view drops them:
// waiting for them would wait for the first view's release, which only this
// (the GUI) thread can deliver. The held stroke then ends as usual.
TEST_F(WidgetCanvasThreadedTest, ClosingAViewQueuedBehindAnotherViewsHeldStrokeDoesNotWaitForIt)
{
    std::unique_ptr<WidgetCanvas> other = secondView(controller()->GetHolder());
    mouse(QEvent::MouseButtonPress, 50, 150);
    for (int i = 1; i <= 10; ++i)
        mouse(QEvent::MouseMove, 50 + 30 * i, 150);
    ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
    QMouseEvent hover(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(other.get(), &hover);
    ASSERT_TRUE(other->canvasThread->IsBusy());

    other.reset();
    mouse(QEvent::MouseButtonRelease, 350, 150);
    drain();
    EXPECT_FALSE(m_canvas->canvasThread->IsBusy());
    EXPECT_EQ(undoCount(), 1);
    EXPECT_GT(painted().m_count, 0);
}

// While this window's stroke is held on its canvas thread, keys reaching
// the second view of its document leave the document be: Escape there would
// take back the snap ruler's edit that the stroke is snapping to.
TEST_F(WidgetCanvasThreadedTest, KeysOfAnotherViewWaitWhileAStrokeHoldsTheDocument)
{
    std::unique_ptr<WidgetCanvas> other = secondView(controller()->GetHolder());
    vask::CSnapRuler* ruler = controller()->GetDoc()->GetSnapRuler();
    mouse(QEvent::MouseButtonPress, 50, 150);
    for (int i = 1; i <= 10; ++i)
        mouse(QEvent::MouseMove, 50 + 30 * i, 150);
    ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
    ruler->m_editing = 1;
    SendHeldKey(QEvent::KeyPress, Qt::Key_Escape);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    other->keyPress(&escape);
    SendHeldKey(QEvent::KeyRelease, Qt::Key_Escape);
    QKeyEvent escapeUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    other->keyRelease(&escapeUp);
    EXPECT_EQ(ruler->m_editing, 1);

    ruler->m_editing = 0;
    mouse(QEvent::MouseButtonRelease, 350, 150);
    drain();
    EXPECT_EQ(undoCount(), 1);
}

// Pen events queued on the canvas thread leave the main window's refresh
// (its panels, undo buttons and tool bar read the document, its undo history
// and the edit context's tool texts, which the worker is writing) to the
// report when the queue has drained.
TEST_F(WidgetCanvasThreadedTest, QueuedPenEventsRefreshTheMainWindowOnlyWhenDrained)
{
    showDebugLog();
    DialogDebug* debug = debugLogWindow();
    ASSERT_NE(debug, nullptr);
    ASSERT_EQ(windowHost()->currentCanvas(), m_canvas.get());
    const int kUpdateLabel = 8;
    debug->setLabelText(kUpdateLabel, QString());
    mouse(QEvent::MouseButtonPress, 50, 150);
    for (int i = 1; i <= 20; ++i)
        mouse(QEvent::MouseMove, 50 + 10 * i, 150);
    mouse(QEvent::MouseButtonRelease, 250, 150);
    ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
    EXPECT_EQ(debug->labelText(kUpdateLabel), QString());
    drain();
    // The brush timer reports the drained queue.
    EXPECT_TRUE(vask::WaitUntil([&] {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        return !debug->labelText(kUpdateLabel).isEmpty();
    }));
    EXPECT_NE(debug->labelText(kUpdateLabel), QString());
    EXPECT_EQ(undoCount(), 1);
}

// The main window's action of that object name.
QAction* windowAction(const char* name)
{
    return theWindowHost()->widgetCentral()->window()->findChild<QAction*>(QLatin1String(name));
}

// The main window's states that ask whether the current layer holds pixels.
std::vector<bool> pixelStates()
{
    std::vector<bool> states;
    for (const char* name : {"action_LayerClear", "action_LayerAlign0", "action_SelectFromOpacity",
                             "action_SelectMesh"}) {
        const QAction* action = windowAction(name);
        states.push_back(action != nullptr && action->isEnabled());
    }
    return states;
}

WidgetNaviMain* navigator()
{
    return UIHub::instance()->m_widgetNavi->naviMain;
}

// Whether the canvas button menu offers to clear the current layer.
bool clearOffered()
{
    return popupEntries([] { WidgetCanvas::showProductMenuOfCurrent(0); })[textGeneral(30)];
}

// The Edit, Layer, Filter and Select menus recomputed as they are before
// they show, the main window's refresh a panel's signal asks for, and the
// debug and bench windows' layer scans.
void refreshMenusAndScans()
{
    for (const char* slot : {"onEditMenu", "onLayerMenu", "onFilterMenu", "onSelectMenu"})
        runWindowCommand(slot);
    theWindowHost()->mangaUpdate(UpdateFlags::NAVI_R);
    debugLogWindow()->onInfo(false);
    benchLogWindow()->onComboFunc(DialogBench::kEnginePacked);
}

class MenuStatesDuringAStrokeTest : public WidgetCanvasThreadedTest
{
protected:
    void SetUp() override
    {
        WidgetCanvasThreadedTest::SetUp();
        showDebugLog();
        showBenchLog();
    }

    void TearDown() override
    {
        if (m_otherSub != nullptr)
            theWindowHost()->widgetCentral()->mdiArea()->removeSubWindow(m_other.get());
        delete m_otherSub;
        m_other.reset();
        WidgetCanvasThreadedTest::TearDown();
    }

    // A second view of the document, the current canvas window.
    void makeAnotherViewCurrent()
    {
        m_other = std::make_unique<WidgetCanvas>(nullptr, controller()->GetHolder());
        QMdiArea* area = theWindowHost()->widgetCentral()->mdiArea();
        m_otherSub = area->addSubWindow(m_other.get());
        m_otherSub->show();
        area->setActiveSubWindow(m_otherSub);
        ASSERT_EQ(theWindowHost()->currentCanvas(), m_other.get());
    }

    // A stroke queued on the empty layer: while it is drawn the menus, the
    // tool bar and the scans read none of the tiles it writes and keep the states they showed;
    // once it has drained the states follow the inked layer without a menu
    // being opened.
    void expectStatesFollowTheDrawing()
    {
        ASSERT_EQ(painted().m_count, 0);
        const std::vector<bool> empty(4, false);
        refreshMenusAndScans();
        ASSERT_EQ(pixelStates(), empty);
        ASSERT_FALSE(clearOffered());
        const QString debugBefore = debugLogWindow()->logText();
        const int benchBefore = benchLogWindow()->logText().count(QStringLiteral("[EnginePacked]"));

        mouse(QEvent::MouseButtonPress, 50, 150);
        for (int i = 1; i <= 40; ++i)
            mouse(QEvent::MouseMove, 50 + 5 * i, 150);
        ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
        refreshMenusAndScans();
        EXPECT_EQ(pixelStates(), empty);
        EXPECT_FALSE(clearOffered());
        EXPECT_TRUE(navigator()->viewWaiting);
        EXPECT_EQ(debugLogWindow()->logText().count(QStringLiteral("Layer - ")),
                  debugBefore.count(QStringLiteral("Layer - ")));
        EXPECT_EQ(benchLogWindow()->logText().count(QStringLiteral("[EnginePacked]")), benchBefore);

        mouse(QEvent::MouseButtonRelease, 250, 150);
        drain();
        const std::vector<bool> inked(4, true);
        EXPECT_TRUE(vask::WaitUntil([&] {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            return pixelStates() == inked;
        }));
        EXPECT_EQ(pixelStates(), inked);
        EXPECT_FALSE(navigator()->viewWaiting);
        EXPECT_GT(painted().m_count, 0);
        refreshMenusAndScans();
        EXPECT_EQ(pixelStates(), inked);
        EXPECT_TRUE(clearOffered());
        EXPECT_GT(debugLogWindow()->logText().count(QStringLiteral("Layer - ")),
                  debugBefore.count(QStringLiteral("Layer - ")));
        EXPECT_EQ(benchLogWindow()->logText().count(QStringLiteral("[EnginePacked]")), benchBefore + 1);
    }


    // While a stroke is queued, the brush panels' sample stroke, the view
    // update an alignment change asks for and the debug dumps of the view's
    // tiles and the layer's tiles leave the document to the canvas thread:
    // the sample is drawn as it is when no stroke runs, and the dumps wait
    // for the drain.
    void expectPanelsAndDumpsLeaveTheStroke()
    {
        WidgetBrushPreview* preview = UIHub::instance()->m_widgetBrushPreview;
        ASSERT_NE(preview, nullptr);
        BrowserCapture browser;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
        DialogDebug2 debug2(nullptr);
        const auto dumpAll = [&] {
            debugLogWindow()->onExportMipTiles(false);
            debug2.onButton0(false);
        };
        theWindowHost()->mangaUpdate(UpdateFlags::BRUSHCONTROLFIXED);
        vask::CImage32 sample;
        sample.Copy(preview->m_strokeImage);

        mouse(QEvent::MouseButtonPress, 50, 150);
        for (int i = 1; i <= 40; ++i)
            mouse(QEvent::MouseMove, 50 + 5 * i, 150);
        ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
        for (uint32_t flags : {UpdateFlags::BRUSHCONTROLFIXED, UpdateFlags::BRUSHLIST, UpdateFlags::ALIGN})
            theWindowHost()->mangaUpdate(flags);
        EXPECT_TRUE(preview->m_strokeImage.Equals(sample));
        dumpAll();
        EXPECT_TRUE(browser.m_urls.isEmpty());

        mouse(QEvent::MouseButtonRelease, 250, 150);
        drain();
        EXPECT_GT(painted().m_count, 0);
        dumpAll();
        EXPECT_EQ(browser.m_urls.size(), 2);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    std::unique_ptr<WidgetCanvas> m_other;
    QPointer<QMdiSubWindow> m_otherSub;
};

TEST_F(MenuStatesDuringAStrokeTest, InThisViewTheyWaitForTheDrainAndThenFollowTheLayer)
{
    expectStatesFollowTheDrawing();
}

TEST_F(MenuStatesDuringAStrokeTest, InAnotherViewOfTheDocumentTheyWaitForTheDrainAndThenFollowTheLayer)
{
    ASSERT_NO_FATAL_FAILURE(makeAnotherViewCurrent());
    expectStatesFollowTheDrawing();
}

TEST_F(MenuStatesDuringAStrokeTest, InThisViewPanelsAndDumpsLeaveTheStrokeToTheCanvasThread)
{
    expectPanelsAndDumpsLeaveTheStroke();
}

TEST_F(MenuStatesDuringAStrokeTest, InAnotherViewOfTheDocumentPanelsAndDumpsLeaveTheStrokeToTheCanvasThread)
{
    ASSERT_NO_FATAL_FAILURE(makeAnotherViewCurrent());
    expectPanelsAndDumpsLeaveTheStroke();
}

class WidgetCanvasThreadedTouchTest : public WidgetCanvasTouchTest
{
protected:
    bool threaded() const override { return true; }
};

// Another owner holds the document's line while the tap comes: its touches
// queue, the undo runs on the canvas thread once the line is free, and its
// shortage of memory is reported once, when the queue has drained, as the
// direct tap reports it.
TEST_F(WidgetCanvasThreadedTouchTest, AQueuedTapUndoShortOfMemoryIsReportedOnceDrained)
{
    ASSERT_NO_FATAL_FAILURE(prepareUndoShortOfMemory());
    showDebugLog();
    DialogDebug* debug = debugLogWindow();
    ASSERT_NE(debug, nullptr);
    const QString done = QStringLiteral("ACT Timer Done");
    vask::CMangaUndo* undo = controller()->GetHolder()->GetUndo();
    vask::CDrawingTurns& turns = controller()->GetHolder()->GetDrawingTurns();
    const int other = 0;
    MessageBoxesAnswered boxes;
    // The tap queued, then run and drained, then reported by the brush timer.
    const auto queuedTap = [&] {
        const int reports = countLines(debug->logText(), done);
        turns.Join(&other);
        twoFingerTap();
        const bool queued = m_canvas->canvasThread->IsBusy();
        turns.Leave(&other);
        drain();
        vask::WaitUntil([&] {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            return countLines(debug->logText(), done) != reports;
        });
        return queued && countLines(debug->logText(), done) == reports + 1;
    };
    vask::SetImageAllocator(refuseTileBlocks);
    const bool firstQueued = queuedTap();
    vask::SetImageAllocator(nullptr);
    ASSERT_TRUE(firstQueued);
    EXPECT_EQ(controller()->GetContactCount(), 0);
    EXPECT_EQ(layer()->m_image32.m_tiles[0], nullptr);
    EXPECT_TRUE(undo->CanUndo());
    EXPECT_FALSE(undo->CanRedo());
    EXPECT_EQ(boxes.m_texts, QStringList{textFile(5)});

    // With memory the next queued tap undoes, and says nothing.
    ASSERT_TRUE(queuedTap());
    EXPECT_EQ(layer()->m_image32.GetPixel(10, 10).m_v, kUndonePixel);
    EXPECT_TRUE(undo->CanRedo());
    EXPECT_EQ(boxes.m_texts, QStringList{textFile(5)});
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests<TabletApplication>(argc, argv);
}

#include "tests/support/moc_browser_capture.cpp"
#include "tests/support/wait_until.h"
