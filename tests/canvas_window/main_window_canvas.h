// Canvas windows in the document area of the program's one main window.
#pragma once

#include "_manga/engine/manga_canvas.h"
#include "tests/support/discard_changes.h"
#include "_manga/canvas/manga_view.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "host/window_host.h"
#include "tests/support/main_window_host.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

// A canvas window 420 x 320 over a new document of one 32-bit layer, made the current subwindow.
inline WidgetCanvas* openMainCanvas(int width = 200, int height = 150)
{
    QMdiArea* area = theWindowHost()->widgetCentral()->mdiArea();
    auto* canvas = new WidgetCanvas();
    canvas->mangaCanvas()->ResetDocument(width, height, 4, 350);
    QMdiSubWindow* sub = area->addSubWindow(canvas);
    sub->resize(420, 320);
    sub->show();
    area->setActiveSubWindow(sub);
    return canvas;
}

inline void closeMainCanvases()
{
    discardCanvasChanges();
    theWindowHost()->widgetCentral()->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The canvas windows closed, then a new one placed and laid out, with the
// pen-input question already answered.
inline WidgetCanvas* openPlacedMainCanvas(int width, int height)
{
    closeMainCanvases();
    answerPenInputQuestion();
    WidgetCanvas* canvas = openMainCanvas(width, height);
    canvas->placed = true;
    canvas->updateLayout();
    return canvas;
}
