// The ten dock panels. Not built yet.
#include "app/main_window.h"

void MainWindow::InitWidgets()
{
}

void MainWindow::freezePanelVisibility(bool)
{
}

void MainWindow::setAllDocksVisible(bool)
{
}
