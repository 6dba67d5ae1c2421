// The gradient button of the gradient tool bar: the preview of the gradient
// the gradient tool draws, with a gear at its right edge; a press of any
// button opens the gradient editor.
#pragma once

#include "_manga/image/image.h"

#include <QWidget>

class WidgetGrad : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetGrad(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    vask::CImage32 gearIcon;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
