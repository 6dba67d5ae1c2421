// The colour picker of the background-colour dialog. Only its model exists
// yet; drawing, input and the write to a canvas's document are not built.
#pragma once

#include "_manga/core/color_picker.h"

#include <QWidget>

class WidgetCanvas;

class WidgetColorBG : public QWidget
{
public:
    // canvas: the window whose document background it edits, or null.
    WidgetColorBG(WidgetCanvas* canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas) {}

    vask::CColorPicker m_picker;
    WidgetCanvas* m_canvas;
    void (*m_callback)() = nullptr;
};
