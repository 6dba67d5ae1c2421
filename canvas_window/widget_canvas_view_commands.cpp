// The canvas window's view commands: zoom, fit, flip and rotation of the
// view, the active-layer-only display and the dump of the last stroke's raw
// tablet samples. Each changes the view, refreshes the main window and the
// navigator.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "host/update_flags.h"
#include "dialogs/dialog_last_stroke.h"
#include "host/window_host.h"
#include "controls/ui_hub.h"
#include "panels/widget_navi.h"
#include "panels/widget_reference.h"


namespace {

// The common end of the view commands. The view must already be changed when this is called, since
// the scroll bars are updated from it first. The flags tell the main window what to refresh; the
// navigator is updated separately and may be absent.
void refreshAfterViewChange(vask::CMangaView* view, uint32_t flags)
{
    view->UpdateScrollBars();
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(flags);
    if (WidgetNavi* navi = UIHub::instance()->m_widgetNavi)
        navi->updateNavi();
}

// Only the mirror commands call this. The repaint is queued by Qt and does not happen inside the
// call.
void repaintReference()
{
    if (WidgetReference* reference = UIHub::instance()->m_widgetReference)
        reference->update();
}

// Gives 0 when the document has no settings, and leaves that case to RotateViewStep.
int32_t rotateStep(const vask::CMangaCanvas* canvas)
{
    const vask::CMangaSettings* settings = canvas->GetDoc()->GetSettings();
    return settings != nullptr ? settings->m_rotateStep : 0;
}

// The zoom change under the wait cursor, then the redraw and the refresh.
template <typename TZoom>
void zoomView(WidgetCanvas* window, TZoom zoom)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    vask::CMangaView* view = window->mangaCanvas()->GetView();
    // The callback receives the view control, so each zoom command supplies only its own change
    // and shares the order here: change, redraw of the canvas window, then scroll bars, main
    // window and navigator.
    zoom(view->GetViewControl());
    window->onUpdate();
    refreshAfterViewChange(view, UpdateFlags::BRUSHCONTROL | UpdateFlags::NAVI);
    vask::EndWaitCursor(cursor);
}

} // namespace

void WidgetCanvas::zoomIn()
{
    zoomView(this, [](vask::CViewControl* control) { control->ZoomIn(); });
}

void WidgetCanvas::zoomOut()
{
    zoomView(this, [](vask::CViewControl* control) { control->ZoomOut(); });
}

void WidgetCanvas::zoomFit()
{
    zoomView(this, [](vask::CViewControl* control) { control->FitToWindow(); });
}

void WidgetCanvas::zoom100()
{
    // The factor is relative to actual size: 1.0 is 100 percent, and the 2.0 used below is 200
    // percent.
    zoomView(this, [](vask::CViewControl* control) { control->SetZoom(1.0); });
}

void WidgetCanvas::zoom200()
{
    zoomView(this, [](vask::CViewControl* control) { control->SetZoom(2.0); });
}

void WidgetCanvas::rotateViewRight()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // RotateViewStep turns the view and returns the update flags. As an argument it is evaluated
    // before refreshAfterViewChange starts, so the scroll bars are computed for the turned view.
    refreshAfterViewChange(canvas->GetView(), canvas->GetEdit()->RotateViewStep(true, rotateStep(canvas)));
    vask::EndWaitCursor(cursor);
}

void WidgetCanvas::rotateViewLeft()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    refreshAfterViewChange(canvas->GetView(), canvas->GetEdit()->RotateViewStep(false, rotateStep(canvas)));
    vask::EndWaitCursor(cursor);
}

// Unlike the stepwise turns, the reset returns no flags to pass on, so the navigator flag is given
// here.
void WidgetCanvas::resetRotation()
{
    canvas->GetView()->GetViewControl()->ResetRotation();
    refreshAfterViewChange(canvas->GetView(), UpdateFlags::NAVI);
}

void WidgetCanvas::flip()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // The reference panel is repainted after a mirror change as well, here and in flipReset; zoom
    // and rotation leave it alone.
    canvas->GetView()->GetViewControl()->ToggleMirror();
    refreshAfterViewChange(canvas->GetView(), UpdateFlags::NAVI_R);
    repaintReference();
    vask::EndWaitCursor(cursor);
}

void WidgetCanvas::flipReset()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    canvas->GetView()->GetViewControl()->ResetMirror();
    refreshAfterViewChange(canvas->GetView(), UpdateFlags::NAVI_R);
    repaintReference();
    vask::EndWaitCursor(cursor);
}

// Switches a flag of the document and not of the view, so neither scroll bars nor navigator are
// updated directly. The flag outlasts the command and also reaches saved files: renderFlatPicture
// reads it for PNG, JPEG and BMP.
void WidgetCanvas::toggleActiveLayerOnly()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    vask::CMangaDoc* doc = canvas->GetDoc();
    doc->SetShowActiveLayerOnly(!doc->IsShowActiveLayerOnly());
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(UpdateFlags::CHILD_R);
    vask::EndWaitCursor(cursor);
}

void WidgetCanvas::showLastStroke()
{
    auto* dialog = new DialogLastStroke(this);
    // The samples are handed over in recorded order with their index, before the dialog opens.
    // With no samples the dialog opens empty.
    for (size_t i = 0; i < rawTabletSamples.size(); ++i) {
        const vask::TPenSample& s = rawTabletSamples[i];
        dialog->appendSample(static_cast<int>(i), s.m_x, s.m_y, s.m_state.m_pressure);
    }
    // Blocks until the dialog is closed. The delete that follows matters because the dialog is a
    // child of this window and would otherwise stay until the window itself goes.
    dialog->exec();
    delete dialog;
}
