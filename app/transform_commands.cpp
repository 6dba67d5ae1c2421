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

namespace {

WidgetCanvas* currentCanvas()
{
    return mainWindow() != nullptr ? mainWindow()->currentCanvas() : nullptr;
}

vask::CTransformSession* transformOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetView()->GetTransformSession();
}

// 32-bit colour, 8-bit grey and folders are resampled with the chosen filter.
bool layerTakesFilter(vask::CMangaDoc* doc)
{
    const vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    return layer != nullptr && (layer->IsKind32() || layer->IsKind8() || layer->IsFolder());
}

void useFilter(WidgetCanvas* canvas, const QComboBox* list)
{
    canvas->mangaCanvas()->GetView()->GetCompositor()->SetPreviewFilter(static_cast<uint32_t>(list->currentIndex()));
}

void startFreeBar(AppContext* context, WidgetCanvas* canvas, vask::CTransformSession* session, bool filtering)
{
    WidgetTransform* bar = mainWindow()->widgetCentral()->transformBar();
    bar->filterList->setEnabled(filtering);
    bar->filterList->setCurrentIndex(context->m_transformFilter);
    bar->anchorList->setCurrentIndex(context->m_transformAnchor);
    bar->perspectiveBox->setChecked(session->IsPerspective());
    bar->show();
    bar->update();
    bar->updateAngle();
    useFilter(canvas, bar->filterList);
    session->SetFixCenter(context->m_transformAnchor == 0);
}

void startMeshBar(AppContext* context, WidgetCanvas* canvas, vask::CTransformSession* session, bool filtering)
{
    WidgetTransformMesh* bar = mainWindow()->widgetCentral()->meshBar();
    bar->columnList->setEnabled(true);
    bar->rowList->setEnabled(true);
    session->SetMeshSize(bar->columnList->currentIndex() + 2, bar->rowList->currentIndex() + 2);
    session->BeginMesh();
    bar->filterList->setEnabled(filtering);
    bar->filterList->setCurrentIndex(context->m_meshFilter);
    bar->lockBox->setChecked(session->IsLockMoveRotate());
    bar->symmetryXBox->setChecked(session->IsMeshSymmetryH());
    bar->symmetryYBox->setChecked(session->IsMeshSymmetryV());
    bar->show();
    bar->update();
    bar->applySymmetry();
    useFilter(canvas, bar->filterList);
}

} // namespace

bool AppContext::startTransform(int kind)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return false;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const bool filtering = layerTakesFilter(canvas->mangaCanvas()->GetDoc());
    vask::CTransformSession* session = transformOf(canvas);
    if (kind == 0 || kind == 2) {
        if (kind == 0)
            session->BeginCommand();
        else
            session->BeginCorner();
        startFreeBar(this, canvas, session, filtering);
    } else if (kind == 1) {
        startMeshBar(this, canvas, session, filtering);
    }
    canvas->updateLayout();
    vask::EndWaitCursor(cursor);
    return true;
}

bool AppContext::finishTransform()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || !transformOf(canvas)->IsActive())
        return false;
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
    if (!active && !canvas->mangaCanvas()->CanTransform())
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    if (active)
        finishTransform();
    else
        startTransform(kind);
    vask::EndWaitCursor(cursor);
}

void discardCurrentTransform()
{
    WidgetCanvas* canvas = currentCanvas();
    // A selection lifted by the move tool is no command's transform: it
    // floats until endFloating puts it down.
    if (canvas != nullptr && !transformOf(canvas)->IsToolStarted())
        canvas->cancelTransform();
}
