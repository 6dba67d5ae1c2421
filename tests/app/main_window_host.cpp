/*
 * Lets tests drive the real MainWindow through plain functions, by writing its fields or calling
 * its methods. One shared window is built on first use by theWindowHost, and the helpers that need
 * it call that first, so they work in any order. A flag set by the restoreFinished signal and the
 * state of the window's start timer together tell waitForWindowStartup when start-up is over.
 * COwnMainWindow is the alternative for a test that wants a window of its own.
 */
#include "tests/support/main_window_host.h"

#include "app/main_window.h"

#include "controls/window_state_manager.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimerEvent>

namespace {

// Whether the main window's start-up restore has run.
bool g_startupRestored = false;

// Whether the main window has been shown and its start tick has not run
// yet: the one-shot timer its first show starts, which stops itself.
bool startTickPending(MainWindow* window)
{
    if (window->firstShow)
        return false;
    for (const QAbstractEventDispatcher::TimerInfo& info :
         QAbstractEventDispatcher::instance()->registeredTimers(window)) {
        // A timer that has stopped itself is gone from this list, so finding the id means the tick
        // is still to come.
        if (info.timerId == window->timer500)
            return true;
    }
    return false;
}

} // namespace

CWindowHost* theWindowHost()
{
    // The constructor makes mainWindow() return the new window, so no pointer is stored here. A
    // window that already exists is returned as it is, without the restore hook.
    if (mainWindow() == nullptr) {
        auto* window = new MainWindow;  // kept until exit, as the program keeps its own
        QObject::connect(window->windowState, &WindowStateManager::restoreFinished, [] { g_startupRestored = true; });
    }
    return mainWindow();
}

void waitForWindowStartup()
{
    theWindowHost();
    QElapsedTimer deadline;
    deadline.start();
    // Gives up silently after 30000 ms, so returning does not prove that start-up finished.
    while ((!g_startupRestored || startTickPending(mainWindow())) && deadline.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

bool runWindowCommand(const char* slot)
{
    theWindowHost();
    // The direct connection runs the slot before this returns; false means that no slot of that
    // name could be invoked.
    return QMetaObject::invokeMethod(mainWindow(), slot, Qt::DirectConnection);
}

void runWindowUpkeepTick()
{
    theWindowHost();
    // An event carrying the timer's own id runs the tick at once, without waiting for the timer to
    // fire.
    QTimerEvent tick(mainWindow()->timer50);
    QCoreApplication::sendEvent(mainWindow(), &tick);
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
