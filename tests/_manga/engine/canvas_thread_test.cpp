// test-program: own (makes its own Qt application object, one per process)
// test-labels: threads
#include "_manga/engine/canvas_thread.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/engine/time_lapse.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/brush/tool_state.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/canvas_test_widget.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/wait_until.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vask {
namespace {

class CanvasThreadTest : public ::testing::Test {
protected:
    CanvasThreadTest()
    {
        m_engine->SetSingleTouchPaint(true);
        m_canvas.ResetDocument(400, 300, 600);
        m_canvas.ResizeView(400, 300);
        m_thread.SetCanvas(&m_canvas);
        SetThreaded(true);
    }
    ~CanvasThreadTest() override { SetThreaded(false); }

    static void SetThreaded(bool on) { GetMangaEngine()->GetSettings()->m_eventThread = on ? 1 : 0; }
    CMangaToolInput* Input() { return m_canvas.GetEdit()->GetToolInput(); }

    // Waits until the worker has run and drained everything queued.
    bool WaitDrained()
    {
        return WaitUntil([this] { return m_thread.IsDrained() && !m_thread.IsBusy(); });
    }

    // Waits until every queued event has run, the press still held.
    bool WaitAllRun()
    {
        return WaitUntil([this] { return m_thread.GetReadIndex() == m_thread.GetQueueSize(); });
    }

    // A polygon selection of two points whose third is pressed at (70, 100).
    void PressPolygonPoint()
    {
        m_engine->GetToolState()->SetSelectPolygonTool();
        m_canvas.GetEdit()->GetPolyline() = {{20, 20}, {120, 20}};
        m_thread.Press(70, 100, m_pen, -1, kContactMouse);
    }

    // The press held still well past the long press, then the window's
    // upkeep tick: its flags, longHold as it reports it; it asks for no repaint.
    uint32_t TickPastLongPress(bool& longHold)
    {
        Input()->SetLastEventTime(m_canvas.GetEdit()->Now() - 2000);
        bool repaint = false;
        const uint32_t flags = m_canvas.TimerTick(longHold, repaint);
        EXPECT_FALSE(repaint);
        return flags;
    }

    // The brush tool with a 12-px pen.
    void SelectPen()
    {
        m_pen12.SetTypePen();
        m_pen12.SetSize(12.0, true);
        m_engine->SelectBrush(&m_pen12);
        m_engine->GetToolState()->SetBrushTool();
    }

