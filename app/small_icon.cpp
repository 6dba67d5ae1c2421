// Small tool-bar icons on a low window. Only the state is kept yet.
#include "app/main_window.h"

void MainWindow::setSmallIcon(bool small)
{
    smallIcon = small;
}
