#include "dialogs/dialog_shortcut.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "controls/menu_accelerator.h"
#include "dialogs/dialog_shortcut_input.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

struct TCategoryRow {
    QString (*table)(int);
    int messageId;
    const char* prefix;
};

const TCategoryRow kCategoryRows[] = {
    {textMenuFile, 0, "File"},     {textMenuEdit, 0, "Edit"},   {textMenuLayer, 0, "Layer"},
    {textMenuLayer, 32, "Filter"}, {textMenuSelect, 0, "Select"}, {textMenuSnap, 0, "Snap"},
    {textMenuColor, 0, "Color"},   {textGeneral, 2100, "Brush"}, {textMenuView, 0, "View"},
    {textMenuAnimation, 0, "Anime"}, {textMenuTool, 0, "Tool"}};

ShortcutKeyMap& keyMap()
{
    return UIHub::instance()->m_shortcutKeyMap;
}

// The key text of a table row; the reserved key is not tested here.
QString rowKeyText(const ShortcutCommand& command)
{
    QString text;
    if (command.ctrl)
        text += QStringLiteral("Ctrl+");
    if (command.shift)
        text += QStringLiteral("Shift+");
    if (command.alt)
        text += QStringLiteral("Alt+");
    return text + command.key;
}

QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

DialogShortcut::DialogShortcut(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(2, 2, 2, 2);
    auto* rowLayout = new QHBoxLayout();

    QStringList categories;
    for (const TCategoryRow& row : kCategoryRows)
        categories << stripAccelerator(row.table(row.messageId));
    categoryList = new QListView();
    categoryList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    categoryList->setModel(new QStringListModel(categories, categoryList));
    categoryList->setCurrentIndex(categoryList->model()->index(0, 0));
    auto* listLayout = new QVBoxLayout();
    listLayout->addWidget(categoryList);

    commandTable = new QTableWidget(0, 2);
    commandTable->setHorizontalHeaderLabels({textShortcut(7), textShortcut(8)});
    commandTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    commandTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    commandTable->verticalHeader()->hide();
    updateTable();
    auto* tableLayout = new QVBoxLayout();
    tableLayout->addWidget(commandTable);

    editButton = new QPushButton(textShortcut(4));
    clearButton = new QPushButton(textShortcut(5));
    initButton = new QPushButton(textShortcut(6));
    updateButtons();
    auto* buttonLayout = new QVBoxLayout();
    buttonLayout->addWidget(editButton);
    buttonLayout->addWidget(clearButton);
    buttonLayout->addWidget(initButton);
    buttonLayout->addStretch();

    rowLayout->addLayout(listLayout, 1);
    rowLayout->addLayout(tableLayout, 2);
    rowLayout->addLayout(buttonLayout, 1);
    mainLayout->addLayout(rowLayout);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    mainLayout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(editButton, &QPushButton::clicked, this, &DialogShortcut::onEdit);
    connect(clearButton, &QPushButton::clicked, this, &DialogShortcut::onClear);
    connect(initButton, &QPushButton::clicked, this, &DialogShortcut::onInit);
    connect(categoryList, &QListView::clicked, this, &DialogShortcut::onCategory);
    connect(commandTable, &QTableWidget::clicked, this, &DialogShortcut::onTable);
    connect(commandTable, &QTableWidget::currentCellChanged, this, &DialogShortcut::onCellChanged);
    setWindowTitle(textShortcut(0));
}

QSize DialogShortcut::sizeHint() const
{
    return QSize(vask::ScaleUI(700), vask::ScaleUI(500));
}

void DialogShortcut::currentCategoryCommands(QList<ShortcutCommand>& out) const
{
    const int row = categoryList->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(std::size(kCategoryRows)))
        return;
    keyMap().commandsWithPrefix(out, QLatin1String(kCategoryRows[row].prefix));
}

void DialogShortcut::updateTable()
{
    commandTable->setRowCount(0);
    shownCommands.clear();
    currentCategoryCommands(shownCommands);
    for (const ShortcutCommand& command : shownCommands) {
        const int row = commandTable->rowCount();
        commandTable->insertRow(row);
        commandTable->setItem(row, 0, readOnlyItem(command.caption));
        commandTable->setItem(row, 1, readOnlyItem(rowKeyText(command)));
    }
}

void DialogShortcut::updateButtons()
{
    const bool hasRow = commandTable->currentRow() >= 0;
    editButton->setEnabled(hasRow);
    clearButton->setEnabled(hasRow);
}

const ShortcutCommand* DialogShortcut::currentCommand() const
{
    const int row = commandTable->currentRow();
    if (row < 0 || row >= shownCommands.size())
        return nullptr;
    return &shownCommands[row];
}

void DialogShortcut::onCategory(const QModelIndex& index)
{
    (void)index;
    updateTable();
}

void DialogShortcut::onTable(const QModelIndex& index)
{
    (void)index;
}

void DialogShortcut::onCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn)
{
    (void)currentRow;
    (void)currentColumn;
    (void)previousRow;
    (void)previousColumn;
    updateButtons();
}

void DialogShortcut::onEdit()
{
    const ShortcutCommand* current = currentCommand();
    auto* input = new DialogShortcutInput(nullptr);
    if (current != nullptr)
        input->record = *current;
    if (input->exec() == QDialog::Accepted && !input->record.key.isEmpty() && current != nullptr) {
        ShortcutCommand edited = *current;
        edited.key = input->record.key;
        edited.ctrl = input->record.ctrl;
        edited.shift = input->record.shift;
        edited.alt = input->record.alt;
        keyMap().assignKey(edited);
        updateTable();
    }
    delete input;
}

void DialogShortcut::onClear()
{
    const ShortcutCommand* current = currentCommand();
    if (current == nullptr)
        return;
    ShortcutCommand cleared(current->id);
    keyMap().assignKey(cleared);
    updateTable();
}

void DialogShortcut::onInit()
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, QString(), textShortcut(10), QMessageBox::Ok | QMessageBox::Cancel,
                              QMessageBox::NoButton);
    if (answer != QMessageBox::Ok)
        return;
    keyMap().setDefaultKeys();
    updateTable();
}
