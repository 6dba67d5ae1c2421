// Writers of the settings and user-data files, run at close, before a
// settings backup and by the panels that own a file. Every file is replaced
// whole or not at all: a failed write keeps the previous file and the pass
// goes on.
#include "app/main_window.h"

#include "_manga/brush/brush_list.h"
#include "_manga/core/file.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/settings_ini.h"
#include "_manga/core/text_encoding.h"
#include "_manga/gradient/gradient_file.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "controls/settings_lists.h"
#include "controls/unsaved_files.h"
#include "panels/widget_brush.h"
#include "panels/widget_color_history.h"
#include "panels/widget_palette.h"
#include "controls/window_state_manager.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <memory>
#include <utility>

namespace {

QString entryKey(size_t i, const char* name)
{
    return QString::number(i) + QLatin1Char('/') + QLatin1String(name);
}

QVariant byteValue(uint32_t color, int shift)
{
    return QVariant::fromValue(static_cast<unsigned char>(color >> shift));
}

// The settings store fills an empty INI file in a scratch folder beside the
// file; its bytes then replace the file at the path in one step. An empty
// list gives an empty file. A file whose read failed at start is not
// replaced: the list in memory never held what it holds. False, errno
// telling why, when the file is not replaced.
bool writeIniFile(const QString& path, const std::function<void(QSettings&)>& fill)
{
    if (vask::IsUnreadSettingsFile(path))
        return false;
    const QTemporaryDir scratch(vask::SettingsScratchTemplate(path));
    if (!scratch.isValid())
        return false;
    const QString scratchPath = scratch.filePath(QStringLiteral("list.ini"));
    {
        const std::unique_ptr<QSettings> store(vask::NewSettings(scratchPath));
        fill(*store);
        if (vask::SyncSettingsFile(*store) != 0)
            return false;
    }
    QByteArray bytes;
    QFile written(scratchPath);
    if (written.exists()) {
        if (!written.open(QIODevice::ReadOnly))
            return false;
        bytes = written.readAll();
    }
    return vask::SaveFileSafely(vask::FromQString(path), bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool writeColorEntries(const QString& path, const std::vector<PaletteEntry>& entries, bool withNames)
{
    return writeIniFile(path, [&entries, withNames](QSettings& store) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (withNames)
                store.setValue(entryKey(i, "name"), vask::ToQString(entries[i].m_name));
            store.setValue(entryKey(i, "r"), byteValue(entries[i].m_color, 16));
            store.setValue(entryKey(i, "g"), byteValue(entries[i].m_color, 8));
            store.setValue(entryKey(i, "b"), byteValue(entries[i].m_color, 0));
        }
    });
}

} // namespace

void MainWindow::noteUnsavedSettings(const QString& path, int error)
{
    // A file that still cannot be read is kept on purpose (what it holds
    // never reached the lists in memory): its reason is the failed read.
    TUnsavedFile file = unsavedFile(path, error);
    if (vask::IsUnreadSettingsFile(path))
        file.m_reason = vask::SettingsReadProblem(path);
    debugLog(QStringLiteral("Failed to save ") + path);
    for (const TUnsavedFile& noted : unsavedSettingsFiles) {
        if (noted.m_path == path)
            return;
    }
    unsavedSettingsFiles.append(file);
}

void MainWindow::rereadUnreadSettings()
{
    const std::pair<QString, QSettings*> stores[] = {{configIniPath, settings}, {languageIniPath, languageSettings}};
    for (const auto& store : stores) {
        QSettings::SettingsMap stored;
        if (store.second == nullptr || !vask::IsUnreadSettingsFile(store.first) ||
            !vask::RereadSettingsFile(store.first, stored))
            continue;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            if (!store.second->contains(it.key()))
                store.second->setValue(it.key(), it.value());
        }
    }
}

void MainWindow::saveAllSettings()
{
    unsavedSettingsFiles.clear();
    rereadUnreadSettings();
    saveSettings();
    TUnsavedFiles lists;
    writeBrushLists(lists);
    for (const TUnsavedFile& list : lists)
        unsavedSettingsFiles.append(list);
    saveBrushSizes();
    saveSettingsColorPalette();
    saveColorHistory();
    if (!unsavedSettingsFiles.isEmpty())
        warnUnsavedFiles(this, unsavedSettingsFiles);
}

