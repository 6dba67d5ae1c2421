// The object list of the 3D perspective editor: the list engine drawn at the
// widget's top-left with a vertical scroll bar at the right edge. A press
// selects (and refreshes the view, the properties, the object tool bar and
// the hint), a drag reorders, a double click renames; the wheel does not scroll.
#pragma once

#include "_manga/perspective/object_list_3d.h"

#include <QWidget>

class QScrollBar;

class Widget3DPanelList : public QWidget
{
    Q_OBJECT

public:
    explicit Widget3DPanelList(QWidget* parent);
    ~Widget3DPanelList() override;

    // The scroll bar's range from the object count and the list's height.
    void updateScrollRange();

    vask::C3DObjectList m_list;
    QScrollBar* m_scrollBar;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void onScroll(int value);
    void leaveEvent(QEvent* event) override;
};
