// The pen-input API choice. The question dialog is not built yet: nothing
// is asked and the choice stays.
#include "app/main_window.h"

void MainWindow::askTabletApi()
{
}

void MainWindow::applyTabletApi()
{
}
