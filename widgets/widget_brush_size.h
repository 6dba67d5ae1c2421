// The brush-size panel. Only the widget exists yet.
#pragma once

#include <QWidget>

class WidgetBrushSize : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};
