// The edge auto-scroll of the 80 ms timer: while a shape, selection or
// gradation drag, or a point-by-point shape, holds the pointer at the edge
// of the current canvas window, its view pans by one step per tick.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/key_query.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"
#include "canvas_window/widget_canvas.h"

namespace {

const int kScrollStep = 30;
const int kEdgeBand = 2;

// Nothing but the pointer may move the view now.
bool canvasAtRest(WidgetCanvas* canvas)
{
    const vask::CMangaCanvas* manga = canvas->mangaCanvas();
    return canvas->isReady() && !manga->GetDoc()->IsBusy() && !manga->GetEdit()->IsBusy() &&
           (canvas->canvasThread == nullptr || !canvas->canvasThread->IsBusy()) &&
           !manga->GetView()->GetTransformSession()->IsActive();
}

// No key, Shift, Ctrl or both, or a combine mode that those keys would give.
bool isShapeKeyState(const vask::CMangaEdit* edit, const vask::CToolState* tools, const vask::CBrushEnv* env)
{
    return edit->GetKeyQuery()->IsSelectionModifierOnly(tools) || (env->m_selectMode >= 1 && env->m_selectMode <= 3);
}

bool placingPointShape(const vask::CMangaEdit* edit, const vask::CToolState* tools, const vask::CBrushEnv* env)
{
    return tools->IsPolylineTool(env) && edit->IsNoKeyHeld() && !edit->GetPolyline().empty();
}

bool scrollingGesture(WidgetCanvas* canvas)
{
    vask::CMangaEdit* edit = canvas->mangaCanvas()->GetEdit();
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    const vask::CToolState* tools = engine->GetToolState();
    const vask::CBrushEnv* env = engine->GetBrushEnv();
    if (placingPointShape(edit, tools, env))
        return true;
    if (!edit->GetToolInput()->IsMouseDown())
        return false;
    return (tools->IsBoxShapeTool() && isShapeKeyState(edit, tools, env)) || tools->IsViewSub5() ||
           tools->IsGradTool();
}

// +step at the far edge, -step at the near one, else 0.
int edgeStep(int position, int extent)
{
    if (position >= extent - kEdgeBand)
        return kScrollStep;
    return position <= kEdgeBand ? -kScrollStep : 0;
}

} // namespace

void MainWindow::autoScrollCanvas()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || !canvasAtRest(canvas) || !scrollingGesture(canvas))
        return;
    canvas->trackDrawingArea();
    vask::CMangaView* view = canvas->mangaCanvas()->GetView();
    const int dx = edgeStep(canvas->localCursorX, view->GetWidth());
    const int dy = edgeStep(canvas->localCursorY, view->GetHeight());
    if (dx == 0 && dy == 0)
        return;
    view->PanBy(-dx, -dy);
    canvas->mangaCanvas()->GetEdit()->GetToolInput()->AddOffset(-dx, -dy);
    canvas->onUpdateDirty();
}
