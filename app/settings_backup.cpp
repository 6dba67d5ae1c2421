// Settings backup, export and import: the user data of the settings folder
// copied into a dated sub-folder of "_backup_settings", and a chosen backup
// copied back and reloaded into the running program.
#include "app/main_window.h"

#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/safe_save.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wait_cursor.h"
#include "host/app_context.h"
#include "controls/user_data_names.h"
#include "dialogs/dialog_settings_import.h"
#include "text/text_tables.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_size.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_palette.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The program version written into every backup.
const char kVersionText[] = "2.13.26";

// After the step the target holds the source's file, or no file when the
// source has none. A symbolic link counts as no file: what it points at may
// lie outside the settings folder. The copy goes through a temporary beside
// the target, so a failed copy keeps the old file. False when the step failed.
bool copyDataFile(const QString& target, const QString& source)
{
    const QFileInfo info(source);
    if (!info.isFile() || info.isSymLink())
        return !QFileInfo::exists(target) || QFile::remove(target);
    return vask::CopyFileOverwrite(vask::FromQString(source), vask::FromQString(target));
}

// The target keeps its sub-folders but loses its own files, then takes the
// source's tree; it exists afterwards even without a source. False when a
// file could not be copied.
bool copyDataFolder(const QString& target, const QString& source)
{
    vask::DeleteFilesInFolder(target);
    const QFileInfo info(source);
    if (!info.isDir() || info.isSymLink())
        return QDir().mkpath(target);
    return vask::CopyFolder(target, source);
}

bool answeredOk(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton yes)
{
    return QMessageBox::question(parent, QString(), text, buttons, QMessageBox::NoButton) == yes;
}

// A backup's name is one folder name: nothing that leads out of the backup folder.
bool isBackupName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

bool MainWindow::browserEnabled = true;

bool MainWindow::copySettings(const QString& target, const QString& source, bool reload)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    bool copied = QDir().mkpath(target);
    for (const QString& name : {brushListFileName(), eraserListFileName(), brushSizeFileName()})
        copied = copyDataFile(target + name, source + name) && copied;
    for (const QString& name :
         {brushBitmapFolderName(), brushScriptFolderName(), brushTextureFolderName(), brushPathFolderName()})
        copied = copyDataFolder(target + name, source + name) && copied;
    if (reload) {
        openSettingsBrush();
        openSettingsBrushGroup();
        openSettingsBrushSize();
        widgetBrush->list->updateList();
        widgetBrushSize->relayout();
    }
    copied = copyDataFile(target + gradientListFileName(), source + gradientListFileName()) && copied;
    if (reload)
        loadGradients();
    for (int slot = 0; slot < WidgetPaletteList::kPaletteCount; ++slot)
        copied = copyDataFile(target + paletteFileName(slot), source + paletteFileName(slot)) && copied;
    if (reload) {
        openSettingsColorPalette();
        widgetPalette->m_list->relayout();
    }
    copied = copyDataFile(target + shortcutFileName(), source + shortcutFileName()) && copied;
    if (reload)
        reloadShortcuts();
    copied = copyDataFile(target + newHistoryFileName(), source + newHistoryFileName()) && copied;
    copied = copyDataFolder(target + iccProfileFolderName(), source + iccProfileFolderName()) && copied;
    copied = copyDataFolder(target + newTemplateFolderName(), source + newTemplateFolderName()) && copied;
    if (!reload) {
        const QString version = target + QStringLiteral("_version.txt");
        copied = vask::SaveFileSafely(vask::FromQString(version), kVersionText, sizeof kVersionText - 1) && copied;
    }
    vask::EndWaitCursor(cursor);
    return copied;
}

bool MainWindow::backupSettings(QString& folder)
{
    folder = backupSettingsFolder + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmm"));
    if (QFileInfo::exists(folder)) {
        // The claimed name is an empty file; the backup replaces it by a folder.
        folder = vask::ToQString(vask::MakeUniqueFileName(vask::FromQString(folder)));
        QFile::remove(folder);
    }
    folder += QLatin1Char('/');
    if (copySettings(folder, AppContext::instance()->m_dataFolder, false))
        return true;
    // A partial backup would pass for a whole one at the next import.
    QDir(folder).removeRecursively();
    return false;
}

void MainWindow::onHelpExportSettings()
{
    if (!answeredOk(this, textTool(314), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok))
        return;
    saveAllSettings();
    QString folder;
    if (!backupSettings(folder)) {
        WarnNotWritten(this, folder);
        return;
    }
    const QString done = textTool(313) + QStringLiteral("\n\n") + folder;
    if (answeredOk(this, done, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) && browserEnabled)
        openFolderInBrowser(folder);
}

void MainWindow::onHelpImportSettings()
{
    auto* dialog = new DialogSettingsImport(nullptr);
    if (dialog->exec() == QDialog::Accepted) {
        const QString name = dialog->selectedBackup();
        if (!name.isEmpty() &&
            answeredOk(this, textTool(315), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok))
            importSettings(name);
    }
    delete dialog;
}

void MainWindow::importSettings(const QString& name)
{
    const QString source = backupSettingsFolder + name + QLatin1Char('/');
    if (!isBackupName(name) || !QFileInfo(source).isDir())
        return;
    // The data replaced is kept as a backup of its own, so the import can be undone.
    saveAllSettings();
    QString backup;
    if (!backupSettings(backup)) {
        WarnNotWritten(this, backup);
        return;
    }
    const QString data = AppContext::instance()->m_dataFolder;
    if (copySettings(data, source, true))
        return;
    // Half an import is none: the data of before come back from that backup.
    copySettings(data, backup, true);
    WarnNotWritten(this, data);
}
