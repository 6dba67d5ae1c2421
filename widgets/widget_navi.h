// The navigator panel. Only the refresh operations the main window calls exist yet.
#pragma once

#include <QWidget>

class WidgetNaviMain : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // With render: the navigator image of the current canvas is rendered
    // again at the widget's size; then repaints.
    virtual void updateImage(bool render) { (void)render; }
};

class WidgetNavi : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetNavi(QWidget* parent = nullptr) : QWidget(parent), naviMain(new WidgetNaviMain(this)) {}

    WidgetNaviMain* naviMain;
};
