// "Shortcut Settings": the categories of the key map's commands on the left,
// the selected category's commands with their keys in the middle, and Edit,
// Clear and Initialize on the right. Every change goes straight into the
// live key map; the caller restores its saved copy when the dialog is cancelled.
#pragma once

#include "controls/shortcut_key_map.h"

#include <QDialog>

class QListView;
class QModelIndex;
class QPushButton;
class QTableWidget;

class DialogShortcut : public QDialog
{
    Q_OBJECT

public:
    explicit DialogShortcut(QWidget* parent);

    QSize sizeHint() const override;

    // Copies of the commands of the category list's current row, in key-map order.
    void currentCategoryCommands(QList<ShortcutCommand>& out) const;
    // Refills the table from the current category; no row is current afterwards.
    void updateTable();
    // Edit and Clear are enabled while the table has a current row.
    void updateButtons();

public Q_SLOTS:
    void onCategory(const QModelIndex& index);
    void onTable(const QModelIndex& index);
    void onCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void onEdit();
    void onClear();
    void onInit();

private:
    // The command the table's current row shows; null without a current row.
    const ShortcutCommand* currentCommand() const;

    QListView* categoryList;
    QTableWidget* commandTable;
    QPushButton* editButton;
    QPushButton* clearButton;
    QPushButton* initButton;
    // The commands the table shows, in row order.
    QList<ShortcutCommand> shownCommands;
};
