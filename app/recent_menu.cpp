// The recent-file and recent-folder menus. Not built yet.
#include "app/main_window.h"

void MainWindow::InitRecentMenu()
{
}
