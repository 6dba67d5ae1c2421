/*
 * Three bar widgets that differ in their model and share the mouse handling through templates. An
 * event goes to the model first, then the bar is redrawn, then the owner is called, so a callback
 * already finds the model updated.
 */
#include "controls/widget_trackbar_simple.h"

#include "_manga/core/ui_scale.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

void notifyBarOwner(TTrackbarNotify notification)
{
    if (notification != nullptr)
        notification();
}

void setBarPolicy(QWidget* bar)
{
    bar->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

// The width of 1 is only a lower bound: under MinimumExpanding the layout stretches the bar to the
// room it has, while the height stays fixed.
QSize barSizeHint()
{
    return QSize(1, vask::ScaleUI(16));
}

// The three mouse steps every one-value bar shares: the model's step, a
// repaint, then the owner's notification.
template <typename TBar>
void barPress(TBar* bar, QMouseEvent* event)
{
    // TBar needs an m_model with these mouse calls and the members of TTrackbarNotifications.
    // repaint draws at once, unlike update, so the bar shows its new state even if the owner's
    // callback takes long.
    bar->m_model.MouseDown(event->pos().x(), event->pos().y());
    bar->repaint();
    notifyBarOwner(bar->m_onPress);
}

template <typename TBar>
void barMove(TBar* bar, QMouseEvent* event)
{
    // There is no drag test here, unlike in WidgetLevelTrackbar: the owner hears of every move
    // event that arrives.
    bar->m_model.MouseMove(event->pos().x(), event->pos().y());
    bar->repaint();
    notifyBarOwner(bar->m_onMove);
}

template <typename TBar>
void barRelease(TBar* bar)
{
    bar->m_model.MouseUp();
    bar->repaint();
    notifyBarOwner(bar->m_onRelease);
}

} // namespace

WidgetTrackbarSimple::WidgetTrackbarSimple(QWidget* parent) : QWidget(parent)
{
    m_model.SetRange(0, 255, 255);
    m_model.AddValue(255);
    setBarPolicy(this);
}

QSize WidgetTrackbarSimple::sizeHint() const
{
    return barSizeHint();
}

void WidgetTrackbarSimple::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_model.Draw(&painter, vask::GetUIScale());
}

void WidgetTrackbarSimple::resizeEvent(QResizeEvent*)
{
    // The origin is 0, 0 because the mouse steps pass widget coordinates on unchanged.
    m_model.SetGeometry(0, 0, width(), height());
}

void WidgetTrackbarSimple::mousePressEvent(QMouseEvent* event)
{
    barPress(this, event);
}

void WidgetTrackbarSimple::mouseMoveEvent(QMouseEvent* event)
{
    barMove(this, event);
}

void WidgetTrackbarSimple::mouseReleaseEvent(QMouseEvent*)
{
    barRelease(this);
}

WidgetTrackbarSimple2::WidgetTrackbarSimple2(QWidget* parent) : QWidget(parent)
{
    setBarPolicy(this);
}

QSize WidgetTrackbarSimple2::sizeHint() const
{
    return barSizeHint();
}

void WidgetTrackbarSimple2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_model.Draw(&painter);
}

void WidgetTrackbarSimple2::resizeEvent(QResizeEvent*)
{
    m_model.SetGeometry(0, 0, width(), height());
    // Comes after SetGeometry so that the position is worked out from the new size.
    m_model.UpdatePosition();
}

void WidgetTrackbarSimple2::mousePressEvent(QMouseEvent* event)
{
    barPress(this, event);
}

void WidgetTrackbarSimple2::mouseMoveEvent(QMouseEvent* event)
{
    barMove(this, event);
}

void WidgetTrackbarSimple2::mouseReleaseEvent(QMouseEvent*)
{
    barRelease(this);
}

WidgetTrackbarStep::WidgetTrackbarStep(QWidget* parent) : QWidget(parent)
{
    setBarPolicy(this);
}

QSize WidgetTrackbarStep::sizeHint() const
{
    return barSizeHint();
}

void WidgetTrackbarStep::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_model.Draw(&painter);
}

void WidgetTrackbarStep::resizeEvent(QResizeEvent*)
{
    // This model gets only the new geometry, with no separate position update as in
    // WidgetTrackbarSimple2.
    m_model.SetGeometry(0, 0, width(), height());
}

void WidgetTrackbarStep::mousePressEvent(QMouseEvent* event)
{
    barPress(this, event);
}

void WidgetTrackbarStep::mouseMoveEvent(QMouseEvent* event)
{
    barMove(this, event);
}

void WidgetTrackbarStep::mouseReleaseEvent(QMouseEvent*)
{
    // The release passes no pointer position, so the model has only the earlier press and moves to
    // go by.
    barRelease(this);
}
