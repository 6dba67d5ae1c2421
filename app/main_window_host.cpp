// The main window's answers to the window code below it that need more than
// the main window's header: its file services and its option bars' boxes.
#include "app/main_window.h"

#include <QCheckBox>

bool MainWindow::isTextAntialiased() const
{
    return barTextAA->isChecked();
}

WidgetCanvas* CCanvasHost::openFile(const QString& path, bool remember, bool untitled)
{
    return MainWindow::openFile(path, remember, untitled);
}

QStringList CCanvasHost::openFileNameFilters()
{
    return MainWindow::openFileNameFilters();
}

bool CCanvasHost::saveAutoThumbnail(WidgetCanvas* canvas, int& code)
{
    return MainWindow::saveAutoThumbnail(canvas, code);
}

void CFolderHost::openFolderInBrowser(const QString& folder)
{
    MainWindow::openFolderInBrowser(folder);
}
