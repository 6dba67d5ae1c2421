// Folders the file dialogs remember, kept in the main window's settings store.
#include "app/main_window.h"

#include "_manga/image/qt_bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// These keys name values already saved by users. A renamed key reads as missing, and the dialog
// falls back to its default folder.
const char kBsEditorFolderKey[] = "main/bsEditorFolder";
const char kOpenFolderKey[] = "main/openFolder";
const char kOpenLayerFolderKey[] = "main/openLayerFolder";
const char kPrintFolderKey[] = "main/printFolder";
const char kSaveFolderKey[] = "main/saveFolder";

// The stored text, or the desktop folder when it is empty or missing.
QString storedFolder(const QSettings* settings, const char* key)
{
    // Without a settings store the text is empty, which leads to the same fallback as a missing
    // key.
    const QString folder = settings != nullptr ? settings->value(QLatin1String(key)).toString() : QString();
    return folder.isEmpty() ? vask::GetDesktopFolder() : folder;
}

// Without a store the folder is dropped silently. Storing an empty text brings the fallback back.
void storeFolder(QSettings* settings, const char* key, const QString& folder)
{
    if (settings != nullptr)
        settings->setValue(QLatin1String(key), folder);
}

} // namespace

QString MainWindow::bsEditorFolder() const
{
    return storedFolder(settings, kBsEditorFolderKey);
}

void MainWindow::setBsEditorFolder(const QString& folder)
{
    storeFolder(settings, kBsEditorFolderKey, folder);
}

QString MainWindow::openFolder() const
{
    // Read directly because storedFolder() would fall back to the desktop at once. Here the save
    // folder comes first: with none stored for opening and "/work" for saving, the result is
    // "/work"; with neither, the desktop.
    const QString folder = settings != nullptr ? settings->value(QLatin1String(kOpenFolderKey)).toString() : QString();
    return folder.isEmpty() ? saveFolder() : folder;
}

void MainWindow::setOpenFolder(const QString& folder)
{
    storeFolder(settings, kOpenFolderKey, folder);
}

QString MainWindow::openLayerFolder() const
{
    return storedFolder(settings, kOpenLayerFolderKey);
}

void MainWindow::setOpenLayerFolder(const QString& folder)
{
    storeFolder(settings, kOpenLayerFolderKey, folder);
}

QString MainWindow::printFolder() const
{
    // Follows the save folder, including later changes to it, until a print folder is stored.
    const QString folder = settings != nullptr ? settings->value(QLatin1String(kPrintFolderKey)).toString() : QString();
    return folder.isEmpty() ? saveFolder() : folder;
}

void MainWindow::setPrintFolder(const QString& folder)
{
    storeFolder(settings, kPrintFolderKey, folder);
}

QString MainWindow::saveFolder() const
{
    return storedFolder(settings, kSaveFolderKey);
}

void MainWindow::setSaveFolder(const QString& folder)
{
    storeFolder(settings, kSaveFolderKey, folder);
}

// "/work/a/page.png" stores "/work/a". Only the path is examined, so the file need not exist; a
// relative path is resolved against the working folder.
void MainWindow::setSaveFolderFromFile(const QString& file)
{
    setSaveFolder(QFileInfo(file).absoluteDir().absolutePath());
}
