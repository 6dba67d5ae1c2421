// Starting, finishing, toggling and discarding the free transform of the
// current canvas.
#include "host/app_context.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/canvas/transform_session.h"
#include "app/main_window.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "canvas_window/widget_transform.h"

#include <QSignalBlocker>

namespace {

// Null when there is no main window or it has no current canvas, so one test in the callers covers
// both.
WidgetCanvas* currentCanvas()
{
    return mainWindow() != nullptr ? mainWindow()->currentCanvas() : nullptr;
}

// The canvas must not be null: it is dereferenced here, and callers test it first.
vask::CTransformSession* transformOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetView()->GetTransformSession();
}

// 32-bit colour, 8-bit grey and folders are resampled with the chosen filter.
bool layerTakesFilter(vask::CMangaDoc* doc)
{
    // The layer is null when the document has no current one, and then the filter list is
    // disabled.
    const vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    return layer != nullptr && (layer->IsKind32() || layer->IsKind8() || layer->IsFolder());
}

void useFilter(WidgetCanvas* canvas, int filter)
{
    canvas->mangaCanvas()->GetView()->GetCompositor()->SetPreviewFilter(static_cast<uint32_t>(filter));
}

int previewFilter(WidgetCanvas* canvas)
{
    return static_cast<int>(canvas->mangaCanvas()->GetView()->GetCompositor()->GetPreviewFilter());
}

// Copies the running session into the bar, so it has to be called after the transform has begun.
void showFreeBar(WidgetCanvas* canvas, const vask::CTransformSession* session, bool filtering)
{
    WidgetTransform* bar = mainWindow()->widgetCentral()->transformBar();
    bar->filterList->setEnabled(filtering);
    bar->filterList->setCurrentIndex(previewFilter(canvas));
    // Entry 0 is the fixed centre, matching startTransform, which fixes the centre when
    // m_transformAnchor is 0.
    bar->anchorList->setCurrentIndex(session->IsFixCenter() ? 0 : 1);
    bar->perspectiveBox->setChecked(session->IsPerspective());
    bar->show();
    bar->update();
    bar->updateAngle();
}

void showMeshBar(WidgetCanvas* canvas, const vask::CTransformSession* session, bool filtering)
{
    WidgetTransformMesh* bar = mainWindow()->widgetCentral()->meshBar();
    {
        // The lists show the mesh's size: a change of theirs would lay the mesh out anew.
        const QSignalBlocker columns(bar->columnList);
        const QSignalBlocker rows(bar->rowList);
        // The lists start at a mesh size of 2, so a mesh of 4 columns is entry 4 - 2 = 2.
        // startTransform adds the 2 back.
        bar->columnList->setCurrentIndex(session->GetMeshColumns() - 2);
        bar->rowList->setCurrentIndex(session->GetMeshRows() - 2);
    }
    bar->columnList->setEnabled(true);
    bar->rowList->setEnabled(true);
    bar->filterList->setEnabled(filtering);
    bar->filterList->setCurrentIndex(previewFilter(canvas));
    bar->lockBox->setChecked(session->IsLockMoveRotate());
    bar->symmetryXBox->setChecked(session->IsMeshSymmetryH());
    bar->symmetryYBox->setChecked(session->IsMeshSymmetryV());
    bar->show();
    bar->update();
}

} // namespace

// Kind 0 begins the free transform, 2 the corner one and 1 the mesh. True means that there was a
// canvas to work on, not that a session is active.
bool AppContext::startTransform(int kind)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return false;
    // Each Begin needs its End with the same handle. toggleTransform holds a wait cursor of its
    // own around this call, so the two nest.
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    vask::CTransformSession* session = transformOf(canvas);
    if (kind == 0 || kind == 2) {
        if (kind == 0)
            session->BeginCommand();
        else
            session->BeginCorner();
        // The free and mesh transforms remember separate filters. Kinds 0 and 2 share
        // m_transformFilter, and the mesh uses m_meshFilter.
        useFilter(canvas, m_transformFilter);
        session->SetFixCenter(m_transformAnchor == 0);
    } else if (kind == 1) {
        const WidgetTransformMesh* bar = mainWindow()->widgetCentral()->meshBar();
        // The size has to be set before BeginMesh. List entry 1 stands for 3 columns or rows.
        session->SetMeshSize(bar->columnList->currentIndex() + 2, bar->rowList->currentIndex() + 2);
        session->BeginMesh();
        useFilter(canvas, m_meshFilter);
    }
    // Follows the start of the session, because showTransformOf leaves both bars hidden while no
    // transform is active.
    showTransformOf(canvas);
    canvas->updateLayout();
    vask::EndWaitCursor(cursor);
    return true;
}

// Makes the transform bars match the canvas: both are hidden first and then at most one is shown.
// A null canvas simply hides both, which suits the moment when no canvas is current.
void AppContext::showTransformOf(WidgetCanvas* canvas)
{
    if (mainWindow() == nullptr)
        return;
    WidgetCentral* central = mainWindow()->widgetCentral();
    central->transformBar()->hide();
    central->meshBar()->hide();
    if (canvas == nullptr)
        return;
    const vask::CTransformSession* session = transformOf(canvas);
    // A selection lifted by the move tool also makes the session active, but it has no bar.
    if (!session->IsActive() || session->IsToolStarted())
        return;
    const bool filtering = layerTakesFilter(canvas->mangaCanvas()->GetDoc());
    if (session->IsMeshMode())
        showMeshBar(canvas, session, filtering);
    else
        showFreeBar(canvas, session, filtering);
}

// Ends the canvas's transform and returns true only if it was applied. False covers a missing
// canvas, an inactive session and a transform that changed nothing.
bool AppContext::finishTransform(WidgetCanvas* canvas)
{
    if (canvas == nullptr || !transformOf(canvas)->IsActive())
        return false;
    // Must be read before the session ends, as both the choice below and the return value depend
    // on it. An untouched transform is cancelled, so nothing is applied for it.
    const bool changed = transformOf(canvas)->IsTransformed();
    if (changed)
        canvas->applyTransform();
    else
        canvas->cancelTransform();
    return changed;
}

void AppContext::toggleTransform(int kind)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    const bool active = transformOf(canvas)->IsActive();
    // CanTransform is asked only before starting. An active transform can be ended even when a new
    // one couldn't begin.
    if (!active && !canvas->mangaCanvas()->CanTransform())
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    if (active)
        finishTransform(canvas);
    else
        startTransform(kind);
    vask::EndWaitCursor(cursor);
}

void discardCurrentTransform()
{
    // Does nothing without a canvas, so it may be called at any time.
    WidgetCanvas* canvas = currentCanvas();
    // A selection lifted by the move tool is no command's transform: it
    // floats until endFloating puts it down.
    if (canvas != nullptr && !transformOf(canvas)->IsToolStarted())
        canvas->cancelTransform();
}
