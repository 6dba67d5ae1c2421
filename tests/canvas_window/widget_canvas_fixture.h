// A canvas window over a 400 x 300 document of one colour layer, the view
// at zoom 1 with document (0, 0) at window (0, 0), a pen brush of size 12,
// and helpers that send it mouse and tablet events. One main window for the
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
#include "canvas_window/widget_canvas.h"

#include "host/window_host.h"
#include "tests/support/main_window_host.h"
#include "tests/support/painted_pixels.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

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
        vask::GetMangaEngine()->GetSettings()->m_eventThread = threaded() ? 1 : 0;
        vask::GetMangaEngine()->GetSettings()->SetTabletApi(0);
        m_canvas = std::make_unique<WidgetCanvas>(nullptr, nullptr);
        controller()->ResetDocument(400, 300, 4, 350);
        m_canvas->resize(420, 320);
        m_canvas->placed = true;
        m_canvas->updateLayout();
        controller()->GetView()->GetViewTransform()->SetZoom(1.0);
        controller()->GetView()->PlacePointAt(0.0, 0.0, 0, 0);
    }

    void TearDown() override
    {
        m_canvas.reset();
        vask::GetMangaEngine()->GetSettings()->m_eventThread = 0;
    }

    virtual bool threaded() const { return false; }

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

    // Runs the event loop (the brush timer among it) until the thread's queue is empty.
    void drain()
    {
        for (int i = 0; i < 5000 && m_canvas->canvasThread->IsBusy(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    std::unique_ptr<WidgetCanvas> m_canvas;
};
