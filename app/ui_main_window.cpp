/*
 * Creates the menu bar and the status bar as children of the window, which owns them, and names
 * them for lookup by object name.
 */
#include "app/ui_main_window.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

void Ui_MainWindow::setupUi(QMainWindow* window)
{
    window->setObjectName(QStringLiteral("MainWindow"));
    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    window->setMenuBar(menubar);
    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);
}
