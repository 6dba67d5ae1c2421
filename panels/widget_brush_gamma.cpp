// The pressure-curve control of the brush editor and the brush settings.
#include "panels/widget_brush_control.h"

#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/raster/line_draw.h"
#include "text/text_tables.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

const int kTextHard = 62;
const int kTextSoft = 63;
// A release this soon after a double click ends the double click.
const uint32_t kDoubleClickReleaseMs = 499;

int roundedX(const QMouseEvent* event)
{
    // Rounds to the nearest pixel instead of cutting off: 12.6 gives 13.
    return static_cast<int>(std::lround(event->localPos().x()));
}

} // namespace

// Always shows two decimals. 1.5 gives "1.50" with the hard text, 0.5 gives "0.50" with the soft
// one, and from 0.8 to 1.2, both included, the number stands alone.
QString WidgetBrushGamma::valueText(double gamma)
{
    QString text = QString::number(gamma, 'f', 2);
    if (gamma > 1.2)
        text += QStringLiteral(" (") + textEnv(kTextHard) + QStringLiteral(")");
    else if (gamma < 0.8)
        text += QStringLiteral(" (") + textEnv(kTextSoft) + QStringLiteral(")");
    return text;
}

// The 8 by 8 image is only a start; resizeEvent gives it the size of the widget.
WidgetBrushGamma::WidgetBrushGamma(QWidget* parent) : QWidget(parent), m_image(8, 8)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

WidgetBrushGamma::~WidgetBrushGamma() = default;

QSize WidgetBrushGamma::sizeHint() const
{
    return QSize(vask::ScaleUI(140), vask::ScaleUI(140));
}

// Does not call m_changed, so a value set by code is not reported as a change by the user.
void WidgetBrushGamma::setGamma(double gamma)
{
    m_gamma = gamma;
    updateImage();
}

void WidgetBrushGamma::setGammaFromX(int x)
{
    const int w = m_image.m_width;
    const int c = w / 2;
    // A width of 0 or 1 makes the centre 0, which the formula below would divide by.
    if (c <= 0) {
        m_gamma = 1.0;
        return;
    }
    x = std::max(0, std::min(x, w));
    // Two straight scales that meet at 1.0 in the centre. For a width of 140, x = 0 gives 0.2, 35
    // gives 0.6, 70 gives 1.0, 105 gives 2.5 and 140 gives 4.0.
    m_gamma = x > c ? (x - c) * 3.0 / c + 1.0 : x * 0.8 / c + 0.2;
}

void WidgetBrushGamma::setFromMouse(int x)
{
    setGammaFromX(x);
    updateImage();
    repaint();
}

void WidgetBrushGamma::updateImage()
{
    const int w = m_image.m_width;
    const int h = m_image.m_height;
    const vask::TPixel32 black{0xFF000000u};
    m_image.Fill(vask::TPixel32{0xFFFFFFFFu});
    vask::DrawLine(m_image, 0, h / 2, w, h / 2, black, 32);
    vask::DrawLine(m_image, w / 2, 0, w / 2, h, black, 32);
    int previous = 0;
    for (int j = 0; j < w; ++j) {
        double t = static_cast<double>(j) / w;
        if (m_gamma != 1.0)
            t = std::pow(t, m_gamma);
        // The curve's height in pixels above the bottom row. With a 100 by 100 image and a gamma
        // of 2, column 50 gives t = 0.25 and n = 25, drawn in row 74.
        const int n = static_cast<int>(t * h + 0.5);
        if (n == previous)
            m_image.BlendPixelOpaque(j, h - 1 - n, black, 255);
        // Fills the column from just above the previous height up to the new one, so steep parts
        // have no gaps: from 25 to 28 it sets three pixels.
        for (int y = h - 2 - previous; y >= h - 1 - n; --y)
            m_image.BlendPixelOpaque(j, y, black, 255);
        previous = n;
    }
    QPainter painter(m_image.GetQImage());
    QFont font = painter.font();
    font.setPixelSize(vask::ScaleUI(10));
    painter.setFont(font);
    painter.setPen(QColor(32, 32, 32));
    painter.drawText(vask::ScaleUI(5), vask::ScaleUI(15), valueText(m_gamma));
}

void WidgetBrushGamma::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_image.DrawAt(&painter, 0, 0);
}

void WidgetBrushGamma::resizeEvent(QResizeEvent*)
{
    // The image is kept as large as the widget, so setGammaFromX can take mouse positions as image
    // columns.
    m_image.Resize(width(), height());
    updateImage();
}

void WidgetBrushGamma::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFromMouse(roundedX(event));
}

void WidgetBrushGamma::mouseMoveEvent(QMouseEvent* event)
{
    // An exact comparison: a move with no button, or with a second button held, changes nothing.
    if (event->buttons() == Qt::LeftButton)
        setFromMouse(roundedX(event));
}

void WidgetBrushGamma::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const uint32_t now = static_cast<uint32_t>(vask::GetTimeMs());
        // The release that belongs to a double click would otherwise set the gamma from the
        // pointer and undo the reset to 1.0; at the left edge it would become 0.2.
        if (m_doubleClicked && vask::ElapsedMs(m_doubleClickTime, now) <= kDoubleClickReleaseMs)
            return;
        setFromMouse(roundedX(event));
    }
    // Called on release and not while dragging, so one drag gives one call. Null means that nobody
    // listens.
    if (m_changed != nullptr)
        m_changed();
}

void WidgetBrushGamma::mouseDoubleClickEvent(QMouseEvent*)
{
    // 1.0 is the straight line, where output equals input.
    m_gamma = 1.0;
    updateImage();
    repaint();
    m_doubleClickTime = static_cast<uint32_t>(vask::GetTimeMs());
    m_doubleClicked = true;
}

void WidgetBrushGamma::showEvent(QShowEvent*) {}

void WidgetBrushGamma::hideEvent(QHideEvent*) {}
