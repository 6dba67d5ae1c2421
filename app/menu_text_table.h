// The localisation table of the main window's menus: which text table and
// message id give each form member its text in the UI language.
#pragma once

#include "app/ui_main_window.h"

#include <QString>

// One member of the form: exactly one of menu and action is set. appendDots
// adds "..." to the table's text; inStripList puts the member on the list
// that MainWindow::stripMenuAccelerators passes over.
struct TMenuTextRow
{
    QMenu* Ui_MainWindow::*menu;
    QAction* Ui_MainWindow::*action;
    QString (*table)(int id);
    int id;
    bool appendDots;
    bool inStripList;
};

constexpr int kMenuTextRowCount = 283;
extern const TMenuTextRow kMenuTextRows[kMenuTextRowCount];
