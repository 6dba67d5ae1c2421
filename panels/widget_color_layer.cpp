/*
 * Ties a colour picker to the current layer. The layer is looked up afresh through hub, main
 * window, canvas and document at each use, so no pointer outlives a change of canvas or layer, and
 * a missing link makes the operation do nothing. updateColor() carries the colour from layer to
 * picker, applyColor() from picker to layer, and the mouse handlers apply it while the drag is
 * still running.
 */
#include "panels/widget_color_layer.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "host/window_host.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

WidgetCanvas* currentCanvas()
{
    CWindowHost* main = UIHub::instance()->m_mainWindow;
    return main != nullptr ? main->currentCanvas() : nullptr;
}

// The current canvas's current layer, or null.
vask::CMangaLayer* currentLayer()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return nullptr;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    if (doc == nullptr)
        return nullptr;
    const int32_t index = doc->GetCurrentIndex();
    // The index is checked at both ends: with 3 layers 0 to 2 pass, while -1 or 3 gives null.
    return index >= 0 && index < doc->GetLayerCount() ? doc->GetLayer(index) : nullptr;
}

} // namespace

WidgetColorLayer::WidgetColorLayer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_picker.Reset();
}

QSize WidgetColorLayer::sizeHint() const
{
    return QSize(vask::ScaleUI(128), vask::ScaleUI(100));
}

void WidgetColorLayer::updateColor()
{
    // Switching layer editing off is treated like having no layer, so one test below covers both
    // cases.
    vask::CMangaLayer* layer = m_editsLayer ? currentLayer() : nullptr;
    if (layer == nullptr)
        return;
    m_picker.SetColor(layer->GetProp().m_color);
    repaint();
}

void WidgetColorLayer::applyColor()
{
    vask::CMangaLayer* layer = m_editsLayer ? currentLayer() : nullptr;
    if (layer == nullptr)
        return;
    layer->GetProp().m_color = m_picker.GetColor();
    // The canvas needs no null test here, because the layer was just reached through it.
    currentCanvas()->onUpdateDirty();
}

void WidgetColorLayer::paintEvent(QPaintEvent*)
{
    m_picker.Render(palette().window().color().rgba());
    // The conversion works on the picker's rendered view, so it has to stand between Render() and
    // DrawAt().
    ConvertForCanvasDisplay(currentCanvas(), m_picker.m_view);
    QPainter painter(this);
    m_picker.m_view.DrawAt(&painter, m_picker.m_boxRect.x, m_picker.m_boxRect.y);
}

void WidgetColorLayer::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    m_picker.MouseDown(p.x(), p.y());
    repaint();
    applyColor();
}

void WidgetColorLayer::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    m_picker.MouseMove(p.x(), p.y());
    repaint();
    // Mouse tracking sends moves without a button too. Without this test, merely hovering would
    // write the layer's colour and redraw the canvas.
    if (m_picker.m_dragBox || m_picker.m_dragHue)
        applyColor();
}

void WidgetColorLayer::mouseReleaseEvent(QMouseEvent*)
{
    m_picker.MouseUp();
    repaint();
    applyColor();
    if (m_callback != nullptr)
        m_callback();
}

void WidgetColorLayer::resizeEvent(QResizeEvent*)
{
    m_picker.Resize(width(), height(), vask::GetUIScale());
    // After a resize the picker takes its colour from the layer again; with editing off,
    // updateColor() returns at once and the picker keeps its own.
    if (m_picker.IsInitialised())
        updateColor();
}
