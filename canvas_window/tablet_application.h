// The application object. Qt sends the tablet proximity events to it: it
// keeps the engine's tablet state, logs them, resets the main window's
// pointer-pen flag and hands them to the current canvas window. Until the
// main window is set it swallows them.
#pragma once

#include <QApplication>

class CWindowHost;

class TabletApplication : public QApplication
{
    Q_OBJECT

public:
    TabletApplication(int& argc, char** argv);

    void setMainWindow(CWindowHost* window) { m_mainWindow = window; }

    bool event(QEvent* e) override;

    CWindowHost* m_mainWindow = nullptr;
};
