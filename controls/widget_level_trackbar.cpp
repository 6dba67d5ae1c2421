/*
 * Feeds mouse events to the knob model, repaints, and tells the owner through optional callbacks.
 * Knob positions live in the model alone.
 */
#include "controls/widget_level_trackbar.h"

#include "_manga/core/ui_scale.h"

#include <QMouseEvent>
#include <QPainter>

WidgetLevelTrackbar::WidgetLevelTrackbar(int kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    // Set once, with no resize handler: the fixed size policy holds the widget to sizeHint, which
    // must keep these same numbers.
    m_model.SetGeometry(0, 0, vask::ScaleUI(200), vask::ScaleUI(20));
    m_model.SetRange(0, 255, 255);
    if (kind == 2) {
        m_model.AddValue(0);
        m_model.AddValue(255);
    } else if (kind == 3) {
        m_model.AddValue(0);
        m_model.AddValue(128);
        m_model.AddValue(255);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WidgetLevelTrackbar::sizeHint() const
{
    return QSize(vask::ScaleUI(200), vask::ScaleUI(20));
}

void WidgetLevelTrackbar::recentre()
{
    // Knob 1 is the middle one; without its exclusion, dragging it would snap it back to the
    // centre.
    if (m_kind == 3 && m_model.IsDragging() && m_model.DragIndex() != 1)
        m_model.CenterValue(1);
}

void WidgetLevelTrackbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_model.Draw(&painter, vask::GetUIScale());
}

void WidgetLevelTrackbar::mousePressEvent(QMouseEvent* event)
{
    m_model.MouseDown(event->pos().x(), event->pos().y());
    // Recentred before the repaint and the callback, so both see the final knobs.
    recentre();
    repaint();
    if (m_onPress != nullptr)
        m_onPress();
}

void WidgetLevelTrackbar::mouseMoveEvent(QMouseEvent* event)
{
    m_model.MouseMove(event->pos().x(), event->pos().y());
    // A move without a drag repaints but does not notify.
    if (m_model.IsDragging()) {
        recentre();
        if (m_onMove != nullptr)
            m_onMove();
    }
    repaint();
}

void WidgetLevelTrackbar::mouseReleaseEvent(QMouseEvent*)
{
    m_model.MouseUp();
    repaint();
    if (m_onRelease != nullptr)
        m_onRelease();
}
