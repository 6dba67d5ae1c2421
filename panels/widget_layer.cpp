/*
 * Stacks the property strip, the layer list and the button bar in one column.
 */
#include "panels/widget_layer.h"

#include "_manga/core/ui_scale.h"

#include <QVBoxLayout>

WidgetLayer::WidgetLayer(QWidget* parent)
    : QWidget(parent), list(new WidgetLayerList()), panel(new WidgetLayerPanel()), bottom(new WidgetLayerBottom())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    // The parts are made without a parent; this widget's layout makes it their owner. Stretch 100
    // against 1 gives the list nearly all spare height.
    column->addWidget(panel, 1);
    column->addWidget(list, 100);
    column->addWidget(bottom, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

QSize WidgetLayer::sizeHint() const
{
    return QSize(vask::ScaleUI(260), vask::ScaleUI(240));
}
