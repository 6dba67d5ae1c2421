/*
 * Makes the main window the manager's parent, which then deletes it.
 */
#include "widgets/window_state_manager.h"

#include <QMainWindow>

WindowStateManager::WindowStateManager(QMainWindow* window) : QObject(window)
{
}
