// The background-colour dialog: a colour picker, a colour-code field and
// OK/Cancel. Where it reopens and the picker's own drawing are not built yet.
#pragma once

#include <QDialog>

#include <cstdint>

class WidgetCanvas;
class WidgetColorBG;
class WidgetRGBCode;

class DialogBgColor : public QDialog
{
    Q_OBJECT

public:
    // canvas: the window whose background the picker edits, or null.
    explicit DialogBgColor(WidgetCanvas* canvas, QWidget* parent = nullptr);

    // The colour shown by the code field and the picker.
    void setColor(uint32_t color);
    // The colour picked.
    uint32_t color() const;

    WidgetColorBG* colorBG() const { return m_colorBG; }
    WidgetRGBCode* rgbCode() const { return m_rgbCode; }

private:
    WidgetColorBG* m_colorBG;
    WidgetRGBCode* m_rgbCode;
};
