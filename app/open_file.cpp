#include "app/main_window.h"

bool MainWindow::openFile(const QString& path, bool remember, bool untitled)
{
    (void)path;
    (void)remember;
    (void)untitled;
    return false;
}
