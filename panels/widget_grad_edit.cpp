/*
 * Passes mouse and paint events to m_bar, which draws the current gradient and holds the selected
 * and the dragged stop. A press refreshes the property panel, and a drag repaints the bar and
 * updates the position label. The release then refreshes the dialog and, in mode 1, the map
 * preview.
 */
#include "panels/widget_grad_edit.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/gradient/gradient.h"
#include "panels/dialog_grad_edit.h"
#include "panels/widget_grad_prop.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Rounds to the nearest pixel, halves away from zero: 10.5 becomes 11, where a cast alone would
// give 10.
QPoint roundedPosition(const QMouseEvent* event)
{
    return QPoint(static_cast<int>(std::lround(event->localPos().x())),
                  static_cast<int>(std::lround(event->localPos().y())));
}

} // namespace

WidgetGradEdit::WidgetGradEdit(QWidget* parent, DialogGradEdit* dialog) : QWidget(parent), m_dialog(dialog)
{
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // on hover.
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

WidgetGradEdit::~WidgetGradEdit() = default;

QSize WidgetGradEdit::sizeHint() const
{
    return QSize(1, vask::ScaleUI(60));
}

void WidgetGradEdit::showEvent(QShowEvent*)
{
}

void WidgetGradEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const uint32_t background = palette().brush(QPalette::Window).color().rgba();
    vask::CGradient* gradient = currentGradient();
    if (gradient == nullptr) {
        painter.fillRect(rect(), QColor::fromRgba(background));
        return;
    }
    m_bar.Paint(&painter, *vask::GetMangaEngine()->GetBrushEnv(), *gradient, background, 0, 0);
}

void WidgetGradEdit::resizeEvent(QResizeEvent*)
{
    m_bar.Resize(width(), height());
}

void WidgetGradEdit::mousePressEvent(QMouseEvent* event)
{
    const vask::CGradient* gradient = currentGradient();
    if (gradient == nullptr)
        return;
    const QPoint p = roundedPosition(event);
    m_bar.MousePress(*gradient, p.x(), p.y());
    m_dialog->m_prop->update();
    m_dialog->m_prop->updateControl();
}

void WidgetGradEdit::mouseMoveEvent(QMouseEvent* event)
{
    vask::CGradient* gradient = currentGradient();
    if (gradient == nullptr)
        return;
    const QPoint p = roundedPosition(event);
    m_bar.MouseMove(*gradient, p.x(), p.y());
    // -1 means that no stop is being dragged, so a plain hover asks for no repaint.
    if (m_bar.m_dragged != -1)
        update();
    // HoverStop needs a place to write its result; only its yes or no is used here.
    int hovered = -1;
    setCursor(m_bar.HoverStop(*gradient, p.x(), p.y(), hovered) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    m_dialog->m_prop->updatePosition();
}

void WidgetGradEdit::mouseReleaseEvent(QMouseEvent*)
{
    m_bar.MouseRelease();
    m_dialog->refresh();
    m_dialog->m_prop->updateControl();
    if (m_dialog->m_mode == 1)
        previewGradientMap();
}
