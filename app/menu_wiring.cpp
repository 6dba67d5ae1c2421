// The connections of every action to its command slot. Not built yet.
#include "app/main_window.h"

void MainWindow::InitConnection()
{
}
