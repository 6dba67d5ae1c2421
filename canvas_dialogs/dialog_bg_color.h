// "Background Color": a colour picker and a colour-code field. With a canvas
// window the picker shows each released colour on its canvas at once; the
// caller reads the picked colour from the picker's model and puts the
// document back or records the change.
#pragma once

#include "dialogs/option_dialog.h"

#include <cstdint>

class WidgetCanvas;
class WidgetColorBG;
class WidgetRGBCode;

class DialogBgColor : public OptionDialog
{
    Q_OBJECT

public:
    // canvas: the window whose background the picker edits, or null.
    explicit DialogBgColor(WidgetCanvas* canvas, QWidget* parent = nullptr);
    ~DialogBgColor() override;

    // The colour the picker starts from on show; the code field shows it now.
    void setColor(uint32_t color);

    WidgetColorBG* colorBG() const { return m_colorBG; }
    WidgetRGBCode* rgbCode() const { return m_rgbCode; }

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;

private:
    // After each pick: the code field of the dialog made last (while it
    // lives) shows the picked colour.
    static void showPickedColor();

    WidgetColorBG* m_colorBG;
    WidgetRGBCode* m_rgbCode;
    uint32_t m_color = 0xFFFFFFFFu;
};
