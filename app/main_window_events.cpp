// The main window's activation and key events, its close with the one
// shutdown that writes the settings, and the memory release of heapSecure.
#include "app/main_window.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/core/wait_cursor.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

#include <map>
#include <vector>

namespace {

// The view of the document a quit shows while it asks about it: the one with
// a transform in progress (the others draw the layers without it), else the
// first.
WidgetCanvas* viewToAskAbout(const std::vector<WidgetCanvas*>& canvases, const vask::CMangaDoc* doc)
{
    WidgetCanvas* first = nullptr;
    for (WidgetCanvas* canvas : canvases) {
        if (canvas->mangaCanvas()->GetDoc() != doc)
            continue;
        if (canvas->isTransforming())
            return canvas;
        if (first == nullptr)
            first = canvas;
    }
    return first;
}

} // namespace

void MainWindow::changeEvent(QEvent* e)
{
    if (e->type() != QEvent::ActivationChange)
        return;
    // The held keys the status line shows are those that come here.
    AppContext::instance()->updateStatus();
    WidgetCanvas* canvas = currentCanvas();
    if (isActiveWindow()) {
        if (m_pointerPenActive) {
            debugLog(QStringLiteral("changeEvent Ignored"));
            return;
        }
        if (canvas != nullptr)
            canvas->canvasThread->ResetContactsOnActivate();
    } else {
        // Another program or a dialog takes the pointer and the keys now:
        // their releases never reach the canvases, so a stroke under way
        // ends where its pen last was and no key stays held.
        for (WidgetCanvas* each : AppContext::instance()->canvasWindows())
            each->endCutOffInput();
    }
    m_pointerPenActive = false;
}

void MainWindow::keyPressEvent(QKeyEvent* e)
{
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->keyPress(e);
}

void MainWindow::keyReleaseEvent(QKeyEvent* e)
{
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->keyRelease(e);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (central->isProcessing()) {
        e->ignore();
        closeAfterProcessing(this);
        return;
    }
    AppContext* context = AppContext::instance();
    if (!confirmQuit()) {
        e->ignore();
        return;
    }
    e->accept();
    central->mdiArea()->closeAllSubWindows();
    const bool refused = context->hasCanvasWindows();
    for (WidgetCanvas* canvas : context->canvasWindows())
        canvas->m_closeAnswer = WidgetCanvas::TCloseAnswer::None;
    if (refused) {
        e->ignore();
        return;
    }
    if (context->m_closing)
        return;
    context->m_closing = true;
    for (int timer : {timer50, timer200, timer100, timer80}) {
        if (timer != 0)
            killTimer(timer);
    }
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // The layout is written as the user sees it: showing the closed panels
    // first would squeeze the open ones, and their sizes would not come back.
    setPanelsHold(true);
    saveAllSettings();
    setPanelsHold(false);
    delete languageSettings;
    languageSettings = nullptr;
    delete settings;
    settings = nullptr;
    vask::EndWaitCursor(cursor);
}

bool MainWindow::confirmQuit()
{
    QMdiArea* area = central->mdiArea();
    QMdiSubWindow* shownBefore = area->currentSubWindow();
    if (askQuitQuestions())
        return true;
    // Cancelled, the quit leaves the user where it found them.
    if (shownBefore != nullptr && area->subWindowList().contains(shownBefore))
        area->setActiveSubWindow(shownBefore);
    return false;
}

bool MainWindow::askQuitQuestions()
{
    const std::vector<WidgetCanvas*> canvases = AppContext::instance()->canvasWindows();
    // Every view closes: a stroke held in one ends before any view asks
    // whether its document is being drawn on.
    for (WidgetCanvas* canvas : canvases)
        canvas->endCutOffInputNow();
    for (WidgetCanvas* canvas : canvases) {
        if (!canvas->canCloseNow())
            return false;
    }
    std::map<const vask::CMangaDoc*, WidgetCanvas*> asked;
    for (WidgetCanvas* canvas : canvases) {
        const vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        if (asked.count(doc) != 0 || !canvas->needsCloseQuestion(true))
            continue;
        WidgetCanvas* shown = viewToAskAbout(canvases, doc);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget()))
            central->mdiArea()->setActiveSubWindow(sub);
        if (!shown->confirmClose())
            return false;
        asked[doc] = shown;
    }
    for (WidgetCanvas* canvas : canvases) {
        const auto answered = asked.find(canvas->mangaCanvas()->GetDoc());
        if (answered != asked.end())
            canvas->m_closeAnswer = answered->second == canvas ? WidgetCanvas::TCloseAnswer::ThisView
                                                               : WidgetCanvas::TCloseAnswer::OtherView;
    }
    return true;
}

void MainWindow::heapSecure()
{
    // A document a stroke holds is its canvas thread's: its history and
    // tiles stay, and go with the next release.
    for (WidgetCanvas* canvas : AppContext::instance()->canvasWindows()) {
        if (!canvas->isDocumentDrawing())
            canvas->mangaCanvas()->ReleaseCaches();
    }
}
