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

// The folders' paths in one box whose text can be selected and copied, over
// the active window (the main window when none is active).
void showFolderPaths(const QStringList& folders)
{
    QStringList paths;
    for (const QString& folder : folders)
        paths.append(QDir::toNativeSeparators(folder));
    QWidget* parent = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : mainWindow();
    QMessageBox box(QMessageBox::Warning, QString(),
                    textGeneral(kGeneralFolderNotOpened) + QStringLiteral("\n\n") + paths.join(QLatin1Char('\n')),
                    QMessageBox::Ok, parent);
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
    openFoldersInBrowser({folder});
}

void MainWindow::openFoldersInBrowser(const QStringList& folders)
{
    QStringList unopened;
    for (const QString& folder : folders) {
        if (!tryOpenFolderInBrowser(folder))
            unopened.append(folder);
    }
    if (!unopened.isEmpty())
        showFolderPaths(unopened);
}
