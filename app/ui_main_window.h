// The main window's form: non-owning pointers to its menu bar, menus, actions
// and status bar. Only the menu bar and the status bar exist yet.
#pragma once

class QMainWindow;
class QMenuBar;
class QStatusBar;

struct Ui_MainWindow
{
    QMenuBar* menubar = nullptr;
    QStatusBar* statusbar = nullptr;

    // Builds the form's widgets as children of the window.
    void setupUi(QMainWindow* window);
};