    CBrushInfo m_pen12;
    std::unique_ptr<CMangaEngine> m_engine = std::make_unique<CMangaEngine>();
    CMangaCanvas m_canvas{m_engine.get()};
    VornelCanvasThread m_thread;
    const TPenState m_pen;
};

TEST_F(CanvasThreadTest, ThreadedDrawingOffCallsTheControllerAtOnce)
{
    SetThreaded(false);
    m_thread.Press(10, 20, m_pen, -1, kContactMouse);
    EXPECT_EQ(m_canvas.GetContactCount(), 1);
    m_thread.Move(15, 25, m_pen, -1, kContactMouse);
    EXPECT_EQ(Input()->GetMoveCount(), 1);
    m_thread.Release(15, 25, m_pen, -1, kContactMouse);
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
    EXPECT_FALSE(m_thread.IsBusy());
    EXPECT_FALSE(m_thread.isRunning());
}

TEST_F(CanvasThreadTest, AToolThatMayNotRunThreadedIsCalledAtOnceUntilTheNextPress)
{
    m_canvas.GetEdit()->GetTools()->SetMayRunThreaded(false);
    m_thread.Press(10, 20, m_pen, -1, kContactMouse);
    EXPECT_FALSE(m_thread.GetThreadedDecision());
    EXPECT_EQ(m_canvas.GetContactCount(), 1);
    m_thread.Release(10, 20, m_pen, -1, kContactMouse);
    EXPECT_FALSE(m_thread.isRunning());

    m_canvas.GetEdit()->GetTools()->SetMayRunThreaded(true);
    m_thread.Press(10, 20, m_pen, -1, kContactMouse);
    EXPECT_TRUE(m_thread.GetThreadedDecision());
    EXPECT_TRUE(m_thread.IsBusy());
    m_thread.Release(10, 20, m_pen, -1, kContactMouse);
    ASSERT_TRUE(WaitDrained());
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
}

// A drag in the brush-size key mode resizes the brush every canvas shares:
// it runs at once on the calling thread, never on the worker; the next
// plain press is queued again. (A shape mode keeps the press from starting
// a stroke, as the held keys of the mode do.)
TEST_F(CanvasThreadTest, ABrushSizeDragRunsAtOnceOnTheCallingThread)
{
    CBrushEnv* env = m_engine->GetBrushEnv();
    const CBrushInfo* brush = env->GetStrokeBrush();
    ASSERT_NE(brush, nullptr);
    const double size = brush->GetSize();
    env->m_brushMode = kShapeLine;
    m_canvas.GetEdit()->SetKeyMode(CMangaEdit::kKeyModeBrushSize);
    m_thread.Press(100, 100, m_pen, -1, kContactMouse);
    EXPECT_FALSE(m_thread.IsBusy());
    m_thread.Move(160, 100, m_pen, -1, kContactMouse);
    EXPECT_GT(brush->GetSize(), size);
    m_thread.Release(160, 100, m_pen, -1, kContactMouse);
    EXPECT_FALSE(m_thread.IsBusy());
    m_canvas.GetEdit()->SetKeyMode(0);
    env->m_brushMode = 0;

    m_thread.Press(100, 100, m_pen, -1, kContactMouse);
    EXPECT_TRUE(m_thread.IsBusy());
    m_thread.Release(100, 100, m_pen, -1, kContactMouse);
    ASSERT_TRUE(WaitDrained());
}

TEST_F(CanvasThreadTest, AHoverOverAnIdleCanvasRunsAtOnce)
{
    EXPECT_EQ(m_thread.Move(42, 43, m_pen, -1, kContactMouse), 0u);
    EXPECT_EQ(Input()->GetLastX(), 42);
    EXPECT_FALSE(m_thread.IsBusy());
}

// The worker stops in the release of a first stroke (the segment list is
// held) while the second stroke's events are queued behind it.
TEST_F(CanvasThreadTest, QueuedMovesShrinkToFirstAndLastOutsideAStroke)
{
    for (bool stroking : {false, true}) {
        SCOPED_TRACE(stroking);
        // The brush's second press starts a stroke; the hand tool's does not.
        if (stroking)
            m_engine->GetToolState()->SetBrushTool();
        else
            m_engine->GetToolState()->SetHandTool();
        m_thread.SetDrained(false);
        {
            std::lock_guard<std::recursive_mutex> hold(m_canvas.GetView()->GetSegments().GetMutex());
            m_thread.Press(1, 1, m_pen, -1, kContactMouse);
            m_thread.Release(1, 1, m_pen, -1, kContactMouse);
            m_thread.Press(2, 2, m_pen, 5, kContactMouse);
            for (int i = 0; i < 5; ++i)
                m_thread.Move(10.0 + i, 10, m_pen, 5, kContactMouse);
            EXPECT_TRUE(m_thread.IsBusy());
            EXPECT_EQ(m_thread.GetQueueSize(), 8);
        }
        ASSERT_TRUE(WaitAllRun());
        EXPECT_TRUE(m_thread.IsBusy());
        EXPECT_EQ(Input()->GetMoveCount(), stroking ? 5 : 2);
        EXPECT_EQ(Input()->GetLastX(), 14);
        EXPECT_EQ(m_thread.IsStrokingNow(), stroking);
        m_thread.Release(14, 10, m_pen, 5, kContactMouse);
        ASSERT_TRUE(WaitDrained());
    }
}

TEST_F(CanvasThreadTest, BusyUntilTheReleaseHasRun)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_canvas.GetView()->GetSegments().GetMutex());
        m_thread.Press(1, 1, m_pen, -1, kContactMouse);
        m_thread.Release(1, 1, m_pen, -1, kContactMouse);
        EXPECT_TRUE(m_thread.IsBusy());
        EXPECT_FALSE(m_thread.IsDrained());
        // Switching threaded drawing off mid-stroke keeps queueing.
        SetThreaded(false);
        EXPECT_TRUE(m_thread.IsThreaded());
        m_thread.Move(7, 7, m_pen, -1, kContactMouse);
        EXPECT_EQ(m_thread.GetQueueSize(), 3);
    }
    ASSERT_TRUE(WaitDrained());
    EXPECT_EQ(m_thread.GetQueueSize(), 0);
    EXPECT_EQ(m_thread.GetReadIndex(), 0);
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
    EXPECT_EQ(Input()->GetLastX(), 7);
}

