// The brush-size panel: the main window's preset sizes as a grid of cells
// with a vertical scroll bar. Hovering a cell shows the size as a circle on
// the canvas, a click makes it the current brush's size, and the right
// button offers the list's editor. The previous-size and next-size commands
// step through the same list.
#pragma once

#include "panels/brush_size_view.h"

#include <QWidget>

class QAction;
class QEnterEvent;
class QScrollBar;

class WidgetBrushSize : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushSize(QWidget* parent = nullptr);
    ~WidgetBrushSize() override;

    QSize sizeHint() const override;
    // Lays the grid out for the main window's size list and the widget's
    // size, repaints and sets the scroll range.
    void relayout();
    // The size in the hovered cell; 0 for none.
    double hoveredSize() const;
    // The hovered size becomes the current brush's size.
    void applyHoveredSize();
    // The nearest size of the list below or above the stroke brush's size,
    // wherever it stands in the list; a size already in the list with none
    // beyond it stays.
    void selectPrevBrushSize();
    void selectNextBrushSize();

    vask::CBrushSizeView m_sizeView;
    QScrollBar* m_scrollBar;
    int m_wheelTotal = 0;
    QAction* m_actEdit;

public Q_SLOTS:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event);
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void onScroll(int value);
    // Edits the list in the brush size dialog; on OK the list is replaced.
    virtual void onMenuEdit();

private:
    void selectBrushSize(bool up);
};
