// Small widgets shared by panels and dialogs: two sliders with their own size
// hints, a clickable label and two image-showing widgets.
#pragma once

#include "_manga/image/image_fwd.h"

#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QWidget>

// Horizontal slider of the option dialogs: fixed height, any width.
class QSliderHD : public QSlider
{
public:
    QSliderHD();
    QSize sizeHint() const override;

    int hintHeight;
};

// Horizontal slider of the tool-option toolbars.
class QSliderAlpha : public QSlider
{
public:
    QSliderAlpha();
    QSize sizeHint() const override;
};

// A label that emits clicked() on a press of any mouse button.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Shows one image file scaled into the widget; hints the image size times the UI scale.
class WidgetResource : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetResource(const QString& path, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image;
    int hintWidth = -1;
    int hintHeight = -1;
};

// Shows a 32-bit engine image at its own size.
class WidgetImage32 : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetImage32(const vask::CImage32* image, QWidget* parent = nullptr);
    // Nothing for a null or empty image; otherwise copies it and hints its size.
    void setImage(const vask::CImage32* image);
    QSize sizeHint() const override;

protected Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image;
    int hintWidth = -1;
    int hintHeight = -1;
};

class QLayout;

// The narrowest width at which every widget of the layout gets at least its
// size hint, rows sharing their space by their stretch factors (a grid's
// columns each as wide as their widest cell); a panel
// takes it as its minimum width so that no text of its rows is cut.
int fullHintWidth(const QLayout* layout);
