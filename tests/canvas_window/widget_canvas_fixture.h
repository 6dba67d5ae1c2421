// A canvas window over a 400 x 300 document of one colour layer, the view
// at zoom 1 with document (0, 0) at window (0, 0), a pen brush of size 12
// in black on white (a right-button press picks the colour under it), and
// helpers that send it mouse and tablet events. One main window for the
// whole program (the canvas windows ask it for their options).
#pragma once

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/tablet_state.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/image/image.h"
#include "_manga/image/image_block_pool.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include "host/window_host.h"
#include "tests/support/main_window_host.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/wait_until.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTabletEvent>
#include <QTest>
#include <QTouchDevice>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>

class WidgetCanvasTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        theWindowHost();
        static vask::CBrushInfo brush;  // the engine keeps pointing at it
        brush.SetTypePen();
        brush.SetSize(12.0, true);
        vask::GetMangaEngine()->SelectBrush(&brush);
    }

    void SetUp() override
    {
        vask::GetMangaEngine()->GetBrushEnv()->ResetColors();
        vask::GetMangaEngine()->GetSettings()->m_eventThread = threaded() ? 1 : 0;
        vask::GetMangaEngine()->GetSettings()->SetTabletApi(0);
        m_canvas = std::make_unique<WidgetCanvas>(nullptr, nullptr);
        controller()->ResetDocument(400, 300, 4, 350);
        if (threaded())
            placeInMainWindow();
        m_canvas->resize(420, 320);
        m_canvas->placed = true;
        m_canvas->updateLayout();
        controller()->GetView()->GetViewTransform()->SetZoom(1.0);
        controller()->GetView()->PlacePointAt(0.0, 0.0, 0, 0);
    }

    void TearDown() override
    {
        if (m_sub != nullptr && m_canvas != nullptr)
            theWindowHost()->widgetCentral()->mdiArea()->removeSubWindow(m_canvas.get());
        delete m_sub;
        m_canvas.reset();
        vask::GetMangaEngine()->GetSettings()->m_eventThread = 0;
    }

    virtual bool threaded() const { return false; }

    // The canvas window made the current subwindow of the shown main window,
    // its content 420 x 320, as the program places every canvas window: the
    // main window's own writes of what a canvas thread reads (tool choices,
    // the option read-back, the start-up restore's tool choice) wait while
    // one of its canvas windows draws, and a window outside it would not count.
    void placeInMainWindow()
    {
        QMdiArea* area = theWindowHost()->widgetCentral()->mdiArea();
        // The layout an earlier test left pending (a bar it hid) is done
        // first: done later, it would fit this maximized subwindow to the
        // area mid-test.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_sub = area->addSubWindow(m_canvas.get());
        m_sub->show();
        m_sub->resize(m_sub->size() - m_canvas->size() + QSize(420, 320));
        area->setActiveSubWindow(m_sub);
    }

    vask::CMangaCanvas* controller() const { return m_canvas->mangaCanvas(); }
    vask::CMangaLayer* layer() const
    {
        vask::CMangaDoc* doc = controller()->GetDoc();
        return doc->GetLayer(doc->GetCurrentIndex());
    }
    int undoCount() const { return controller()->GetHolder()->GetUndo()->GetCount(); }
    vask::TPaintedPixels painted() const { return vask::CountPainted(layer()->m_image32); }

    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(x, y), type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(m_canvas.get(), &e);
    }

    void drag(int x0, int y0, int x1, int y1)
    {
        mouse(QEvent::MouseButtonPress, x0, y0);
        for (int i = 1; i <= 10; ++i)
            mouse(QEvent::MouseMove, x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
        mouse(QEvent::MouseButtonRelease, x1, y1);
    }

    void tablet(QEvent::Type type, double x, double y, double pressure)
    {
        QTabletEvent e(type, QPointF(x, y), QPointF(x, y), QTabletEvent::Stylus, QTabletEvent::Pen, pressure, 0, 0,
                       0.0, 0.0, 0, Qt::NoModifier, 1, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(m_canvas.get(), &e);
    }

    // Runs the event loop (the brush timer among it) until the thread's
    // queue is empty, then once more for what its end posted.
    void drain()
    {
        vask::VornelCanvasThread* thread = m_canvas->canvasThread;
        EXPECT_TRUE(vask::WaitUntil([thread] {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            return !thread->IsBusy();
        }));
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // Runs the event loop until the view shows ink at the point (its blue
    // under half: the page is white, the pen black) and, when asked, its
    // dirty list is empty; whether it does. Both are read under the view's
    // lock, under which a canvas thread shows what it drew on the layer.
    bool waitForInkInView(int x, int y, bool clean)
    {
        vask::CMangaView* view = controller()->GetView();
        const auto shown = [&] {
            std::lock_guard<std::mutex> lock(view->GetViewMutex());
            return (view->GetViewImage()->GetPixel(x, y).m_v & 0xFFu) < 128u &&
                   (!clean || view->GetDirtyList().Count() == 0);
        };
        return vask::WaitUntil([&shown] {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            return shown();
        });
    }

    std::unique_ptr<WidgetCanvas> m_canvas;
    QPointer<QMdiSubWindow> m_sub;
};

// Touch on and the window shown: a quick two-finger tap undoes.
class WidgetCanvasTouchTest : public WidgetCanvasTest
{
protected:
    // The pixel the undo of prepareUndoShortOfMemory brings back.
    static constexpr uint32_t kUndonePixel = 0xFF3060C0u;

    void SetUp() override
    {
        WidgetCanvasTest::SetUp();
        vask::GetMangaEngine()->SetSingleTouchPaint(true);
        m_canvas->show();
    }
    void TearDown() override
    {
        vask::GetMangaEngine()->SetSingleTouchPaint(false);
        WidgetCanvasTest::TearDown();
    }
    static QTouchDevice* device()
    {
        static QTouchDevice* d = QTest::createTouchDevice();
        return d;
    }

    static uint32_t frozenClock() { return 1000000; }

    // The tile a restore would make again, refused as a machine short of memory would.
    static void* refuseTileBlocks(size_t bytes) { return bytes >= 65536 ? nullptr : std::malloc(bytes); }

    // Tap undo on, under a clock that makes any touch quick enough for a
    // tap; one undo record whose restore needs a fresh tile (kUndonePixel at
    // 10, 10), and no pooled tile to take instead.
    void prepareUndoShortOfMemory()
    {
        controller()->SetClock(&frozenClock);
        controller()->GetDoc()->GetSettings()->m_doubleTapUndo = 1;
        vask::CImageTile32& image = layer()->m_image32;
        image.SetPixel(10, 10, vask::TPixel32{kUndonePixel});
        vask::CMangaUndo* undo = controller()->GetHolder()->GetUndo();
        ASSERT_TRUE(undo->PushRect32(image, vask::TRect(0, 0, 128, 128), controller()->GetDoc()->GetCurrentIndex(),
                                     "Paint"));
        image.ClearTile(0, 0);
        ASSERT_EQ(image.m_tiles[0], nullptr);
        while (void* block = vask::TakePooledImageBlock(65536, false))
            std::free(block);
    }

    // Two fingers at (100, 100) and (200, 100), pressed or lifted, sent to
    // the canvas window itself: a window inside the hidden main window gets
    // no touch from the platform.
    void twoFingers(QEvent::Type type, Qt::TouchPointState state)
    {
        QList<QTouchEvent::TouchPoint> points;
        for (int id : {1, 2}) {
            QTouchEvent::TouchPoint point(id);
            point.setState(state);
            point.setPos(QPointF(100 * id, 100));
            points.append(point);
        }
        QTouchEvent e(type, device(), Qt::NoModifier, state, points);
        QApplication::sendEvent(m_canvas.get(), &e);
    }

    void twoFingerTap()
    {
        twoFingers(QEvent::TouchBegin, Qt::TouchPointPressed);
        twoFingers(QEvent::TouchEnd, Qt::TouchPointReleased);
    }
};
