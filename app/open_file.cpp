// Opening files as canvas windows. The readers of the file types are not
// wired to the window yet: nothing opens.
#include "app/main_window.h"

WidgetCanvas* MainWindow::openFile(const QString&, bool, bool)
{
    return nullptr;
}
