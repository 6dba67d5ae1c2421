// The reference-image panel. Only the widget exists yet.
#pragma once

#include <QWidget>

class WidgetReference : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};
