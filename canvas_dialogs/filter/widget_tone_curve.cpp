/*
 * Mouse events go to the curve editor in whole widget pixels, and each is followed by an immediate
 * repaint that renders the editor's state into an off-screen image and copies it to the widget.
 * Image and editor take the same size on a resize, so pointer and curve share coordinates.
 */
#include "canvas_dialogs/filter/widget_tone_curve.h"

#include "_manga/core/ui_scale.h"
#include "canvas_dialogs/filter/dialog_filter_tone_curve.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The pointer in whole pixels, halves rounded upward.
QPoint roundedPos(const QMouseEvent* event)
{
    // A plain cast would cut toward zero; floor keeps one rule on both sides: 2.5 gives 3, -2.5
    // gives -2.
    return QPoint(static_cast<int>(std::floor(event->localPos().x() + 0.5)),
                  static_cast<int>(std::floor(event->localPos().y() + 0.5)));
}

} // namespace

WidgetToneCurve::WidgetToneCurve(QWidget* parent) : QWidget(parent), m_image(256, 256)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without tracking Qt sends moves only while a button is down, and the hover cursors below
    // would not change.
    setMouseTracking(true);
}

QSize WidgetToneCurve::sizeHint() const
{
    return QSize(vask::ScaleUI(256), vask::ScaleUI(256));
}

void WidgetToneCurve::paintEvent(QPaintEvent*)
{
    m_editor.Render(m_image);
    QPainter painter(this);
    m_image.DrawAt(&painter, 0, 0);
}

void WidgetToneCurve::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = roundedPos(event);
    m_editor.MouseDown(p.x(), p.y());
    repaint();
}

void WidgetToneCurve::mouseReleaseEvent(QMouseEvent*)
{
    m_editor.MouseUp();
    repaint();
    if (DialogFilterToneCurve::s_dialog != nullptr)
        DialogFilterToneCurve::s_dialog->updatePreview();
}

void WidgetToneCurve::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = roundedPos(event);
    m_editor.MouseMove(p.x(), p.y());
    repaint();
    const vask::CToneCurve& curve = m_editor.m_curves[m_editor.m_channel];
    // Points are tested first, since a spot near a point can also be near the curve.
    if (m_editor.m_editor.IsNearPoint(curve, p.x(), p.y()))
        setCursor(Qt::SizeAllCursor);
    else if (m_editor.m_editor.IsNearCurve(curve, p.x(), p.y()))
        setCursor(Qt::CrossCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void WidgetToneCurve::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_image.Resize(width(), height());
    m_editor.SetSize(width(), height());
}
