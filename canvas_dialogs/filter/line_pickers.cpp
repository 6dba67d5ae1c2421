/*
 * Turns the mouse position in a small square into a point from 0 to 1 across and down. The base
 * class handles the mouse and writes through two pointers to the derived class's statics, which
 * paintEvent reads back, so the point outlives the widget. Press and move repaint only the picker;
 * the release also runs the open dialog's preview through requestPreview.
 */
#include "canvas_dialogs/filter/line_pickers.h"

#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/raster/disc.h"
#include "_manga/raster/line_draw.h"
#include "canvas_dialogs/filter/dial_drawing.h"
#include "canvas_dialogs/filter/dialog_filter_lines.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Needed because a drag that leaves the widget still sends moves, with negative positions or ones
// past the far edge.
double clampUnit(double v)
{
    return std::min(std::max(v, 0.0), 1.0);
}

} // namespace

// x and y are written on each pick and must outlive the widget; both derived classes pass their
// own statics.
WidgetLinePicker::WidgetLinePicker(double* x, double* y, QWidget* parent) : QWidget(parent), m_x(x), m_y(y)
{
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WidgetLinePicker::sizeHint() const
{
    return QSize(vask::ScaleUI(150), vask::ScaleUI(150));
}

// On a widget 150 wide, x 75 gives 0.5 and x -10 gives 0. The cast to double prevents an integer
// division.
void WidgetLinePicker::setFromPoint(QMouseEvent* event)
{
    *m_x = clampUnit(static_cast<double>(event->pos().x()) / width());
    *m_y = clampUnit(static_cast<double>(event->pos().y()) / height());
}

void WidgetLinePicker::resetPoint()
{
    *m_x = 0.5;
    *m_y = 0.5;
    // Only the picker is repainted; no preview is requested here.
    repaint();
}

void WidgetLinePicker::drawImage()
{
    QPainter painter(this);
    m_image.DrawAt(&painter, 0, 0);
}

void WidgetLinePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The image keeps the widget's size, so a marker at w * s_x lands where the pointer was read.
    m_image.Resize(width(), height());
}

void WidgetLinePicker::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    setFromPoint(event);
    repaint();
}

void WidgetLinePicker::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    setFromPoint(event);
    repaint();
}

void WidgetLinePicker::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    setFromPoint(event);
    repaint();
    requestPreview();
}

double WidgetLineConcentCenter::s_x = 0.5;
double WidgetLineConcentCenter::s_y = 0.5;

WidgetLineConcentCenter::WidgetLineConcentCenter(QWidget* parent) : WidgetLinePicker(&s_x, &s_y, parent) {}

void WidgetLineConcentCenter::paintEvent(QPaintEvent*)
{
    const int w = m_image.GetWidth();
    const int h = m_image.GetHeight();
    const vask::TPixel32 grey{0xFFA0A0A0u};
    m_image.Fill(vask::TPixel32{0xFFFFFFFFu});
    vask::DrawLine<vask::CImageView>(m_image, w / 2, 0, w / 2, h, grey, 255);
    vask::DrawLine<vask::CImageView>(m_image, 0, h / 2, w, h / 2, grey, 255);
    // Cut to a whole pixel: 150 * 0.33 is 49.5 and gives 49.
    const double px = static_cast<int>(w * s_x);
    const double py = static_cast<int>(h * s_y);
    // The larger black disc goes first; the smaller one over it leaves a dark rim 2 UI pixels
    // wide.
    vask::FillDiscAA(m_image, px, py, vask::ScaleUIF(5), vask::TPixel32{0xFF000000u}, 255);
    vask::FillDiscAA(m_image, px, py, vask::ScaleUIF(3), vask::TPixel32{0xFF80C4F7u}, 255);
    drawImage();
}

void WidgetLineConcentCenter::requestPreview()
{
    // The pointer is tested because the picker can exist while no dialog is registered.
    if (DialogFilterLineConcent::s_dialog != nullptr)
        DialogFilterLineConcent::s_dialog->updatePreview();
}

double WidgetLineRyusenDir::s_x = 0.5;
double WidgetLineRyusenDir::s_y = 0.5;

WidgetLineRyusenDir::WidgetLineRyusenDir(QWidget* parent) : WidgetLinePicker(&s_x, &s_y, parent) {}

double WidgetLineRyusenDir::angle()
{
    // The point (0.5, 1.0) gives Atan2(0.5, 0), a quarter turn, which is straight down on screen.
    return vask::Atan2(s_y - 0.5, s_x - 0.5);
}

void WidgetLineRyusenDir::paintEvent(QPaintEvent*)
{
    const double length = 0.35 * m_image.GetWidth();
    const double thickness = 0.05 * m_image.GetWidth();
    // At 150 pixels the tip is 52.5 ahead of the middle and the two rear corners are 26.25 behind
    // it, 7.5 to each side.
    drawDirectionDial(m_image, {{-0.5 * length, -thickness}, {length, 0}, {-0.5 * length, thickness}}, angle());
    drawImage();
}

void WidgetLineRyusenDir::requestPreview()
{
    if (DialogFilterLineRyusen::s_dialog != nullptr)
        DialogFilterLineRyusen::s_dialog->updatePreview();
}