TEST_F(CanvasThreadTest, DirectCallsAndResetsGoThroughTheQueueWhileBusy)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_canvas.GetView()->GetSegments().GetMutex());
        m_thread.Press(1, 1, m_pen, -1, kContactMouse);
        m_thread.Release(1, 1, m_pen, -1, kContactMouse);
        m_thread.Press(2, 2, m_pen, -1, kContactMouse);
        EXPECT_EQ(m_thread.DirectPress(3, 3, m_pen, 8, kContactTouch), 0u);
        m_thread.ResetContacts();
        EXPECT_EQ(m_thread.GetQueueSize(), 5);
    }
    ASSERT_TRUE(WaitDrained());
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
    EXPECT_EQ(m_canvas.GetPressCount(), 0);
    EXPECT_FALSE(m_canvas.IsMouseDown());
    // Idle: the direct calls run at once.
    m_thread.DirectPress(3, 3, m_pen, 8, kContactTouch);
    EXPECT_EQ(m_canvas.GetContactCount(), 1);
    m_thread.ResetContacts();
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
}

// The worker runs strokes while a presenter writes the display image and
// marks it dirty under the view mutex, and the GUI thread repaints, paints
// and polls.
TEST_F(CanvasThreadTest, WorkerPresenterAndPaintRunTogether)
{
    CanvasTestWidget widget(&m_canvas, &m_thread);
    widget.resize(400, 300);
    widget.show();
    QApplication::processEvents();
    CMangaView* view = m_canvas.GetView();
    std::atomic<bool> stop{false};
    std::thread presenter([&] {
        int32_t shown = -1;
        for (uint32_t i = 0; !stop.load(); ++i) {
            // A frame for each event the worker has read since the last
            // one, as a presenter shows what the worker drew: one that takes
            // the view back before the worker had it can starve the worker
            // on a loaded machine.
            const int32_t read = m_thread.GetReadIndex();
            if (read == shown) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                continue;
            }
            shown = read;
            std::lock_guard<std::mutex> lock(view->GetViewMutex());
            const int32_t x = static_cast<int32_t>(i * 37 % 380);
            view->GetViewImage()->SetPixel(x, 10, TPixel32{0xFF000000u | i});
            view->GetDirtyList().AddRect(view->GetViewImage(), x, 0, 20, 20);
        }
    });
    for (int stroke = 0; stroke < 100; ++stroke) {
        m_thread.Press(1, 1, m_pen, -1, kContactMouse);
        for (int i = 0; i < 10; ++i) {
            m_thread.Move(2.0 + i, 2, m_pen, -1, kContactMouse);
            widget.Tick();
        }
        m_thread.Release(12, 2, m_pen, -1, kContactMouse);
        widget.Tick();
        m_thread.IsStrokingNow();
        m_thread.GetUpdateFlags();
        m_thread.GetReadIndex();
    }
    const bool drained = WaitDrained();
    stop.store(true);
    presenter.join();
    ASSERT_TRUE(drained);
    widget.Tick();
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
    EXPECT_FALSE(widget.GetPainted().empty());
}

