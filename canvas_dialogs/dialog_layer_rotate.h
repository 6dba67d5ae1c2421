// "Designate Rotate Degree": the angle by which Layer > Rotate turns the
// current layer, typed in degrees or set by turning a picture of the layer
// on a dial. The dial's angle is what counts; it is not wrapped, so two
// clockwise turns are 720 degrees.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_view.h"
#include "dialogs/option_dialog.h"

#include <QWidget>

class QLineEdit;

// The dial: the picture turned by the angle over a checkerboard 20 pixels
// larger than the picture; dragging turns it, clockwise on screen upwards.
class WidgetLayerRotate : public QWidget
{
    Q_OBJECT

public:
    WidgetLayerRotate(const vask::CImage32* picture, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Degrees.
    double m_angle = 0.0;
    // Shows the angle rounded to a whole degree after each drag; may be null.
    QLineEdit* m_angleField = nullptr;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    int m_lastX = 0;
    int m_lastY = 0;
    const vask::CImage32* m_picture;
    vask::CImageView m_view;
};

class DialogLayerRotate : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogLayerRotate(QWidget* parent = nullptr);

    // The dial's angle in degrees (not the field's text).
    double angle() const;

    WidgetLayerRotate* m_dial;
    QLineEdit* m_field;

public Q_SLOTS:
    // The field's text, when it is a finite number, becomes the dial's angle.
    void onRotate();
    void showEvent(QShowEvent* event) override;

private:
    // The current layer's picture: 32-bit and 8-bit layers only, 1 x 1
    // transparent otherwise.
    void buildPicture();

    vask::CImage32 m_picture;
};
