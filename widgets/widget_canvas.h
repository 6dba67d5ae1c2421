// The canvas window of one document. Only its type exists yet.
#pragma once

#include <QWidget>

class WidgetCanvas : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};
