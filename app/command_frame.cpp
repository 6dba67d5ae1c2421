// The shared shape of the command slots: the guards a command passes before
// it touches the current canvas window, and the refresh after it.
#include "app/main_window.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "_manga/filter/filter_previews.h"
#include "host/app_context.h"
#include "host/update_flags.h"
#include "canvas_window/widget_canvas.h"

// Returns the canvas an edit command may work on, or null when the command must stop. The stroke
// check comes first, so a refusal during drawing leaves a transform untouched.
WidgetCanvas* MainWindow::prepareEditCommand()
{
    WidgetCanvas* current = currentCanvas();
    if (current != nullptr && current->isDocumentDrawing()) {
        AppContext::instance()->sayFinishTheStroke();
        return nullptr;
    }
    // This happens before the menu guard, so the transform is dropped even if the command is then
    // refused.
    discardCurrentTransform();
    if (isMenuForbidden())
        return nullptr;
    endFloating(true);
    // Asked for again, so the caller gets the canvas that is current after the steps above.
    return currentCanvas();
}

bool MainWindow::prepareFilterCommand(WidgetCanvas*& canvas)
{
    canvas = prepareEditCommand();
    return canvas != nullptr;
}

// Like prepareEditCommand, but a missing canvas or a full layer list ends the command before the
// transform is discarded.
WidgetCanvas* MainWindow::prepareLayerCommand(bool addsLayer)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return nullptr;
    if (canvas->isDocumentDrawing()) {
        AppContext::instance()->sayFinishTheStroke();
        return nullptr;
    }
    if (addsLayer && !canvas->mangaCanvas()->GetDoc()->CanAddLayer())
        return nullptr;
    discardCurrentTransform();
    if (isMenuForbidden())
        return nullptr;
    endFloating();
    return currentCanvas();
}

void MainWindow::afterLayerCommand()
{
    mangaUpdate(UpdateFlags::LAYER_R | UpdateFlags::NAVI_R);
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->onUpdateDirty();
}

// Closes the preview a filter command opened with StartFilterPreviewMode; a null canvas is
// ignored.
void MainWindow::afterFilter(WidgetCanvas* canvas)
{
    if (canvas != nullptr && canvas->mangaCanvas() != nullptr)
        vask::EndFilterPreview(canvas->mangaCanvas());
}