// A queued stroke of two-pixel moves: when the worker first catches up after
// the last move, long before the rest that fills the stroke up to the pen,
// the pixel under the pen is inked already.
TEST_F(CanvasThreadTest, TheFirstCatchUpAfterTheLastMoveInksThePixelUnderThePen)
{
    SelectPen();
    m_canvas.GetView()->GetViewTransform()->SetZoom(1.0);
    m_canvas.GetView()->PlacePointAt(0.0, 0.0, 0, 0);
    const int32_t moves = 80;
    const int32_t lastX = 40 + 2 * moves;
    std::atomic<int32_t> alphaAtPen{-1};
    m_thread.SetCaughtUpHandler([&] {
        if (alphaAtPen.load() >= 0 || Input()->GetMoveCount() < moves)
            return;
        const CMangaDoc* doc = m_canvas.GetDoc();
        alphaAtPen.store(static_cast<int32_t>(doc->GetLayer(doc->GetCurrentIndex())->m_image32.GetPixel(lastX, 100).m_v >> 24));
    });
    m_thread.Press(40, 100, m_pen, -1, kContactMouse);
    for (int32_t move = 1; move <= moves; ++move)
        m_thread.Move(40 + 2 * move, 100, m_pen, -1, kContactMouse);
    ASSERT_TRUE(WaitAllRun());
    EXPECT_TRUE(WaitUntil([&alphaAtPen] { return alphaAtPen.load() >= 0; }));
    m_thread.Release(lastX, 100, m_pen, -1, kContactMouse);
    ASSERT_TRUE(WaitDrained());
    EXPECT_GE(alphaAtPen.load(), 128);
}

// A stroke whose moves all waited in the queue (the worker held in the
// release of a dot before it) is shown as the worker catches up, many moves
// to a refresh: its layer and its view end with exactly the pixels the same
// events give one by one on the calling thread, the pressure changing from
// move to move.
TEST_F(CanvasThreadTest, MovesThatQueuedUpInkAsTheSameMovesOneByOne)
{
    SelectPen();
    const auto draw = [this](bool queued) {
        m_canvas.ResetDocument(400, 300, 600);
        m_canvas.GetView()->GetViewTransform()->SetZoom(1.0);
        m_canvas.GetView()->PlacePointAt(0.0, 0.0, 0, 0);
        SetThreaded(queued);
        const int32_t records = m_canvas.GetHolder()->GetUndo()->m_index;
        std::unique_lock<std::recursive_mutex> hold(m_canvas.GetView()->GetSegments().GetMutex(), std::defer_lock);
        if (queued)
            hold.lock();
        m_thread.Press(1, 1, m_pen, -1, kContactMouse);
        m_thread.Release(1, 1, m_pen, -1, kContactMouse);
        TPenState pen;
        m_thread.Press(40, 150, pen, -1, kContactMouse);
        const int32_t moves = 60;
        for (int32_t move = 1; move <= moves; ++move) {
            pen.m_pressure = 0.2 + 0.04 * (move % 20);
            m_thread.Move(40.0 + 5.0 * move, 150.0 + 80.0 * std::sin(move / 8.0), pen, -1, kContactMouse);
        }
        m_thread.Release(40.0 + 5.0 * moves, 150.0 + 80.0 * std::sin(moves / 8.0), pen, -1, kContactMouse);
        EXPECT_EQ(m_thread.GetQueueSize(), queued ? moves + 4 : 0);
        if (hold.owns_lock())
            hold.unlock();
        EXPECT_TRUE(!queued || WaitDrained());
        SetThreaded(false);
        EXPECT_EQ(m_canvas.GetHolder()->GetUndo()->m_index - records, 2);
        const CMangaDoc* doc = m_canvas.GetDoc();
        return PixelPrint(doc->GetLayer(doc->GetCurrentIndex())->m_image32) + " view " +
               PixelPrint(*m_canvas.GetView()->GetViewImage());
    };
    const std::string oneByOne = draw(false);
    EXPECT_NE(oneByOne, PixelPrint(CImageTile32(400, 300)));
    EXPECT_EQ(draw(true), oneByOne);
}

