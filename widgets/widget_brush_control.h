// The brush control strip. Only the refresh operation the main window calls exists yet.
#pragma once

#include <QWidget>

class WidgetBrushControl : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

public Q_SLOTS:
    virtual void updateControl() {}
};
