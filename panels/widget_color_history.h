// The colour-history panel: the colours recently painted with, newest first,
// at most 256, as a grid of swatches. A click makes a swatch the fore colour
// again; the tool bar deletes the selected swatch or clears the history.
#pragma once

#include "controls/swatch_list.h"
#include "panels/widget_swatch_grid.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QAction;
class QToolBar;

class WidgetColorHistoryList : public WidgetSwatchGrid
{
    Q_OBJECT

public:
    static constexpr int kMaxEntries = 256;

    explicit WidgetColorHistoryList(QWidget* parent = nullptr);

    std::vector<PaletteEntry> m_entries;
};

class WidgetColorHistory : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetColorHistory(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Puts the fore colour at the front as "NONAME": an entry of the same
    // colour moves there (losing its name), otherwise the list keeps at most
    // 256 entries. The new entry is selected.
    void addColor();

    WidgetColorHistoryList* m_list;
    QToolBar* m_toolBar;
    QAction* m_actDelete;
    QAction* m_actClear;

public Q_SLOTS:
    void onDelete();
    // Asks, then empties the history and writes its file at once.
    void onClear();
    void updateControl();
};
