// Readers of the settings and user-data files, run at start and after a
// settings import.
#include "app/main_window.h"

#include "_manga/brush/brush_list.h"
#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/settings_ini.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/gradient/gradient_builtin.h"
#include "_manga/gradient/gradient_file.h"
#include "host/app_context.h"
#include "controls/settings_lists.h"
#include "text/text_tables.h"
#include "panels/dialog_grad_edit.h"
#include "controls/file_dialog.h"
#include "panels/widget_brush.h"
#include "panels/widget_color_history.h"
#include "panels/widget_palette.h"
#include "controls/window_state_manager.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QUuid>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const int kSettingsNotRead = 37;
const int kSettingsFolderNotWritable = 38;

// The start's line for a list file it could not read: the file, and the
// name it was renamed aside to (none when it could not be moved).
QString unreadListLine(const QString& path, const vask::WString& aside)
{
    return aside.empty() ? path : path + QStringLiteral(" -> ") + vask::ToQString(aside);
}

// Why the folder takes no new files, in the system's words; empty when it does.
QString folderWriteProblem(const QString& folder)
{
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
        return QString();
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads a brush-list XML file into the list; a file that is there but cannot
// be read is renamed aside first (so the close pass cannot destroy it),
// noted in unread with the name it went to, and false returned; a name
// claimed for a rename that fails is given up. The milliseconds taken go to
// loadMs.
bool readStoredBrushList(const QString& path, std::vector<vask::CBrushInfo>& brushes,
                         std::vector<vask::TBrushGroup>& groups, int& active, int64_t& loadMs, QStringList& unread)
{
    const int64_t start = vask::GetTimeMs();
    const bool read = readBrushListFile(path, brushes, groups, active);
    loadMs = vask::GetTimeMs() - start;
    if (!read) {
        const vask::WString file = vask::FromQString(path);
        vask::WString aside = vask::MakeUniqueFileName(file);
        if (!aside.empty() && !vask::RenameFile(file, aside)) {
            vask::RemoveFile(aside);
            aside.clear();
        }
        unread.append(unreadListLine(path, aside));
    }
    return read;
}

// The brushes of a legacy INI file in place of the list's; the milliseconds
// taken go to loadMs.
bool readLegacyBrushList(const QString& path, std::vector<vask::CBrushInfo>& brushes, int& active, int64_t& loadMs)
{
    const int64_t start = vask::GetTimeMs();
    std::vector<vask::CBrushInfo> read;
    const bool found = readBrushListIni(path, read, active) > 0;
    loadMs = vask::GetTimeMs() - start;
    if (found)
        brushes.swap(read);
    return found;
}

} // namespace

void MainWindow::openSettings()
{
    settings = vask::NewSettings(configIniPath);
    windowState = new WindowStateManager(settings, this, initializeIniPath);
    connect(windowState, &WindowStateManager::restoreFinished, this, &MainWindow::restorePanelVisibility);
    // Without a layout to restore the closed panels go at once, not after
    // the window has settled.
    if (!windowState->hasInitialState() || !windowState->hasUserState())
        hideClosedPanels();
    if (windowState->hasInitialState())
        windowState->restore();
    if (auto* styleMenu = findChild<QMenu*>(QStringLiteral("menu_Style"))) {
        const QVariant style = settings->value(QStringLiteral("main/style"), QStringLiteral("Default")).toString();
        for (QAction* action : styleMenu->actions()) {
            if (action->data() == style) {
                // Triggering the unchecked entry checks it and applies the style.
                action->setChecked(false);
                action->trigger();
                break;
            }
        }
    }
    if (!settings->contains(QStringLiteral("main/windowState2"))) {
        fitFirstWindowToScreen();
        setWindowState(QMainWindow::windowState() | Qt::WindowMaximized);
    }
    adjustIconSize = settings->value(QStringLiteral("main/adjustIconSize"), false).toBool();
    readSettingGroups(*settings);
    AppContext::instance()->loadRecent(*settings);
    readLateSettingGroups(*settings);
    const QString uuid = settings->value(QStringLiteral("uuid")).toString();
    installationId = uuid.isEmpty() ? QUuid::createUuid().toString() : uuid;
    setBrushTool();
}

void MainWindow::fitFirstWindowToScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QSize natural = sizeHint().expandedTo(size());
    if (natural.width() > area.width() || natural.height() > area.height())
        setGeometry(area);
}

