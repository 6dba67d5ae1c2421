/*
 * Turns drags in the picker into the brush's fore colour and follows that colour when it changes
 * elsewhere. While a drag runs, each move writes the colour and refreshes the edits beside it. The
 * palette, the gradient preview and the gradient editor wait for the release, which keeps the
 * moves cheap.
 */
#include "panels/widget_color_picker.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "panels/dialog_grad_edit.h"
#include "host/window_host.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_color.h"
#include "panels/widget_palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

void refreshColorInfo()
{
    if (WidgetColor* color = UIHub::instance()->m_widgetColor)
        color->m_info->updateControl();
}

} // namespace

WidgetColorPicker::WidgetColorPicker(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_picker.Reset();
    m_picker.SetKind(1);
}

QSize WidgetColorPicker::sizeHint() const
{
    return QSize(vask::ScaleUI(128), vask::ScaleUI(100));
}

void WidgetColorPicker::setPickerType(int kind)
{
    // The kind is set before the layout, so that Resize() already works for the new shape.
    m_picker.SetKind(kind);
    relayout();
    repaint();
}

void WidgetColorPicker::relayout()
{
    m_picker.Resize(width(), height(), vask::GetUIScale());
    if (m_picker.IsInitialised())
        updateColor();
    else
        refreshColorInfo();
}

void WidgetColorPicker::updateColor()
{
    // This direction just reads the brush environment, so following the fore colour never writes
    // it back.
    m_picker.SetColor(vask::GetMangaEngine()->GetBrushEnv()->GetForeColor());
    repaint();
}

void WidgetColorPicker::paintEvent(QPaintEvent*)
{
    m_picker.Render(palette().window().color().rgba());
    CWindowHost* main = UIHub::instance()->m_mainWindow;
    if (main != nullptr)
        ConvertForCanvasDisplay(main->currentCanvas(), m_picker.m_view);
    QPainter painter(this);
    m_picker.m_view.DrawAt(&painter, 0, 0);
}

void WidgetColorPicker::applyPicked()
{
    // An alpha of 0 would choose the transparent colour instead, so the picked colour is made
    // opaque: 0x00FF8000 becomes 0xFFFF8000.
    vask::GetMangaEngine()->GetBrushEnv()->SetForeColor(m_picker.GetColor() | 0xFF000000u);
    repaint();
    refreshColorInfo();
}

void WidgetColorPicker::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    m_picker.MouseDown(p.x(), p.y());
    // A press that starts no drag on the box or the hue control leaves the fore colour as it is.
    if (isDragging())
        applyPicked();
}

void WidgetColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    m_picker.MouseMove(p.x(), p.y());
    if (isDragging())
        applyPicked();
}

void WidgetColorPicker::mouseReleaseEvent(QMouseEvent*)
{
    // The drag state is taken before MouseUp() ends the gesture; the rest of this method depends
    // on whether this release closes a drag.
    const bool dragged = isDragging();
    m_picker.MouseUp();
    if (!dragged)
        return;
    // The last colour is stored first, because the refreshes below are to show the final choice.
    applyPicked();
    UIHub* hub = UIHub::instance();
    if (hub->m_widgetPalette != nullptr)
        hub->m_widgetPalette->syncPalette();
    if (hub->m_mainWindow != nullptr)
        hub->m_mainWindow->updateGradPreview(0);
    refreshGradientEditor();
}

void WidgetColorPicker::resizeEvent(QResizeEvent*)
{
    relayout();
}
