/*
 * Lets the user drag a colour in a picker and hands it to a document as its background. Press and
 * move change just the picker and its picture; the document is written on release, after which the
 * optional callback runs. Without a canvas the same gestures work, but the colour stays in the
 * picker.
 */
#include "panels/widget_color_bg.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "host/window_host.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_canvas.h"

#include <QMouseEvent>
#include <QPainter>

WidgetColorBG::WidgetColorBG(WidgetCanvas* canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas)
{
    // Tracking delivers moves with no button held, so the picker hears of hovering as well as
    // dragging.
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_picker.Reset();
}

QSize WidgetColorBG::sizeHint() const
{
    return QSize(vask::ScaleUI(200), vask::ScaleUI(170));
}

void WidgetColorBG::applyColor()
{
    if (m_canvas == nullptr)
        return;
    m_canvas->mangaCanvas()->GetDoc()->SetBackgroundColor(m_picker.GetColor());
    m_canvas->onUpdateDirty();
}

void WidgetColorBG::repaintIfCanvas()
{
    CWindowHost* main = UIHub::instance()->m_mainWindow;
    // The canvas tested here is the main window's current one, which need not be the one this
    // picker edits.
    if (main != nullptr && main->currentCanvas() != nullptr)
        repaint();
}

void WidgetColorBG::paintEvent(QPaintEvent*)
{
    m_picker.Render(palette().window().color().rgba());
    QPainter painter(this);
    m_picker.m_view.DrawAt(&painter, m_picker.m_boxRect.x, m_picker.m_boxRect.y);
}

void WidgetColorBG::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    m_picker.MouseDown(p.x(), p.y());
    repaint();
}

void WidgetColorBG::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    m_picker.MouseMove(p.x(), p.y());
    repaint();
}

void WidgetColorBG::mouseReleaseEvent(QMouseEvent*)
{
    m_picker.MouseUp();
    repaint();
    // The colour is applied before the callback, so the callback finds the document already
    // updated.
    applyColor();
    if (m_callback != nullptr)
        m_callback();
}

void WidgetColorBG::resizeEvent(QResizeEvent*)
{
    m_picker.Resize(width(), height(), vask::GetUIScale());
    // A picker that is not yet initialised asks for no repaint of its own here.
    if (m_picker.IsInitialised())
        repaintIfCanvas();
}
