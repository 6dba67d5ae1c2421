// The enabled, checked and visible states of the main menus. Not built yet.
#include "app/main_window.h"

bool MainWindow::isMenuForbidden()
{
    return false;
}

bool MainWindow::isWheelForbidden()
{
    return isMenuForbidden();
}

void MainWindow::updateFileMenu()
{
}

void MainWindow::updateEditMenu()
{
}

void MainWindow::updateLayerMenu()
{
}

void MainWindow::updateFilterMenu()
{
}

void MainWindow::updateSelectMenu()
{
}

void MainWindow::updateSnapMenu()
{
}

void MainWindow::updateColorMenu()
{
}

void MainWindow::updateBrushMenu()
{
}

void MainWindow::updateToolMenu()
{
}

void MainWindow::updateViewMenu()
{
}

void MainWindow::updateAnimeMenu()
{
}

void MainWindow::updateWindowMenu()
{
}

void MainWindow::updateHelpMenu()
{
}
