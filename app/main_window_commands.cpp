// Command slots of the main window. Only the settings-folder command exists
// yet.
#include "app/main_window.h"

#include "app/app_context.h"

#include <QDesktopServices>
#include <QUrl>

void MainWindow::onHelpConfig()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(AppContext::instance()->m_dataFolder));
}
