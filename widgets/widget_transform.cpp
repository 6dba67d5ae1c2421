/*
 * Builds the two transform bars from small helpers that append each control to the bar's row, so
 * the order of the calls is the order on screen.
 */
#include "widgets/widget_transform.h"

#include <QHBoxLayout>

namespace {

// Fills the list with count consecutive numbers starting at first: a count of 15 from 2 gives 2 to
// 16, so index 0 stands for 2.
QComboBox* newList(QWidget* parent, int count, int first)
{
    auto* list = new QComboBox(parent);
    for (int i = 0; i < count; ++i)
        list->addItem(QString::number(first + i));
    parent->layout()->addWidget(list);
    return list;
}

QCheckBox* newBox(QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    parent->layout()->addWidget(box);
    return box;
}

} // namespace

WidgetTransform::WidgetTransform(QWidget* parent) : QWidget(parent)
{
    // Installs itself as the widget's layout. It must come before the helpers, which reach it
    // through parent->layout() and would get null.
    new QHBoxLayout(this);
    filterList = newList(this, 3, 0);
    anchorList = newList(this, 2, 0);
    perspectiveButton = new QPushButton(this);
    perspectiveButton->setCheckable(true);
    layout()->addWidget(perspectiveButton);
    hide();
}

WidgetTransformMesh::WidgetTransformMesh(QWidget* parent) : QWidget(parent)
{
    new QHBoxLayout(this);
    columnList = newList(this, 15, 2);
    rowList = newList(this, 15, 2);
    filterList = newList(this, 3, 0);
    lockBox = newBox(this);
    symmetryXBox = newBox(this);
    symmetryYBox = newBox(this);
    // An explicit hide keeps the bar hidden when its parent is shown.
    hide();
}
