// The tool actions: one checkable action per tool, placed on the tools tool
// bar (all but liquify, which only the Tool menu offers).
#include "app/main_window.h"

#include "controls/ui_icon_manager.h"
#include "text/text_tables.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>

namespace {

// Describes the tools in one table whose row number is the tool index, and builds the actions and
// the tool bar from it. InitAction turns each row into toolActions[index]; fillToolBar then places
// those actions by the indices in kToolBarLayout, so it must run after InitAction. Moving a row
// therefore changes which tool an index means, in the layout as well. fillPercentCombo is
// independent of this and sets up a percentage box.
struct ToolActionEntry {
    const char* icon;
    // The string made by SLOT(), looked up when connect runs: a misspelt slot compiles and fails
    // only at run time.
    const char* slot;
    int tipId;
};

// In tool-index order.
const ToolActionEntry kToolActionEntries[MainWindow::kToolCount] = {
    {":/images/tool_brush", SLOT(setBrushTool()), 1},
    {":/images/tool_eraser", SLOT(setEraserTool()), 3},
    {":/images/tool_dot", SLOT(setDotTool()), 2},
    {":/images/tool_liquify", SLOT(setLiquifyTool()), 249},
    {":/images/tool_move", SLOT(setMoveTool()), 4},
    {":/images/tool_bucket", SLOT(setBucketTool()), 5},
    {":/images/tool_gradient", SLOT(setGradTool()), 6},
    {":/images/tool_fill", SLOT(setFillTool()), 7},
    {":/images/tool_fill_lasso", SLOT(setFillLassoTool()), 210},
    {":/images/tool_select", SLOT(setSelectTool()), 8},
    {":/images/tool_lasso", SLOT(setLassoTool()), 39},
    {":/images/tool_magicwand", SLOT(setWandTool()), 9},
    {":/images/tool_selectpen", SLOT(setSelectPenTool()), 10},
    {":/images/tool_selecteraser", SLOT(setSelectEraseTool()), 11},
    {":/images/tool_text", SLOT(setTextTool()), 12},
    {":/images/tool_operation", SLOT(setPathTool()), 80},
    {":/images/tool_divide", SLOT(setDivTool()), 81},
    {":/images/tool_eyedropper", SLOT(setSpoitTool()), 13},
    {":/images/tool_hand", SLOT(setHandTool()), 14},
};

// The tool bar's groups by tool index; -1 ends a group.
const int kToolBarLayout[] = {0, 1, 2, -1, 4, -1, 7, 8, 5, 6, -1, 9, 10, 11, 12, 13, -1, 14, 15, 16, -1, 17, 18};

} // namespace

void MainWindow::InitAction()
{
    for (int index = 0; index < kToolCount; ++index) {
        const ToolActionEntry& entry = kToolActionEntries[index];
        QAction* action = createAction(QLatin1String(entry.icon), QString(), this, true);
        toolActions[index] = action;
        action->setCheckable(true);
        // Index 0, the brush, starts checked. This runs before the connect, and setChecked does
        // not emit triggered anyway, so setBrushTool is not called here.
        action->setChecked(index == 0);
        connect(action, SIGNAL(triggered()), this, entry.slot);
    }
    for (int index = 0; index < kToolCount; ++index)
        toolActions[index]->setToolTip(textTool(kToolActionEntries[index].tipId));
    for (int index = 0; index < kToolCount; ++index)
        toolActions[index]->setStatusTip(textTool(kToolActionEntries[index].tipId));
}

void MainWindow::fillToolBar()
{
    // clear() takes the actions off the bar without deleting them, so the bar can be filled again
    // from the same toolActions.
    toolBar->clear();
    for (int index : kToolBarLayout) {
        if (index < 0)
            toolBar->addSeparator();
        else
            toolBar->addAction(toolActions[index]);
    }
}

// Offers 100 down to 10 in steps of ten and starts with the text 80. The edit text is set without
// choosing an item, so the percentage has to be read from the text, not from the index.
void fillPercentCombo(QComboBox* box)
{
    box->setEditable(true);
    box->setMaxVisibleItems(20);
    for (int percent = 100; percent >= 10; percent -= 10)
        box->addItem(QIcon(), QString::number(percent));
    box->setEditText(QStringLiteral("80"));
    // Without a completer, typing 1 is not completed to 100. A box has a completer only while it
    // is editable, so this comes after setEditable.
    box->setCompleter(nullptr);
}
