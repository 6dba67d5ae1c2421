// The main window for the tests of the window code below it, reached as that
// code reaches it (host/window_host.h). Defined in tests/app/main_window_host.cpp,
// which every window test program links: no test outside tests/app/ includes
// the main window's own header.
#pragma once

#include <memory>

class CWindowHost;
class QString;
class QWidget;

// The program's one main window, made on the first call and kept until exit,
// as the program keeps its own.
CWindowHost* theWindowHost();
// Runs the event loop until the main window's start-up restore has run: the
// layout applied once more when the window has settled, which picks the
// brush tool and the brush list's brush (and logs the choice) and arranges
// the panels; once the window has been shown, also until its start tick
// (the one-shot work of its first show) has run. For the tests that read
// what that work writes: it does not land inside them. The deadline only
// keeps a window that never settles from hanging the program.
void waitForWindowStartup();
// Runs a menu command of the one main window by its slot's name
// ("onEditUndo"), as its menu entry does; false when it has no such command.
bool runWindowCommand(const char* slot);
// One tick of the main window's canvas upkeep timer (the 50 ms one, started
// by its first show), run now as the timer runs it.
void runWindowUpkeepTick();
// The pen-input question of the main window's first timer tick answered
// (API 0), so that no modal question opens over a test.
void answerPenInputQuestion();
// The shared web client made and its replies routed through the main window.
void startWebClient();
// The shortcut key map's commands given their captions and categories, as
// the main window gives them at start.
void registerWindowCommandTexts();
// The option bars copied into the brush environment's tool settings, as the
// main window's timer copies them.
void readWindowOptionBars();
// The main window's "env/brushCoord" option: 0 tablet coordinates, 1 mouse
// coordinates for the brush, 2 for the other tools too.
void setWindowBrushCoordMode(int mode);
// Whether the canvas windows show the web service's button.
void setWindowVornelButtonShown(bool shown);
// The navigator's rotation bar kept shown ("env/showNaviRot").
void setWindowNaviRotationShown(bool shown);
// The time-lapse folder and whether every placed canvas records.
void setWindowLapseFolder(const QString& folder);
void setWindowLapseAlways(bool always);
// The folder of the main window's new-canvas templates, ending with "/".
void setWindowTemplateFolder(const QString& folder);

// A main window of the test's own, made and destroyed with it; windowHost()
// is this window meanwhile.
class COwnMainWindow
{
public:
    COwnMainWindow();
    ~COwnMainWindow();
    COwnMainWindow(const COwnMainWindow&) = delete;
    COwnMainWindow& operator=(const COwnMainWindow&) = delete;

    CWindowHost* operator->() const { return m_host; }
    CWindowHost* host() const { return m_host; }
    QWidget* widget() const { return m_widget.get(); }

private:
    std::unique_ptr<QWidget> m_widget;
    CWindowHost* m_host = nullptr;
};
