/*
 * Renders a brush's sample stroke off screen and shows it in a thin frame, and lays out the page
 * that holds the pressure curve. updateBrushPreview draws into m_render; paintEvent copies that
 * image to m_display and frames the copy. A plain repaint therefore costs no new stroke, and the
 * frame stays out of the rendered image.
 */
#include "panels/dialog_brush_edit_preview.h"

#include "_manga/document/brush_preview.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/raster/line_draw.h"
#include "host/debug_log.h"
#include "panels/widget_brush_control.h"

#include <QPainter>
#include <QVBoxLayout>

WidgetBrushEditPreview::WidgetBrushEditPreview(QWidget* parent) : QWidget(parent)
{
    m_render.Resize(vask::ScaleUI(300), vask::ScaleUI(100));
    m_render.Fill(vask::TPixel32{0});
    m_display.Resize(m_render.m_width, m_render.m_height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QSize WidgetBrushEditPreview::sizeHint() const
{
    return QSize(vask::ScaleUI(300), vask::ScaleUI(120));
}

void WidgetBrushEditPreview::updateBrushPreview(vask::CBrushInfo* brush)
{
    const int64_t start = vask::GetTimeMs();
    if (m_index == -1)
        vask::DrawBrushPreview(brush, m_render, 0);
    // repaint() paints before it returns, unlike update(), so the logged time includes the
    // painting.
    repaint();
    debugLog(QStringLiteral("updateBrushPreview: %1 (%2 ms)").arg(m_index).arg(vask::GetTimeMs() - start));
}

void WidgetBrushEditPreview::paintEvent(QPaintEvent*)
{
    m_display.Resize(m_render.m_width, m_render.m_height);
    m_display.Copy(m_render);
    const int32_t w = m_display.m_width;
    const int32_t h = m_display.m_height;
    const vask::TPixel32 frame{0xFF000000u};
    vask::DrawLine(m_display, 0, 0, w - 1, 0, frame, 64);
    vask::DrawLine(m_display, 0, h - 1, w - 1, h - 1, frame, 64);
    // The sides run from 1 to h - 2 because the horizontal lines already cover the corners, which
    // are thus drawn once.
    vask::DrawLine(m_display, 0, 1, 0, h - 2, frame, 64);
    vask::DrawLine(m_display, w - 1, 1, w - 1, h - 2, frame, 64);
    QPainter painter(this);
    m_display.DrawAt(&painter, 0, 0);
}

// Swallows the press; the QWidget handler would pass it on to the parent.
void WidgetBrushEditPreview::mousePressEvent(QMouseEvent*) {}

WidgetBrushEditPressure::WidgetBrushEditPressure(QWidget* parent) : QWidget(parent), m_curve(new WidgetBrushGamma(this))
{
    QVBoxLayout* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_curve);
    // The stretch takes the spare height and keeps the curve at the top.
    box->addStretch();
    setContentsMargins(4, 4, 4, 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QSize WidgetBrushEditPressure::sizeHint() const
{
    return QSize(vask::ScaleUI(350), vask::ScaleUI(50));
}

void WidgetBrushEditPressure::paintEvent(QPaintEvent*) {}
