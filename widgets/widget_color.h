// The colour panel. Only the refresh operations the main window calls exist yet.
#pragma once

#include <QWidget>

class WidgetColor : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Repaints the information strip's children and the colour picker.
    virtual void repaintColor() {}
    // The picker takes the foreground colour; the strip refreshes its code field.
    virtual void updateColor() {}
    // 0 bar layout, 1 wheel layout of the picker.
    virtual int pickerMode() const { return 0; }
};
