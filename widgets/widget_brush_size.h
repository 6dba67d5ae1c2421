// The brush-size panel. Only the widget exists yet.
#pragma once

#include <QWidget>

class WidgetBrushSize : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The editor of the brush-size list. Not built yet: nothing opens.
    virtual void onMenuEdit() {}
    // Lays the size grid out anew for the main window's size list, as after
    // a resize. Not built yet: there is no grid.
    void relayout() {}
};