void MainWindow::saveSettings()
{
    if (languageSettings != nullptr) {
        languageSettings->setValue(QStringLiteral("language/index"), languageIndex);
        const int error = vask::SyncSettingsFile(*languageSettings);
        if (error != 0)
            noteUnsavedSettings(languageIniPath, error);
    }
    if (settings == nullptr)
        return;
    // The first layout is written at the start; a failed write is told here.
    if (windowState != nullptr && !windowState->isInitialFileSaved())
        noteUnsavedSettings(initializeIniPath, 0);
    if (!QMainWindow::windowState().testFlag(Qt::WindowMinimized)) {
        if (windowState != nullptr)
            windowState->save();
        if (auto* styleMenu = findChild<QMenu*>(QStringLiteral("menu_Style"))) {
            for (QAction* action : styleMenu->actions()) {
                if (action->isChecked()) {
                    settings->setValue(QStringLiteral("main/style"), action->data());
                    break;
                }
            }
        }
        for (int i = 0; i < kPanelCount; ++i)
            settings->setValue(QLatin1String(panelVisibleKey(i)), !isPanelHidden(i));
        settings->setValue(QStringLiteral("statusBar/visible"), statusBar()->isVisible());
    }
    writeSettingGroups(*settings);
    if (!vask::SaveGradientList(vask::FromQString(gradXmlPath), gradients))
        noteUnsavedSettings(gradXmlPath, errno);
    // A shorter list must leave no keys of the longer one behind.
    settings->remove(QStringLiteral("mru"));
    AppContext::instance()->saveRecent(*settings);
    settings->setValue(QStringLiteral("uuid"), installationId);
    const int error = vask::SyncSettingsFile(*settings);
    if (error != 0)
        noteUnsavedSettings(configIniPath, error);
}

bool MainWindow::saveBrushLists()
{
    TUnsavedFiles unsaved;
    const bool written = writeBrushLists(unsaved);
    if (!unsaved.isEmpty())
        warnUnsavedFiles(this, unsaved);
    return written;
}

bool MainWindow::writeBrushLists(TUnsavedFiles& unsaved)
{
    const WidgetBrushList* list = widgetBrush->list;
    const vask::WString brushTmp = vask::FromQString(brushListTmpPath);
    const vask::WString eraserTmp = vask::FromQString(eraserListTmpPath);
    const bool brushesWritten =
        writeBrushListFile(brushListTmpPath, list->m_brushes, list->m_brushGroups, list->m_brushActive);
    const int brushError = errno;
    const bool erasersWritten =
        writeBrushListFile(eraserListTmpPath, list->m_erasers, list->m_eraserGroups, list->m_eraserActive);
    if (!brushesWritten || !erasersWritten) {
        const int error = brushesWritten ? errno : brushError;
        unsaved << unsavedFile(brushListPath, error) << unsavedFile(eraserListPath, error);
        return false;
    }
    // A list that cannot be replaced keeps its old file and its temporary one.
    const std::pair<vask::WString, QString> copies[] = {{brushTmp, brushListPath}, {eraserTmp, eraserListPath}};
    for (const auto& copy : copies) {
        if (vask::CopyFileOverwrite(copy.first, vask::FromQString(copy.second)))
            vask::RemoveFile(copy.first);
        else
            unsaved.append(unsavedFile(copy.second, errno));
    }
    return true;
}

void MainWindow::saveBrushSizes()
{
    const std::vector<double>& sizes = brushSizes;
    const bool written = writeIniFile(brushSizeIniPath, [&sizes](QSettings& store) {
        for (size_t i = 0; i < sizes.size(); ++i)
            store.setValue(entryKey(i, "size"), sizes[i]);
    });
    if (!written)
        noteUnsavedSettings(brushSizeIniPath, errno);
}

bool MainWindow::writePalette(const QString& path, int n)
{
    if (widgetPalette == nullptr || n < 0 || n >= WidgetPaletteList::kPaletteCount)
        return false;
    return writeColorEntries(path, widgetPalette->m_list->m_palettes[static_cast<size_t>(n)], true);
}

void MainWindow::saveSettingsColorPalette()
{
    if (widgetPalette == nullptr)
        return;
    for (int slot = 0; slot < WidgetPaletteList::kPaletteCount; ++slot) {
        const QString path = palettePath(slot);
        // An emptied first palette stays as an empty file: without a file it
        // would come back as the default palette. A file whose read failed
        // is neither removed nor written over.
        const bool emptied = slot != 0 && widgetPalette->m_list->m_palettes[static_cast<size_t>(slot)].empty();
        // A file still there after its removal would bring the colours back.
        if (emptied && !vask::IsUnreadSettingsFile(path)) {
            if (!QFile::remove(path) && QFileInfo::exists(path))
                noteUnsavedSettings(path, errno);
        } else if (emptied || !writePalette(path, slot)) {
            noteUnsavedSettings(path, errno);
        }
    }
}

void MainWindow::saveColorHistory()
{
    if (widgetColorHistory == nullptr)
        return;
    if (!writeColorEntries(colorHistoryIniPath, widgetColorHistory->m_list->m_entries, false))
        noteUnsavedSettings(colorHistoryIniPath, errno);
}
