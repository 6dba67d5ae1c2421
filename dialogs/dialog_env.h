// The environment and brush environment dialogs. Not built yet: running
// them changes nothing.
#pragma once

class MainWindow;

// Shows the environment settings and applies them when accepted.
inline void runEnvironmentDialog(MainWindow* window)
{
    (void)window;
}

// Shows the brush environment settings and applies them when accepted.
inline void runBrushEnvironmentDialog(MainWindow* window)
{
    (void)window;
}
