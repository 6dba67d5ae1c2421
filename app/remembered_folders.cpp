// Folders the file dialogs remember, kept in the main window's settings store.
#include "app/main_window.h"

#include "_manga/core/qt_bridge.h"

#include <QSettings>

namespace {

const char kBsEditorFolderKey[] = "main/bsEditorFolder";
const char kOpenFolderKey[] = "main/openFolder";

// The stored text, or the desktop folder when it is empty or missing.
QString storedFolder(const QSettings* settings, const char* key)
{
    const QString folder = settings != nullptr ? settings->value(QLatin1String(key)).toString() : QString();
    return folder.isEmpty() ? vask::GetDesktopFolder() : folder;
}

} // namespace

QString MainWindow::bsEditorFolder() const
{
    return storedFolder(settings, kBsEditorFolderKey);
}

void MainWindow::setBsEditorFolder(const QString& folder)
{
    if (settings != nullptr)
        settings->setValue(QLatin1String(kBsEditorFolderKey), folder);
}

QString MainWindow::openFolder() const
{
    return storedFolder(settings, kOpenFolderKey);
}

void MainWindow::setOpenFolder(const QString& folder)
{
    if (settings != nullptr)
        settings->setValue(QLatin1String(kOpenFolderKey), folder);
}
