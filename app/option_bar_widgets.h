// Small builders of the option bars' widgets: each widget is made without
// a parent and handed to its bar later.
#pragma once

#include <QStringList>

#include <initializer_list>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QObject;
class QPushButton;
class QSliderAlpha;
class QToolBar;
class QWidget;

namespace optionbar {

// A caption or value label with the given margin.
QLabel* label(const QString& text, int margin);
QCheckBox* check(const QString& text, bool checked, bool noFocus);
// A combo box without focus; items appended with an empty icon and no data.
QComboBox* combo(const QStringList& items);
// The items are textTool texts of the ids.
QComboBox* comboOfIds(std::initializer_list<int> ids);
// The numbers -3 to 3, showing 0.
QComboBox* expandCombo();
// The gap sizes "+" to "+++++", showing "++".
QComboBox* gapCombo(bool noFocus);
// "Rectangle", "Ellipse", "Super Ellipse" and "Polygon" with their icons;
// the ellipse icon serves both ellipses.
QComboBox* shapeCombo(const char* rectangleIcon, const char* ellipseIcon, const char* polygonIcon);
QPushButton* button(const QString& text, bool noFocus);
// A horizontal slider without focus.
QSliderAlpha* slider(int minimum, int maximum, int value);
// A checkable button action of the icon with a textTool tool tip.
QAction* checkableAction(const char* icon, int tipId, bool checked, QObject* parent);
void addWidgets(QToolBar* bar, std::initializer_list<QWidget*> widgets);
// A widget that takes the bar's remaining room.
QWidget* spacer();

} // namespace optionbar
