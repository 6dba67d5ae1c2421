// The canvas window's zoom, rotation and mirror commands: each changes the
// view, redraws it and refreshes the main window and the navigator.
#include "widgets/widget_canvas.h"

#include "_manga/canvas/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "app/main_window.h"
#include "app/update_flags.h"
#include "widgets/ui_hub.h"
#include "widgets/widget_navi.h"

namespace {

// The common last step of the zoom, rotation and mirror commands, to be called once the view has
// changed. The scroll bars are brought up to date first, then the main window gets the flags, then
// the navigator is refreshed; the last two are skipped when they do not exist.
void refreshAfterViewChange(vask::CMangaView* view, uint32_t flags)
{
    view->UpdateScrollBars();
    if (mainWindow() != nullptr)
        mainWindow()->mangaUpdate(flags);
    if (WidgetNavi* navi = UIHub::instance()->m_widgetNavi)
        navi->updateNavi();
}

// A document without settings gives a step of 0, so the rotate commands can pass the result on
// without a check.
int32_t rotateStep(const vask::CMangaCanvas* canvas)
{
    const vask::CMangaSettings* settings = canvas->GetDoc()->GetSettings();
    return settings != nullptr ? settings->m_rotateStep : 0;
}

} // namespace

void WidgetCanvas::zoomIn()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // The edit context returns the flags that tell the main window what to refresh. The wait
    // cursor covers the zoom itself and not the panel refresh that follows.
    const uint32_t flags = canvas->GetEdit()->ZoomIn();
    vask::EndWaitCursor(cursor);
    refreshAfterViewChange(canvas->GetView(), flags);
}

void WidgetCanvas::zoomOut()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const uint32_t flags = canvas->GetEdit()->ZoomOut();
    vask::EndWaitCursor(cursor);
    refreshAfterViewChange(canvas->GetView(), flags);
}

void WidgetCanvas::zoomFit()
{
    canvas->GetView()->GetViewControl()->Fit();
    onUpdate();
    // Fit goes to the view control directly and yields no flags here, so the navigator flag is
    // passed by hand, as in the rotation reset and the mirror command.
    refreshAfterViewChange(canvas->GetView(), UpdateFlags::NAVI);
}

void WidgetCanvas::rotateLeft()
{
    // Arguments are evaluated before the call, so the view has already turned when the refresh
    // starts. True turns left; rotateRight passes false with the same step.
    refreshAfterViewChange(canvas->GetView(), canvas->GetEdit()->RotateViewStep(true, rotateStep(canvas)));
}

void WidgetCanvas::rotateRight()
{
    refreshAfterViewChange(canvas->GetView(), canvas->GetEdit()->RotateViewStep(false, rotateStep(canvas)));
}

void WidgetCanvas::resetRotation()
{
    canvas->GetView()->GetViewControl()->ResetRotation();
    refreshAfterViewChange(canvas->GetView(), UpdateFlags::NAVI);
}

void WidgetCanvas::toggleFlip()
{
    canvas->GetView()->GetViewControl()->ToggleMirror();
    refreshAfterViewChange(canvas->GetView(), UpdateFlags::NAVI);
}
