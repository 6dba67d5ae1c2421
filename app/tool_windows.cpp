/*
 * Keeps one guarded pointer for each auxiliary window, creates the window when a command first
 * needs it and afterwards shows or hides that same one. The free functions and the MainWindow
 * slots share these pointers, so a window opened one way is found by the other. The main window is
 * the parent, so a pointer can become null again. Callers of the getters must expect null, and the
 * next command creates a new window.
 */
#include "host/tool_windows.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "app/main_window.h"
#include "canvas_dialogs/dialog_bench.h"
#include "panels/dialog_bs.h"
#include "canvas_dialogs/dialog_debug.h"
#include "canvas_dialogs/dialog_debug2.h"
#include "canvas_window/dialog_onion_play.h"
#include "controls/ui_icon_manager.h"
#include "canvas_window/widget_canvas.h"

#include <QPointer>

namespace {

// Guarded pointers: a window dies with its main window, and a later main
// window creates its own.
QPointer<DialogBS> g_brushScriptEditor;
QPointer<DialogOnionPlay> g_onionPlayWindow;
QPointer<DialogDebug> g_debugLogWindow;
QPointer<DialogDebug2> g_debug2Window;
QPointer<DialogBench> g_benchLogWindow;

bool isShown(const QWidget* window)
{
    // Null covers both a window not yet created and one already destroyed, and either counts as
    // not shown.
    return window != nullptr && window->isVisible();
}

// The About box's path: created titled when missing, then shown.
template <typename TWindow>
void showToolWindow(QPointer<TWindow>& window, const char* title)
{
    // The title is set on creation only: a window first made by toggleToolWindow stays untitled
    // here.
    if (window == nullptr) {
        window = new TWindow(mainWindow());
        window->setWindowTitle(QLatin1String(title));
        afterWindowCreated();
    }
    // Calling this again leaves the window shown, unlike the toggles.
    window->setVisible(true);
}

// The Help menu's path: created untitled on first use and shown, then
// hidden when shown and shown when hidden.
template <typename TWindow>
void toggleToolWindow(QPointer<TWindow>& window)
{
    if (window == nullptr)
        window = new TWindow(mainWindow());
    // A new window isn't visible yet, so the negation shows it on first use.
    window->setVisible(!window->isVisible());
}

} // namespace

DialogBS* brushScriptEditor()
{
    // Null until onBrushBS has created the editor.
    return g_brushScriptEditor;
}

bool isBrushScriptEditorVisible()
{
    return isShown(g_brushScriptEditor);
}

void MainWindow::onBrushBS()
{
    if (g_brushScriptEditor == nullptr) {
        g_brushScriptEditor = new DialogBS(this);
        afterWindowCreated();
    }
    g_brushScriptEditor->setVisible(!g_brushScriptEditor->isVisible());
}

void MainWindow::updateBrushScriptDialog()
{
    // With no editor there is nothing to refresh, and none is created for it.
    if (g_brushScriptEditor != nullptr)
        g_brushScriptEditor->updateImportButtons();
}

DialogOnionPlay* onionPlayWindow()
{
    return g_onionPlayWindow;
}

// May be called repeatedly, since an existing window is returned as it is. It neither shows the
// window nor calls afterWindowCreated; onAnimePlay does both itself.
DialogOnionPlay* createOnionPlayWindow()
{
    if (g_onionPlayWindow == nullptr)
        g_onionPlayWindow = new DialogOnionPlay(mainWindow());
    return g_onionPlayWindow;
}

void MainWindow::onAnimePlay()
{
    // Must be noted before the next line, which fills the pointer and so hides whether the window
    // is new.
    const bool firstUse = g_onionPlayWindow == nullptr;
    DialogOnionPlay* window = createOnionPlayWindow();
    if (firstUse)
        afterWindowCreated();
    // The frame rate is taken from the current document at each toggle, so the window follows a
    // change of canvas. With no canvas it keeps the rate it had.
    if (WidgetCanvas* canvas = currentCanvas())
        window->setFps(canvas->mangaCanvas()->GetDoc()->GetAnime()->GetFps());
    // Comes after setFps, so that the combo box is followed with the document's rate in place.
    window->followFpsCombo();
    window->setVisible(!window->isVisible());
}

bool isOnionPlayWindowVisible()
{
    return isShown(g_onionPlayWindow);
}

DialogDebug* debugLogWindow()
{
    return g_debugLogWindow;
}

void showDebugLog()
{
    // Shares its pointer with onHelpDebugDialog, so the menu can hide what this call has shown.
    showToolWindow(g_debugLogWindow, "Debug Log");
}

bool isDebugLogVisible()
{
    return isShown(g_debugLogWindow);
}

bool isDebug2WindowVisible()
{
    return isShown(g_debug2Window);
}

DialogBench* benchLogWindow()
{
    return g_benchLogWindow;
}

void showBenchLog()
{
    showToolWindow(g_benchLogWindow, "Benchmark Log");
}

bool isBenchLogVisible()
{
    return isShown(g_benchLogWindow);
}

void MainWindow::onHelpDebugDialog()
{
    toggleToolWindow(g_debugLogWindow);
}

void MainWindow::onHelpDebugDialog2()
{
    toggleToolWindow(g_debug2Window);
}

void MainWindow::onHelpBenchDialog()
{
    toggleToolWindow(g_benchLogWindow);
}
