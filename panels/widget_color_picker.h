// The colour panel's picker: a hue bar or wheel with a saturation/value
// square that edits the brush environment's fore colour.
#pragma once

#include "_manga/raster/color_picker.h"

#include <QWidget>

class WidgetColorPicker : public QWidget
{
    Q_OBJECT

public:
    // Starts as a wheel.
    explicit WidgetColorPicker(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // 0 bar, 1 wheel: re-lays the picker out and repaints.
    void setPickerType(int kind);
    // Lays the model out for the widget; an initialised picker then follows
    // the fore colour, an untouched one only refreshes the colour edits.
    void relayout();
    // The markers move to the fore colour.
    void updateColor();

    vask::CColorPicker m_picker;

protected Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isDragging() const { return m_picker.m_dragBox || m_picker.m_dragHue; }
    // The picked colour becomes the fore colour; the colour edits follow.
    void applyPicked();
};
