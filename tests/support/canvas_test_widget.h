// A canvas window for tests: hands its Qt pointer events to a canvas event
// thread through the contact layer, repaints from the dirty list after each
// one, paints the view and then the overlay segments, and records the
// rectangles it painted. A resize while the thread is busy waits until the
// queue has drained (the worker owns the view's images meanwhile).
#pragma once

#include "_manga/canvas/manga_view.h"
#include "_manga/engine/canvas_repaint.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "platform/canvas_input_qt.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QResizeEvent>
#include <QWidget>

#include <vector>

namespace vask {

class CanvasTestWidget : public QWidget {
public:
    CanvasTestWidget(CMangaCanvas* canvas, VornelCanvasThread* thread)
        : m_canvas(canvas), m_thread(thread), m_input(thread, canvas->GetEngine()->GetTablet())
    {
        setAttribute(Qt::WA_AcceptTouchEvents);
        // Hover moves reach the canvas too.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        thread->SetCanvas(canvas);
    }

    const std::vector<QRect>& GetPainted() const { return m_painted; }
    // The rectangles of the painted regions, paint by paint.
    const std::vector<std::vector<QRect>>& GetPaintedRegions() const { return m_paintedRegions; }
    void ClearPainted()
    {
        m_painted.clear();
        m_paintedRegions.clear();
    }
    uint32_t GetFlags() const { return m_flags; }
    int GetShapesPainted() const { return m_shapes; }
    bool HasPendingResize() const { return m_pendingResize; }

    // The brush timer's work: repaint, and a deferred resize once the queue drained.
    void Tick()
    {
        m_canvas->RepaintDirty(this);
        if (m_pendingResize && !m_thread->IsBusy()) {
            m_pendingResize = false;
            m_canvas->ResizeView(width(), height());
        }
    }

protected:
    bool event(QEvent* event) override
    {
        if (!m_input.HandleEvent(event))
            return QWidget::event(event);
        m_flags |= m_input.GetFlags();
        m_canvas->RepaintDirty(this);
        return true;
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_canvas->PaintView(&painter, event);
        m_shapes += PaintDebugShapes(&painter, m_canvas->GetView()->GetSegments());
        m_painted.push_back(event->rect());
        m_paintedRegions.emplace_back(event->region().begin(), event->region().end());
    }

    void resizeEvent(QResizeEvent* event) override
    {
        if (m_thread->IsBusy()) {
            m_pendingResize = true;
            return;
        }
        m_canvas->ResizeView(event->size().width(), event->size().height());
    }

private:
    CMangaCanvas* m_canvas;       // not owned
    VornelCanvasThread* m_thread; // not owned
    CCanvasInputQt m_input;
    std::vector<QRect> m_painted;
    std::vector<std::vector<QRect>> m_paintedRegions;
    uint32_t m_flags = 0;
    int m_shapes = 0;
    bool m_pendingResize = false;
};

} // namespace vask
