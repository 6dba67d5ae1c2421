// Readers of the settings and user-data files. Only the main store's
// pen-input key, the option bars' keys, the application context's options
// and the recent lists are read yet.
#include "app/main_window.h"

#include "_manga/core/qt_bridge.h"
#include "app/app_context.h"
#include "widgets/window_state_manager.h"

#include <QSettings>

void MainWindow::openSettings()
{
    settings = vask::NewSettings(configIniPath);
    windowState = new WindowStateManager(this);
    if (settings->contains(QStringLiteral("env/tabletAPI3"))) {
        tabletApi = settings->value(QStringLiteral("env/tabletAPI3")).toInt();
        applyTabletApi();
    }
    readOptionBarSettings(*settings);
    AppContext::instance()->readOptions(*settings);
    AppContext::instance()->loadRecent(*settings);
}

void MainWindow::openSettingsBrushSize()
{
}

void MainWindow::openSettingsBrush()
{
}

void MainWindow::openSettingsBrushGroup()
{
}

void MainWindow::openSettingsColorPalette()
{
}

void MainWindow::openSettingsColorHistory()
{
}

void MainWindow::loadGradients()
{
}
