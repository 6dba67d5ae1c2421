// Command slots of the main window: the settings folder, and the opening of
// a folder in the system's file browser that every folder entry uses.
#include "app/main_window.h"

#include "_manga/core/wait_cursor.h"
#include "host/app_context.h"
#include "text/text_tables.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QUrl>

namespace {

const int kGeneralFolderNotOpened = 45;

// The folder's path in a box whose text can be selected and copied, over
// the active window.
void showFolderPath(const QString& folder)
{
    QMessageBox box(QMessageBox::Warning, QString(),
                    textGeneral(kGeneralFolderNotOpened) + QStringLiteral("\n\n") + QDir::toNativeSeparators(folder),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

} // namespace

void MainWindow::onHelpConfig()
{
    openFolderInBrowser(AppContext::instance()->m_dataFolder);
}

bool MainWindow::tryOpenFolderInBrowser(const QString& folder)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    vask::EndWaitCursor(cursor);
    return opened;
}

void MainWindow::openFolderInBrowser(const QString& folder)
{
    if (!tryOpenFolderInBrowser(folder))
        showFolderPath(folder);
}
