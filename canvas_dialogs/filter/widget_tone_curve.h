// The square editor of the tone curve dialog: draws the four curves and
// turns presses, drags and releases into control-point edits; a release
// previews the dialog's curves on the canvas.
#pragma once

#include "_manga/image/image_view.h"
#include "controls/tone_curve_editor.h"

#include <QWidget>

class WidgetToneCurve : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetToneCurve(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    vask::CToneCurveEditor m_editor;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    vask::CImageView m_image;
};
