// The environment and brush environment dialogs.
#pragma once

#include <QDialog>

class MainWindow;
class QCheckBox;

// The application-wide preferences: for now the auto-save switches.
class DialogEnv : public QDialog
{
    Q_OBJECT

public:
    explicit DialogEnv(QWidget* parent = nullptr);

    QCheckBox* m_autoSave;
    // Every completed auto-save is also kept in the history folder.
    QCheckBox* m_autoSaveHistory;
};

// Shows the environment settings and applies them when accepted.
void runEnvironmentDialog(MainWindow* window);

// Shows the brush environment settings and applies them when accepted.
// Not built yet: running it changes nothing.
inline void runBrushEnvironmentDialog(MainWindow* window)
{
    (void)window;
}
