// The picker of the background-colour dialog: a bar-kind picker whose
// released colour becomes the background of a canvas window's document.
#pragma once

#include "_manga/raster/color_picker.h"

#include <QWidget>

class WidgetCanvas;

class WidgetColorBG : public QWidget
{
    Q_OBJECT

public:
    // canvas: the window whose document background it edits, or null (the
    // colour is then only read by the dialog's owner).
    WidgetColorBG(WidgetCanvas* canvas, QWidget* parent);

    QSize sizeHint() const override;
    // The picked colour becomes the document's background; the canvas redraws.
    void applyColor();
    // Repaints only while the main window has a current canvas.
    void repaintIfCanvas();

    vask::CColorPicker m_picker;
    WidgetCanvas* m_canvas;
    // Runs after a release; null by default.
    void (*m_callback)() = nullptr;

protected Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
