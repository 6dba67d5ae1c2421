// Two small widgets of the brush editor: the sample-stroke preview of the
// edited brush, and the frame of the pen-pressure page around the brush
// panel's pressure curve.
#pragma once

#include "_manga/image/image_view.h"

#include <QWidget>

#include <cstdint>

class WidgetBrushGamma;

namespace vask {
class CBrushInfo;
}

class WidgetBrushEditPreview : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushEditPreview(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const vask::CImageView& renderImage() const { return m_render; }

    // -1 for the main preview; 0 .. 2 for a stroke block of a unified brush,
    // which draws no stroke of its own.
    int32_t m_index = -1;

public Q_SLOTS:
    // Renders the brush's sample stroke (main preview only), repaints at once
    // and logs how long it took.
    void updateBrushPreview(vask::CBrushInfo* brush);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    vask::CImageView m_render;
    vask::CImageView m_display;
};

class WidgetBrushEditPressure : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushEditPressure(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    WidgetBrushGamma* m_curve;

protected:
    void paintEvent(QPaintEvent* event) override;
};
