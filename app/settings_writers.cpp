// Writers of the settings and user-data files, run at close. Only the main
// store's panel, status-bar, pen-input and recent-list keys are written yet.
#include "app/main_window.h"

#include "app/app_context.h"

#include <QSettings>
#include <QStatusBar>

namespace {

const char* const kPanelVisibleKeys[MainWindow::kPanelCount] = {
    "color/visible",        "colorHistory/visible", "palette/visible", "brushPreview/visible",
    "brushControl/visible", "brush/visible",        "navi/visible",    "layer/visible",
    "reference/visible",    "brushSize/visible"};

} // namespace

void MainWindow::saveAllSettings()
{
    saveSettings();
    saveBrushLists();
    saveBrushSizes();
    saveSettingsColorPalette();
    saveColorHistory();
}

void MainWindow::saveSettings()
{
    if (settings == nullptr)
        return;
    settings->setValue(QStringLiteral("env/tabletAPI3"), tabletApi);
    if (!isMinimized()) {
        for (int i = 0; i < kPanelCount; ++i)
            settings->setValue(QLatin1String(kPanelVisibleKeys[i]), !isPanelHidden(i));
        settings->setValue(QStringLiteral("statusBar/visible"), statusBar()->isVisible());
    }
    AppContext::instance()->saveRecent(*settings);
    settings->sync();
}

void MainWindow::saveBrushLists()
{
}

void MainWindow::saveBrushSizes()
{
}

void MainWindow::saveSettingsColorPalette()
{
}

void MainWindow::saveColorHistory()
{
}
