// The menus' and actions' texts in the UI language. Not built yet.
#include "app/main_window.h"

void MainWindow::translateMenu()
{
}
