#include "tests/support/main_window_host.h"

#include "app/main_window.h"

#include <QMetaObject>

CWindowHost* theWindowHost()
{
    if (mainWindow() == nullptr)
        new MainWindow;  // kept until exit, as the program keeps its own
    return mainWindow();
}

bool runWindowCommand(const char* slot)
{
    theWindowHost();
    return QMetaObject::invokeMethod(mainWindow(), slot, Qt::DirectConnection);
}

void answerPenInputQuestion()
{
    theWindowHost();
    mainWindow()->tabletApi = 0;
}

void startWebClient()
{
    theWindowHost();
    mainWindow()->initNetwork();
}

void registerWindowCommandTexts()
{
    MainWindow::registerCommandTexts();
}

void readWindowOptionBars()
{
    theWindowHost();
    mainWindow()->readOptionBars();
}

void setWindowBrushCoordMode(int mode)
{
    theWindowHost();
    mainWindow()->brushCoord = mode;
}

void setWindowVornelButtonShown(bool shown)
{
    theWindowHost();
    mainWindow()->showVornelButton = shown;
}

void setWindowNaviRotationShown(bool shown)
{
    theWindowHost();
    mainWindow()->showNaviRot = shown;
}

void setWindowLapseFolder(const QString& folder)
{
    theWindowHost();
    mainWindow()->timelapseFolder = folder;
}

void setWindowLapseAlways(bool always)
{
    theWindowHost();
    mainWindow()->timelapseAlways = always;
}

void setWindowTemplateFolder(const QString& folder)
{
    theWindowHost();
    mainWindow()->newTemplateFolder = folder;
}

COwnMainWindow::COwnMainWindow()
{
    auto* window = new MainWindow;
    m_widget.reset(window);
    m_host = window;
}

COwnMainWindow::~COwnMainWindow() = default;
