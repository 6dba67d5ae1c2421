#include "app/main_window.h"

#include "app/app_context.h"

#include <QFileInfo>

bool MainWindow::openFile(const QString& path, bool remember, bool untitled)
{
    // Reading the file into a canvas window is not built yet: nothing opens
    // and the result is false, but a file that exists and is to be
    // remembered goes to the recent lists as an opened one would.
    (void)untitled;
    if (remember && QFileInfo(path).isFile())
        AppContext::instance()->addRecent(path);
    return false;
}

void MainWindow::openFileFromFolder(const QString& folder)
{
    // The open dialog is not built yet: nothing is chosen.
    (void)folder;
}
