#include "app/main_window.h"

#include "_manga/core/global_options.h"
#include "_manga/core/profiling.h"
#include "_manga/core/text_encoding.h"
#include "app/app_context.h"

#include <QDir>

void MainWindow::InitPaths()
{
    const QString folder = AppContext::instance()->m_dataFolder;
    configIniPath = folder + QStringLiteral("Config.ini");
    brushIniPath = folder + QStringLiteral("Brush.ini");
    brushGroupIniPath = folder + QStringLiteral("BrushGroup.ini");
    eraserIniPath = folder + QStringLiteral("Eraser.ini");
    eraserGroupIniPath = folder + QStringLiteral("EraserGroup.ini");
    brushSizeIniPath = folder + QStringLiteral("BrushSize.ini");
    brushListPath = folder + QStringLiteral("BrushNew.xml");
    eraserListPath = folder + QStringLiteral("EraserNew.xml");
    brushListTmpPath = folder + QStringLiteral("BrushNewTmp.xml");
    eraserListTmpPath = folder + QStringLiteral("EraserNewTmp.xml");
    initializeIniPath = folder + QStringLiteral("Initialize.ini");
    languageIniPath = folder + QStringLiteral("Language.ini");
    colorHistoryIniPath = folder + QStringLiteral("ColorHistory.ini");
    newHistoryIniPath = folder + QStringLiteral("NewHistory.ini");
    shortcutIniPath = folder + QStringLiteral("Shortcut.ini");
    gradXmlPath = folder + QStringLiteral("grad.xml");
    abortMarkerPath = folder + QStringLiteral("_Abort.dat");
    startupLogPath = folder + QStringLiteral("StartupLog.txt");
    QString* const created[] = {&brushBitmapFolder, &brushPathFolder, &brushScriptFolder, &brushTextureFolder,
                                &newTemplateFolder, &timelapseFolder, &backupSettingsFolder};
    brushBitmapFolder = folder + QStringLiteral("brush_bitmap");
    brushPathFolder = folder + QStringLiteral("brush_path");
    brushScriptFolder = folder + QStringLiteral("brush_script");
    brushTextureFolder = folder + QStringLiteral("brush_texture");
    newTemplateFolder = folder + QStringLiteral("new_template");
    timelapseFolder = folder + QStringLiteral("timelapse");
    debugFolder = folder + QStringLiteral("debug");
    backupSettingsFolder = folder + QStringLiteral("_backup_settings");
    checkAbortMarker();
    vask::TraceBegin("Mkpath");
    for (const QString* path : created)
        QDir().mkpath(*path);
    vask::TraceEnd();
    vask::WriteTraceLog(std::string());
    for (QString* path : created)
        path->append(QLatin1Char('/'));
    debugFolder.append(QLatin1Char('/'));
    vask::SetBrushBitmapFolder(vask::FromQString(brushBitmapFolder));
    vask::SetBrushScriptFolder(vask::FromQString(brushScriptFolder));
    vask::SetBrushTextureFolder(vask::FromQString(brushTextureFolder));
}
