// The gradient editor's list of every gradient of the application's list:
// a press makes a gradient current, a vertical drag moves it, a double-click
// confirms the choice.
#pragma once

#include "panels/gradient_list.h"

#include <QWidget>

class DialogGradEdit;
class QScrollBar;

class WidgetGradList : public QWidget
{
    Q_OBJECT

public:
    WidgetGradList(QWidget* parent, DialogGradEdit* dialog);
    ~WidgetGradList() override;
    QSize sizeHint() const override;

    // The row becomes current in the list and in the main window.
    void setCurrent(int row);
    // Places the scroll bar at the right edge and sizes the engine's view.
    void relayout();

    DialogGradEdit* m_dialog;
    QScrollBar* m_scrollBar;
    vask::CGradientList m_list;

    // The scroll offset of the last hidden list.
    static int s_scrollOffset;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void onSliderChanged(int value);
    void onSliderReleased();
};