// A worker that fell behind tells the window of new ink after each run of
// held moves, not only once it has caught up with the pen.
TEST_F(CanvasThreadTest, AWorkerThatFellBehindAsksForARepaintAfterEveryRunOfMoves)
{
    SelectPen();
    std::mutex mutex;
    std::vector<int32_t> movesRun;
    m_thread.SetCaughtUpHandler([&] {
        std::lock_guard<std::mutex> lock(mutex);
        movesRun.push_back(Input()->GetMoveCount());
    });
    const int32_t moves = 60;
    {
        std::lock_guard<std::recursive_mutex> hold(m_canvas.GetView()->GetSegments().GetMutex());
        m_thread.Press(1, 1, m_pen, -1, kContactMouse);
        m_thread.Release(1, 1, m_pen, -1, kContactMouse);
        m_thread.Press(40, 100, m_pen, -1, kContactMouse);
        for (int32_t move = 1; move <= moves; ++move)
            m_thread.Move(40 + 4 * move, 100 + move % 7, m_pen, -1, kContactMouse);
    }
    ASSERT_TRUE(WaitAllRun());
    m_thread.Release(40 + 4 * moves, 100, m_pen, -1, kContactMouse);
    ASSERT_TRUE(WaitDrained());
    std::lock_guard<std::mutex> lock(mutex);
    int32_t shown = 0;
    for (const int32_t run : movesRun) {
        if (shown >= moves)
            break;
        EXPECT_LE(run - shown, VornelCanvasThread::kMaxHeldMoves + 1);
        shown = run;
    }
    EXPECT_EQ(shown, moves);
}

// Every view of a document, and nothing else, learns of a stroke queued or
// held on one of them: the queue while the worker is held, the pen down
// while every event has run, a press on the GUI thread with threading off.
TEST_F(CanvasThreadTest, EveryViewOfTheDocumentSeesAStrokeOnOne)
{
    m_engine->GetToolState()->SetBrushTool();
    CMangaDocHolder* holder = m_canvas.GetHolder();
    CMangaCanvas other(m_engine.get(), holder);
    CMangaCanvas elsewhere(m_engine.get());
    ASSERT_EQ(holder->GetCanvases().size(), 2u);
    EXPECT_FALSE(holder->IsAnyCanvasDrawing());
    const auto expectHeldByThisOne = [&](bool queued) {
        EXPECT_TRUE(holder->IsAnyCanvasDrawing());
        EXPECT_FALSE(holder->IsAnyCanvasDrawing(&m_canvas));
        EXPECT_TRUE(other.IsDocumentHeld());
        EXPECT_EQ(m_canvas.IsDocumentHeld(), queued);
        EXPECT_FALSE(elsewhere.GetHolder()->IsAnyCanvasDrawing());
        EXPECT_FALSE(elsewhere.IsDocumentHeld());
    };
    {
        std::lock_guard<std::recursive_mutex> hold(m_canvas.GetView()->GetSegments().GetMutex());
        m_thread.Press(40, 40, m_pen, -1, kContactMouse);
        for (int i = 1; i <= 10; ++i)
            m_thread.Move(40 + 8 * i, 40, m_pen, -1, kContactMouse);
        ASSERT_TRUE(m_canvas.HasQueuedEvents());
        expectHeldByThisOne(true);
    }
    ASSERT_TRUE(WaitAllRun());
    expectHeldByThisOne(true);
    m_thread.Release(120, 40, m_pen, -1, kContactMouse);
    ASSERT_TRUE(WaitDrained());
    EXPECT_FALSE(holder->IsAnyCanvasDrawing());
    EXPECT_FALSE(other.IsDocumentHeld());

    SetThreaded(false);
    m_thread.Press(40, 80, m_pen, -1, kContactMouse);
    ASSERT_FALSE(m_canvas.HasQueuedEvents());
    expectHeldByThisOne(false);
    m_thread.Release(40, 80, m_pen, -1, kContactMouse);
    EXPECT_FALSE(holder->IsAnyCanvasDrawing());
    m_canvas.GetEdit()->SetBusy(true);
    expectHeldByThisOne(false);
    m_canvas.GetEdit()->SetBusy(false);
}

