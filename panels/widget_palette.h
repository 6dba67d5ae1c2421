// The palette panel: sixteen palettes of named colours, one shown as a grid
// of swatches. A combo box chooses the palette; the tool bar adds the fore
// colour or deletes the selected swatch, and its label names the swatch under
// the mouse or the selected one. Whenever the fore colour changes, the first
// swatch of the same RGB becomes the selection.
#pragma once

#include "controls/swatch_list.h"
#include "panels/widget_swatch_grid.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QToolBar;

class WidgetPaletteList : public WidgetSwatchGrid
{
    Q_OBJECT

public:
    static constexpr int kPaletteCount = 16;

    explicit WidgetPaletteList(QWidget* parent = nullptr);

    int currentPalette() const { return m_current; }
    // "#" and the palette number counted from 1.
    QString currentPaletteName() const;

    std::array<std::vector<PaletteEntry>, kPaletteCount> m_palettes;
    int m_current = 0;

protected:
    void selectionChanged() override;
    void hoverChanged() override;
};

class WidgetPalette : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetPalette(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Shows palette n (0..15) without hover or selection; the tool bar is
    // refreshed for any n.
    void setCurrentPalette(int n);
    // Asks, then empties the palette shown; the files follow at the next save.
    void clearPalette();
    // The palette shown is not empty.
    bool hasColors() const;
    // The swatch scale (1.3 with the large palette) and the lock of the grid.
    double swatchScale() const { return m_list->m_list.GetScale(); }
    bool isLocked() const { return m_list->m_list.m_locked; }

    WidgetPaletteList* m_list;
    QToolBar* m_toolBar;
    QComboBox* m_combo;
    QAction* m_actAdd;
    QAction* m_actDelete;
    QLabel* m_nameLabel;

public Q_SLOTS:
    void onAdd();
    void onDelete();
    void updateControl();
    void syncPalette();
    void onComboSelect(int index);
};
