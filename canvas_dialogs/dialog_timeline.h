// The animation timeline's image size: the image size dialog with the same
// controls and behaviour, its own remembered position and its own way of
// applying the result (no timing lines, the resolution set without
// re-rendering the layers that depend on it).
#pragma once

#include "canvas_window/dialog_canvas_reso2.h"

class DialogTimeline : public DialogCanvasReso2
{
    Q_OBJECT

public:
    explicit DialogTimeline(QWidget* parent = nullptr);

    // Applies the accepted values to the canvas window's document; false
    // when the dialog was cancelled or nothing changed.
    static bool run(WidgetCanvas* canvas);

protected:
    bool applyResolution(WidgetCanvas* canvas, int oldDpi, int dpi) override;
    void applySize(WidgetCanvas* canvas, int width, int height, int dpi) override;
};
