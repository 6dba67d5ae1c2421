// The tool actions, the tool and option bars and the symmetry presets. Not
// built yet.
#include "app/main_window.h"

void MainWindow::InitAction()
{
}

void MainWindow::InitToolbar()
{
}

void MainWindow::initSymmetryPresets()
{
}

void MainWindow::readOptionBars()
{
}
