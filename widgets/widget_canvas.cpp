/*
 * Gives a document window its canvas controller, deletes it with the window, and ends a free
 * transform. Applying and cancelling both fetch the transform session through the canvas's view,
 * do nothing when it is not active, and finish by hiding the transform bars. Those bars belong to
 * the main window's central widget, not to the canvas window. The repaint, layout and update entry
 * points have empty bodies.
 */
#include "widgets/widget_canvas.h"

#include "_manga/canvas/manga_canvas.h"
#include "_manga/canvas/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/tool/transform_session.h"
#include "app/main_window.h"
#include "app/update_flags.h"
#include "widgets/widget_central.h"
#include "widgets/widget_transform.h"

namespace {

vask::CTransformSession* transformOf(vask::CMangaCanvas* canvas)
{
    return canvas->GetView()->GetTransformSession();
}

} // namespace

WidgetCanvas::WidgetCanvas(QWidget* parent, vask::CMangaDocHolder* holder) : QWidget(parent)
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    m_canvas = holder == nullptr ? new vask::CMangaCanvas(engine) : new vask::CMangaCanvas(engine, holder);
}

// The window owns the controller, so a pointer taken from mangaCanvas() must not outlive the
// window.
WidgetCanvas::~WidgetCanvas()
{
    delete m_canvas;
}

void WidgetCanvas::repaintDirty()
{
}

void WidgetCanvas::updateLayout()
{
}

void WidgetCanvas::applyTransform()
{
    // Writing the transformed pixels and their undo record is not built yet:
    // the transform ends as it stands.
    vask::CTransformSession* session = transformOf(m_canvas);
    if (!session->IsActive())
        return;
    session->End();
    hideTransformBars();
}

void WidgetCanvas::cancelTransform()
{
    vask::CTransformSession* session = transformOf(m_canvas);
    if (!session->IsActive())
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // Restore needs the session still running, so it comes before End. The main window is
    // refreshed only after both, when the layers hold their old pixels again.
    session->Restore();
    session->End();
    if (mainWindow() != nullptr)
        mainWindow()->mangaUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
    hideTransformBars();
    vask::EndWaitCursor(cursor);
}

void WidgetCanvas::hideTransformBars()
{
    if (mainWindow() == nullptr)
        return;
    WidgetCentral* central = mainWindow()->widgetCentral();
    central->transformBar()->hide();
    central->meshBar()->hide();
}

void WidgetCanvas::refreshDebugOverlays()
{
}

void WidgetCanvas::onUpdate()
{
}

void WidgetCanvas::onUpdateDirty()
{
}
