/*
 * Shows an image that is kept at the widget's size and drawn unscaled from the top left corner.
 */
#include "panels/widget_bs.h"

#include "_manga/core/ui_scale.h"

#include <QPainter>
#include <QResizeEvent>

WidgetBS::WidgetBS(QWidget* parent) : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QSize WidgetBS::sizeHint() const
{
    return QSize(vask::ScaleUI(400), vask::ScaleUI(120));
}

void WidgetBS::fillChecker()
{
    view.FillChecker(vask::TPixel32{0xFFFFFFFFu}, vask::TPixel32{0xFFE8E8E8u}, 16);
}

void WidgetBS::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    view.DrawAt(&painter, 0, 0);
}

// The empty mouse handlers leave events accepted, whereas QWidget's own would pass them on to the
// parent.
void WidgetBS::mousePressEvent(QMouseEvent*)
{
}

void WidgetBS::mouseReleaseEvent(QMouseEvent*)
{
}

void WidgetBS::mouseMoveEvent(QMouseEvent*)
{
}

void WidgetBS::resizeEvent(QResizeEvent* event)
{
    view.Resize(event->size().width(), event->size().height());
    // Resizing discards the drawn stroke, so the checker is laid down before the repaint.
    fillChecker();
    repaint();
}
