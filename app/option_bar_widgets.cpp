/*
 * Builds the plain Qt widgets and actions that the option bars are put together from, with shared
 * defaults for focus, range and start value. The combo box builders all go through one function
 * that turns focus off and adds the items, then choose the starting entry on top of that. A
 * toolbar takes ownership of a widget when it is added, and until then the caller holds it; the
 * action instead gets its parent when it is created. The order of list items matters, because the
 * settings code works with their indices.
 */
#include "app/option_bar_widgets.h"

#include "controls/small_widgets.h"
#include "controls/ui_icon_manager.h"
#include "text/text_tables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace optionbar {

QLabel* label(const QString& text, int margin)
{
    auto* widget = new QLabel(text);
    widget->setMargin(margin);
    return widget;
}

QCheckBox* check(const QString& text, bool checked, bool noFocus)
{
    auto* box = new QCheckBox(text);
    box->setChecked(checked);
    if (noFocus)
        box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QComboBox* combo(const QStringList& items)
{
    auto* box = new QComboBox;
    box->setFocusPolicy(Qt::NoFocus);
    for (const QString& item : items)
        box->addItem(QIcon(), item);
    return box;
}

QComboBox* comboOfIds(std::initializer_list<int> ids)
{
    QStringList items;
    // The order of the ids becomes the order of the indices, so a changed list also changes what a
    // stored index means.
    for (int id : ids)
        items << textTool(id);
    return combo(items);
}

QComboBox* expandCombo()
{
    QStringList items;
    for (int n = -3; n <= 3; ++n)
        items << QString::number(n);
    QComboBox* box = combo(items);
    // Index 3 is the number 0, as index = n + 3; the read-back and the settings loader both count
    // on this offset.
    box->setCurrentIndex(3);
    return box;
}

QComboBox* gapCombo(bool noFocus)
{
    QComboBox* box = combo({QStringLiteral("+"), QStringLiteral("++"), QStringLiteral("+++"), QStringLiteral("++++"),
                            QStringLiteral("+++++")});
    // Index 1 is "++", which the read-back stores as 4 pixels once the gap box is checked.
    box->setCurrentIndex(1);
    if (!noFocus)
        box->setFocusPolicy(Qt::WheelFocus); // a combo box's own default
    return box;
}

QComboBox* shapeCombo(const char* rectangleIcon, const char* ellipseIcon, const char* polygonIcon)
{
    QComboBox* box = combo({});
    // The positions 0 to 3 are the shape numbers that enableShapeOptions() tests, so entries must
    // not be reordered on their own.
    const std::pair<int, const char*> shapes[] = {
        {34, rectangleIcon}, {35, ellipseIcon}, {301, ellipseIcon}, {36, polygonIcon}};
    for (const auto& shape : shapes)
        box->addItem(loadIcon(QLatin1String(shape.second)), textTool(shape.first));
    return box;
}

QPushButton* button(const QString& text, bool noFocus)
{
    auto* widget = new QPushButton(text);
    if (noFocus)
        widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

QSliderAlpha* slider(int minimum, int maximum, int value)
{
    auto* widget = new QSliderAlpha;
    widget->setFocusPolicy(Qt::NoFocus);
    // The range goes first: a Qt slider starts with 0 to 99 and would cut a value of 255 down to
    // 99.
    widget->setRange(minimum, maximum);
    widget->setValue(value);
    return widget;
}

QAction* checkableAction(const char* icon, int tipId, bool checked, QObject* parent)
{
    QAction* action = createAction(QLatin1String(icon), QString(), parent, true);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setToolTip(textTool(tipId));
    return action;
}

void addWidgets(QToolBar* bar, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        bar->addWidget(widget);
}

QWidget* spacer()
{
    auto* widget = new QWidget;
    widget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    return widget;
}

} // namespace optionbar
