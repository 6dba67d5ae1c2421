// MainWindow::mangaUpdate: the one place that maps update bits to refresh work.
#include "app/main_window.h"
#include "app/update_flags.h"

QString updateFlagNames(uint32_t flags)
{
    (void)flags;
    return QString();
}

void MainWindow::mangaUpdate(uint32_t flags)
{
    (void)flags;
}
