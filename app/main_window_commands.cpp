// Command slots of the main window. Only the settings-folder command exists
// yet; the snap buttons are not built.
#include "app/main_window.h"

#include "_manga/canvas/saved_snap.h"
#include "app/app_context.h"

#include <QDesktopServices>
#include <QUrl>

void MainWindow::updateSnapButton()
{
}

void MainWindow::applySnapButton()
{
}

QString snapSetName(const vask::TSavedSnap& snap)
{
    return QString::fromStdU16String(snap.m_name);
}

void MainWindow::onHelpConfig()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(AppContext::instance()->m_dataFolder));
}
