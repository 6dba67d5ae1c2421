// The palette panel. Only what the main window's menus read exists yet.
#pragma once

#include <QWidget>

class WidgetPalette : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The current palette holds at least one colour.
    virtual bool hasColors() const { return false; }
    // The swatch list's scale (above 1.0 with the large-palette option) and lock flag.
    virtual double swatchScale() const { return 1.0; }
    virtual bool isLocked() const { return false; }
};
