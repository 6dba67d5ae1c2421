// The brush control strip. Only what the main window calls exists yet.
#pragma once

#include <QWidget>

class WidgetBrushControl : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The 100 ms tick: a pending option change is applied once it has rested
    // for 500 ms.
    virtual void tickOption() {}
    // The size trackbar is being dragged.
    virtual bool isSizeDragging() const { return false; }

public Q_SLOTS:
    virtual void updateControl() {}
};
