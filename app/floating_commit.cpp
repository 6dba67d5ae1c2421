// Ending a canvas's floating state before a command runs.
#include "app/main_window.h"

void MainWindow::endFloating(bool commitLiquify)
{
    (void)commitLiquify;
}

void MainWindow::endFloating()
{
    endFloating(true);
}