// A time lapse recorded in a second view of the document takes no frame
// while this view's canvas thread draws a stroke (queued, then with every
// event run and the pen down): the snapshot would read the layers under the
// worker. Once the stroke has drained the frame shows it.
TEST_F(CanvasThreadTest, ATimeLapseOfAnotherViewWaitsForTheStrokeOfThisOne)
{
    SelectPen();
    CMangaCanvas other(m_engine.get(), m_canvas.GetHolder());
    other.ResizeView(200, 150);
    const WString path = GetTempFolder() + u"canvas_thread_time_lapse.png";
    CTimeLapse recorder;
    ASSERT_TRUE(recorder.Open(path, 64, 64, 1000, false, false, true));
    {
        std::lock_guard<std::recursive_mutex> hold(m_canvas.GetView()->GetSegments().GetMutex());
        m_thread.Press(40, 60, m_pen, -1, kContactMouse);
        for (int i = 1; i <= 20; ++i)
            m_thread.Move(40 + 10 * i, 60, m_pen, -1, kContactMouse);
        EXPECT_FALSE(recorder.Capture(other, 1));
    }
    ASSERT_TRUE(WaitAllRun());
    EXPECT_FALSE(recorder.Capture(other, 1));
    EXPECT_EQ(recorder.GetWriter().GetFramesWritten(), 0);
    m_thread.Release(240, 60, m_pen, -1, kContactMouse);
    ASSERT_TRUE(WaitDrained());
    EXPECT_TRUE(recorder.Capture(other, 1));
    EXPECT_EQ(recorder.GetWriter().GetFramesWritten(), 1);
    recorder.Finish();
    RemoveFile(path);
}

// A polygon selection's last point held down past the long press while the
// press is queued: the window's upkeep tick leaves the tool input to the
// worker (it reports nothing and changes nothing on its own thread), and the
// worker, in turn with the pen events, finishes the polygon as the long
// press does.
TEST_F(CanvasThreadTest, TheLongPressOfAQueuedPressIsCheckedOnTheWorker)
{
    PressPolygonPoint();
    ASSERT_TRUE(WaitAllRun());
    ASSERT_TRUE(m_thread.IsBusy());
    bool longHold = true;
    EXPECT_EQ(TickPastLongPress(longHold), 0u);
    EXPECT_FALSE(longHold);
    ASSERT_TRUE(WaitAllRun());
    m_thread.Release(70, 100, m_pen, -1, kContactMouse);
    ASSERT_TRUE(WaitDrained());
    EXPECT_NE(m_thread.GetUpdateFlags() & 0x100u, 0u) << "the long press fired on the worker";
    EXPECT_TRUE(m_canvas.GetEdit()->GetPolyline().empty());
    EXPECT_EQ(m_canvas.GetDoc()->GetCurrentSelectMask()->GetMask().GetPixel(70, 40).m_v, 255);
}

// The same long press on the GUI thread (threaded drawing off) while
// another view of the document has a press under way: it would finish the
// polygon into the document that view draws on, so it waits for the tick
// after that view's release.
TEST_F(CanvasThreadTest, TheLongPressWaitsWhileAnotherViewOfTheDocumentDraws)
{
    SetThreaded(false);
    CMangaCanvas other(m_engine.get(), m_canvas.GetHolder());
    other.ResizeView(200, 150);
    PressPolygonPoint();
    ASSERT_FALSE(m_thread.IsBusy());
    other.PenDown(10, 10, m_pen, -1, kContactMouse);
    ASSERT_TRUE(m_canvas.IsDocumentHeld());
    bool longHold = true;
    EXPECT_EQ(TickPastLongPress(longHold), 0u);
    EXPECT_FALSE(longHold);
    EXPECT_EQ(m_canvas.GetEdit()->GetPolyline().size(), 3u);
    other.PenUp(10, 10, m_pen, -1, kContactMouse);
    ASSERT_FALSE(m_canvas.IsDocumentHeld());
    EXPECT_NE(TickPastLongPress(longHold) & 0x100u, 0u);
    EXPECT_TRUE(longHold);
    EXPECT_TRUE(m_canvas.GetEdit()->GetPolyline().empty());
    m_thread.Release(70, 100, m_pen, -1, kContactMouse);
}

TEST_F(CanvasThreadTest, TheDestructorStopsARunningWorker)
{
    auto thread = std::make_unique<VornelCanvasThread>();
    thread->SetCanvas(&m_canvas);
    thread->Press(1, 1, m_pen, -1, kContactMouse);
    EXPECT_TRUE(thread->isRunning());
    thread.reset();
    // The press ran or was dropped with the queue; either way the canvas is
    // this thread's again.
    m_canvas.ResetContacts();
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
}

} // namespace
} // namespace vask
