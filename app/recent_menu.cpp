// The recent-file and recent-folder entries of the File menu: sixteen fixed
// actions of the form, shown and labelled by the File menu's refresh.
#include "app/main_window.h"

#include "app/ui_main_window.h"
#include "host/app_context.h"

#include <QAction>

// Position i ties together a form action, its slot and entry i of the recent list, so the arrays
// must keep the same order. The form's actions and the AppContext instance must exist before this
// runs.
void MainWindow::InitRecentMenu()
{
    AppContext* context = AppContext::instance();
    QAction* const files[] = {ui->action_File0, ui->action_File1, ui->action_File2, ui->action_File3,
                              ui->action_File4, ui->action_File5, ui->action_File6, ui->action_File7};
    QAction* const folders[] = {ui->action_FileFolder0, ui->action_FileFolder1, ui->action_FileFolder2,
                                ui->action_FileFolder3, ui->action_FileFolder4, ui->action_FileFolder5,
                                ui->action_FileFolder6, ui->action_FileFolder7};
    // The loops are bounded by kRecentCount, not by the array sizes. Raising that constant calls
    // for more actions and slots in all four arrays, or the loops read past their ends.
    for (int i = 0; i < AppContext::kRecentCount; ++i) {
        context->m_recentFileActions[i] = files[i];
        context->m_recentFolderActions[i] = folders[i];
    }
    // SLOT() makes a string that is looked up when connect() runs, so a misspelled or undeclared
    // slot still compiles and shows only as a warning at run time.
    const char* const fileSlots[] = {SLOT(onFileMRU0()), SLOT(onFileMRU1()), SLOT(onFileMRU2()),
                                     SLOT(onFileMRU3()), SLOT(onFileMRU4()), SLOT(onFileMRU5()),
                                     SLOT(onFileMRU6()), SLOT(onFileMRU7())};
    const char* const folderSlots[] = {SLOT(onFileMRUFolder0()), SLOT(onFileMRUFolder1()),
                                       SLOT(onFileMRUFolder2()), SLOT(onFileMRUFolder3()),
                                       SLOT(onFileMRUFolder4()), SLOT(onFileMRUFolder5()),
                                       SLOT(onFileMRUFolder6()), SLOT(onFileMRUFolder7())};
    for (int i = 0; i < AppContext::kRecentCount; ++i)
        connect(files[i], SIGNAL(triggered()), this, fileSlots[i]);
    for (int i = 0; i < AppContext::kRecentCount; ++i)
        connect(folders[i], SIGNAL(triggered()), this, folderSlots[i]);
}

// The list may be shorter than the menu: with three files, indexes 0 to 2 open a file and 3 to 7
// do nothing.
void MainWindow::onFileMRU(int index)
{
    // Called before the index is checked, so it also happens when there is no entry to open.
    endFloating();
    const std::vector<QString>& files = AppContext::instance()->m_recentFiles;
    if (index >= 0 && index < static_cast<int>(files.size()))
        openFile(files[static_cast<size_t>(index)], true, false);
}

void MainWindow::onFileMRUFolder(int index)
{
    endFloating();
    // The folder list has its own length, as several recent files can share one folder, so the
    // index is checked against this list and not the file list.
    const std::vector<QString>& folders = AppContext::instance()->m_recentFolders;
    if (index >= 0 && index < static_cast<int>(folders.size()))
        openFileFromFolder(folders[static_cast<size_t>(index)]);
}

// triggered() carries no index and a SLOT() string cannot bind one, hence one slot per position.
// The number passed must equal the slot's place in the array above.
void MainWindow::onFileMRU0() { onFileMRU(0); }
void MainWindow::onFileMRU1() { onFileMRU(1); }
void MainWindow::onFileMRU2() { onFileMRU(2); }
void MainWindow::onFileMRU3() { onFileMRU(3); }
void MainWindow::onFileMRU4() { onFileMRU(4); }
void MainWindow::onFileMRU5() { onFileMRU(5); }
void MainWindow::onFileMRU6() { onFileMRU(6); }
void MainWindow::onFileMRU7() { onFileMRU(7); }
// The same scheme for folders, each number again matching its position in folderSlots.
void MainWindow::onFileMRUFolder0() { onFileMRUFolder(0); }
void MainWindow::onFileMRUFolder1() { onFileMRUFolder(1); }
void MainWindow::onFileMRUFolder2() { onFileMRUFolder(2); }
void MainWindow::onFileMRUFolder3() { onFileMRUFolder(3); }
void MainWindow::onFileMRUFolder4() { onFileMRUFolder(4); }
void MainWindow::onFileMRUFolder5() { onFileMRUFolder(5); }
void MainWindow::onFileMRUFolder6() { onFileMRUFolder(6); }
void MainWindow::onFileMRUFolder7() { onFileMRUFolder(7); }
