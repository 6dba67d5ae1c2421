// The picker of the layer and material property dialogs: a bar-kind picker
// that edits the colour property of the current canvas's current layer.
#pragma once

#include "_manga/raster/color_picker.h"

#include <QWidget>

class WidgetColorLayer : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetColorLayer(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Off: the picker only holds its colour and leaves the layer alone
    // (a panel frame's colour is picked on it).
    void setEditsLayer(bool on) { m_editsLayer = on; }
    // Runs after a release; null by default.
    void setCallback(void (*callback)()) { m_callback = callback; }
    // The markers move to the current layer's colour; nothing without one.
    void updateColor();
    // The picked colour into the current layer's colour; the canvas redraws.
    void applyColor();

    vask::CColorPicker m_picker;
    void (*m_callback)() = nullptr;
    bool m_editsLayer = true;

protected Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
