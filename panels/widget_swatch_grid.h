// The grid widget shared by the palette and colour-history panels: a
// swatch-list engine over the panel's entries with a scroll bar at the right
// edge. A left press (or a drag that moved an entry) picks the entry's colour
// as the fore colour; a double click edits the selected entry.
#pragma once

#include "controls/swatch_list.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QScrollBar;
class QToolBar;

class WidgetSwatchGrid : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetSwatchGrid(QWidget* parent = nullptr);

    // Scroll bar on the rightmost ScaleUI(20) pixels, the engine on the rest; repaint.
    void relayout();
    // The entry becomes the fore colour and the selection.
    void applyColor(int index);
    // The entries the engine shows (null: none).
    std::vector<PaletteEntry>* entries() const { return m_list.m_entries; }

    QScrollBar* m_scrollBar;
    vask::CSwatchList m_list;
    int m_pressButton = 1;
    bool m_mouseInside = false;

public Q_SLOTS:
    void onScroll(int value);

protected Q_SLOTS:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

protected:
    // After applyColor and after a move of the mouse: nothing here.
    virtual void selectionChanged() {}
    virtual void hoverChanged() {}
};

// The panel's layout: the grid over the tool bar, margins 2, no spacing, and
// the tool bar's icon size.
void layoutSwatchPanel(QWidget* panel, QWidget* grid, QToolBar* toolBar);
// Runs the palette-name dialog with the title over the entry; on accept the
// entry takes the name and the colour (alpha 255) and true is returned.
bool editPaletteEntry(const QString& title, PaletteEntry& entry, QWidget* parent);
// The fore colour becomes the colour; the colour panel and the palette
// selection follow.
void pickForeColor(uint32_t color);
