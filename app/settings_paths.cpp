/*
 * Builds the paths of the settings and user-data files once from the data folder and keeps them in
 * MainWindow members. The code that reads and writes those files takes its paths from these
 * members, so InitPaths has to run before them, with the application context's data folder already
 * set. Folder paths go through two stages: they are created on disk without a trailing slash, then
 * get one before they are handed on. Palette paths are not stored but built on request from the
 * slot number.
 */
#include "app/main_window.h"

#include "_manga/pixel/global_options.h"
#include "_manga/core/profiling.h"
#include "_manga/core/text_encoding.h"
#include "host/app_context.h"
#include "controls/user_data_names.h"
#include "panels/widget_palette.h"
#include "panels/widget_reference.h"

#include <QDir>

void MainWindow::InitPaths()
{
    // Names are joined on by plain concatenation, so the folder must already end in a separator:
    // "/data/" gives "/data/Config.ini", whereas "/data" would give "/dataConfig.ini".
    const QString folder = AppContext::instance()->m_dataFolder;
    configIniPath = folder + QStringLiteral("Config.ini");
    brushIniPath = folder + QStringLiteral("Brush.ini");
    brushGroupIniPath = folder + QStringLiteral("BrushGroup.ini");
    eraserIniPath = folder + QStringLiteral("Eraser.ini");
    eraserGroupIniPath = folder + QStringLiteral("EraserGroup.ini");
    brushSizeIniPath = folder + brushSizeFileName();
    brushListPath = folder + brushListFileName();
    eraserListPath = folder + eraserListFileName();
    // writeBrushLists fills both temporary files first and copies them over the real lists only
    // when both were written.
    brushListTmpPath = folder + QStringLiteral("BrushNewTmp.xml");
    eraserListTmpPath = folder + QStringLiteral("EraserNewTmp.xml");
    initializeIniPath = folder + QStringLiteral("Initialize.ini");
    languageIniPath = folder + QStringLiteral("Language.ini");
    colorHistoryIniPath = folder + colorHistoryFileName();
    newHistoryIniPath = folder + newHistoryFileName();
    shortcutIniPath = folder + shortcutFileName();
    gradXmlPath = folder + gradientListFileName();
    abortMarkerPath = folder + QStringLiteral("_Abort.dat");
    startupLogPath = folder + QStringLiteral("StartupLog.txt");
    // Pointers to the members, not copies: the strings are assigned below, and the loops then see
    // the new values. debugFolder is not in the array, so it is not created here.
    QString* const created[] = {&brushBitmapFolder, &brushPathFolder, &brushScriptFolder, &brushTextureFolder,
                                &newTemplateFolder, &timelapseFolder, &backupSettingsFolder};
    brushBitmapFolder = folder + brushBitmapFolderName();
    brushPathFolder = folder + brushPathFolderName();
    brushScriptFolder = folder + brushScriptFolderName();
    brushTextureFolder = folder + brushTextureFolderName();
    newTemplateFolder = folder + newTemplateFolderName();
    timelapseFolder = folder + timelapseFolderName();
    debugFolder = folder + QStringLiteral("debug");
    backupSettingsFolder = folder + backupSettingsFolderName();
    checkAbortMarker();
    vask::TraceBegin("Mkpath");
    // mkpath also makes missing parents and succeeds when the folder exists, so later starts pass
    // through unchanged.
    for (const QString* path : created)
        QDir().mkpath(*path);
    vask::TraceEnd();
    vask::WriteTraceLog(std::string());
    // Assigning the members afresh above keeps a repeated call from doubling the slash.
    for (QString* path : created)
        path->append(QLatin1Char('/'));
    debugFolder.append(QLatin1Char('/'));
    // These calls come after the slash is added, so the setters receive "…/" forms.
    vask::SetBrushBitmapFolder(vask::FromQString(brushBitmapFolder));
    vask::SetBrushScriptFolder(vask::FromQString(brushScriptFolder));
    vask::SetBrushTextureFolder(vask::FromQString(brushTextureFolder));
    autoSave.setFolder(folder);
}

QString MainWindow::palettePath(int n) const
{
    // Reads the context directly and so does not depend on InitPaths. The slot number is not
    // checked here; callers keep it in range.
    return AppContext::instance()->m_dataFolder + paletteFileName(n);
}

QStringList MainWindow::settingsIniPaths() const
{
    // warnUnreadSettings asks about each of these for a read problem. The brush, eraser and
    // gradient list files are absent because their readers note failures in unreadListFiles
    // themselves.
    QStringList paths = {configIniPath,       languageIniPath,   initializeIniPath, brushSizeIniPath,
                         colorHistoryIniPath, newHistoryIniPath, shortcutIniPath,   WidgetReferenceMain::iniPath()};
    for (int slot = 0; slot < WidgetPaletteList::kPaletteCount; ++slot)
        paths.append(palettePath(slot));
    return paths;
}