void MainWindow::openSettingsBrushSize()
{
    brushSizes = readBrushSizeIni(brushSizeIniPath);
    if (brushSizes.empty())
        brushSizes = defaultBrushSizes();
}

void MainWindow::openSettingsBrush()
{
    WidgetBrushList* list = widgetBrush->list;
    int active = 0;
    bool read = false;
    if (QFile::exists(brushListPath))
        read = readStoredBrushList(brushListPath, list->m_brushes, list->m_brushGroups, active, list->m_loadBrushMs,
                                   unreadListFiles);
    else
        read = readLegacyBrushList(brushIniPath, list->m_brushes, active, list->m_loadBrushMs);
    if (read) {
        list->m_brushActive = active;
    } else {
        list->m_brushes.clear();
        list->loadDefaultBrushSet();
        list->m_brushActive = 0;
    }
    int eraserActive = 0;
    bool erasersRead = false;
    if (QFile::exists(eraserListPath))
        erasersRead = readStoredBrushList(eraserListPath, list->m_erasers, list->m_eraserGroups, eraserActive,
                                          list->m_loadEraserMs, unreadListFiles);
    else
        erasersRead = readLegacyBrushList(eraserIniPath, list->m_erasers, eraserActive, list->m_loadEraserMs);
    if (erasersRead) {
        list->m_eraserActive = eraserActive;
    } else {
        list->m_erasers.clear();
        list->makeDefaultErasers();
        list->m_eraserActive = 0;
    }
    list->selectBrush(read ? active : 0);
    list->updateList();
}

void MainWindow::openSettingsBrushGroup()
{
    WidgetBrushList* list = widgetBrush->list;
    if (!QFile::exists(brushListPath))
        loadBrushGroupIni(brushGroupIniPath, list->m_brushGroups);
    if (!QFile::exists(eraserListPath))
        loadBrushGroupIni(eraserGroupIniPath, list->m_eraserGroups);
}

void MainWindow::loadPaletteIni(const QString& path, int slot)
{
    if (slot < 0 || slot >= WidgetPaletteList::kPaletteCount || widgetPalette == nullptr)
        return;
    std::vector<PaletteEntry>& entries = widgetPalette->m_list->m_palettes[static_cast<size_t>(slot)];
    entries.clear();
    if (QFile::exists(path))
        entries = readPaletteIni(path);
    else if (slot == 0)
        appendDefaultPalette(entries);
    widgetPalette->m_list->relayout();
}

void MainWindow::openSettingsColorPalette()
{
    for (int slot = 0; slot < WidgetPaletteList::kPaletteCount; ++slot)
        loadPaletteIni(palettePath(slot), slot);
    widgetPalette->syncPalette();
}

void MainWindow::openSettingsColorHistory()
{
    widgetColorHistory->m_list->m_entries =
        readColorHistoryIni(colorHistoryIniPath, WidgetColorHistoryList::kMaxEntries);
    widgetColorHistory->updateControl();
}

void MainWindow::warnUnreadSettings()
{
    QStringList parts;
    const QString folder = AppContext::instance()->m_dataFolder;
    const QString folderProblem = folderWriteProblem(folder);
    if (!folderProblem.isEmpty())
        parts.append(textFile(kSettingsFolderNotWritable) + QStringLiteral("\n\n") + folder + QStringLiteral(" (") +
                     folderProblem + QLatin1Char(')'));
    QStringList unread;
    unread.swap(unreadListFiles);
    for (const QString& path : settingsIniPaths()) {
        const QString problem = vask::SettingsReadProblem(path);
        if (!problem.isEmpty())
            unread.append(path + QStringLiteral(" (") + problem + QLatin1Char(')'));
    }
    if (!unread.isEmpty())
        parts.append(textFile(kSettingsNotRead) + QStringLiteral("\n\n") + unread.join(QLatin1Char('\n')));
    if (!parts.isEmpty())
        QMessageBox::warning(this, QString(), parts.join(QStringLiteral("\n\n")));
}

void MainWindow::loadGradients()
{
    gradients.clear();
    vask::WString aside;
    if (!vask::LoadGradientList(vask::FromQString(gradXmlPath), gradients, &aside))
        unreadListFiles.append(unreadListLine(gradXmlPath, aside));
    if (gradients.empty()) {
        vask::makeDefaultGradients(gradients);
        selectFirstGradient();
    }
}
