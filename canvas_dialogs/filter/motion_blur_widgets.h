// The two widgets of the motion blur dialog: the round direction control,
// pointed with the mouse, and the thumbnail of the current layer with the
// blur applied.
#pragma once

#include "_manga/image/image_view.h"

#include <QImage>
#include <QWidget>

class WidgetImageDir : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetImageDir(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Radians on screen: 0 points right, positive angles turn clockwise.
    double angle() const { return m_angle; }
    void setAngle(double angle) { m_angle = angle; }
    // The angle from the image's centre to the pointer.
    void setAngleFromPoint(QMouseEvent* event);
    // The grey disc with the white needle along the angle.
    void redraw();

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    vask::CImageView m_image;
    QImage m_qimage;
    double m_angle = 0.0;
    bool m_dragging = false;
    QSize m_size{-1, -1};
};

class WidgetMotionBlurPreview : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetMotionBlurPreview(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The current layer's thumbnail over white, blurred with the dialog's
    // distance scaled to the thumbnail and its angle.
    void render();
    const QImage& image() const { return m_qimage; }

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_qimage;
    QSize m_size;
};

// The blur distance of a thumbnail tw pixels wide of a layer layerWidth
// pixels wide: trunc(distance x tw / layerWidth), at least 1.
int thumbBlurDistance(int distance, int thumbWidth, int layerWidth);
