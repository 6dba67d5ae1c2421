// The application object. Until the main window is set it swallows the
// tablet proximity events; the tablet handling itself is not built yet.
#pragma once

#include <QApplication>

class MainWindow;

class TabletApplication : public QApplication
{
    Q_OBJECT

public:
    TabletApplication(int& argc, char** argv);

    void setMainWindow(MainWindow* window) { m_mainWindow = window; }

protected:
    bool event(QEvent* e) override;

private:
    MainWindow* m_mainWindow = nullptr;
};
