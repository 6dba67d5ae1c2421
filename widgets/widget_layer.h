// The layer panel: the layer list, its property strip and its button bar.
// Only the refresh operations the main window calls exist yet.
#pragma once

#include <QScrollBar>
#include <QWidget>

class WidgetLayerList : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetLayerList(QWidget* parent = nullptr) : QWidget(parent), scrollBar(new QScrollBar(Qt::Vertical, this))
    {
    }

    // Places the scroll bar and recomputes the list layout for the current
    // document, then repaints.
    virtual void updateList() {}
    // Centres the current layer's row unless the scroll bar is disabled; repaints.
    virtual void scrollToCurrent() {}
    virtual void repaintList() { update(); }

    // Its value is the list's scroll position.
    QScrollBar* scrollBar;
};

class WidgetLayerPanel : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Refreshes the property strip from the current layer.
    virtual void updatePanel() {}
};

class WidgetLayerBottom : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Enables the panel's buttons.
    virtual void updatePanel() {}
};

class WidgetLayer : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetLayer(QWidget* parent = nullptr)
        : QWidget(parent), list(new WidgetLayerList(this)), panel(new WidgetLayerPanel(this)),
          bottom(new WidgetLayerBottom(this))
    {
    }

    WidgetLayerList* list;
    WidgetLayerPanel* panel;
    WidgetLayerBottom* bottom;
};
