// The brush panel. Only what the main window calls exists yet.
#pragma once

#include <QWidget>

class WidgetBrush : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Makes the brush list's current brush the active brush.
    void activateCurrentBrush() {}
};
