// The ten dock panels. Not built yet.
#include "app/main_window.h"

void MainWindow::InitWidgets()
{
}
