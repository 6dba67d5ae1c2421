// The program's one main window for the tests of its own commands, made on
// the first call and kept until exit.
#pragma once

#include "app/main_window.h"
#include "tests/support/main_window_host.h"

inline MainWindow* theMainWindow()
{
    theWindowHost();
    return mainWindow();
}
