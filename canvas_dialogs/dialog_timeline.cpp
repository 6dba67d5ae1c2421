/*
 * Supplies the timeline's own way of applying a new resolution or size, while the dialog itself
 * and its run loop come from DialogCanvasReso2.
 */
#include "canvas_dialogs/dialog_timeline.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/undo/manga_undo.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <string>

DialogTimeline::DialogTimeline(QWidget* parent) : DialogCanvasReso2(parent) {}

bool DialogTimeline::run(WidgetCanvas* canvas)
{
    return runDialog(new DialogTimeline(canvas), canvas);
}

bool DialogTimeline::applyResolution(WidgetCanvas* canvas, int oldDpi, int dpi)
{
    pushResolution(canvas, oldDpi, dpi)->SetDpi(dpi);
    return false;
}

void DialogTimeline::applySize(WidgetCanvas* canvas, int width, int height, int dpi)
{
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaDoc* doc = manga->GetDoc();
    // The undo step is pushed before anything changes; if that fails, the document is left as it
    // was.
    if (!manga->GetHolder()->GetUndo()->PushAll(*doc, nullptr, std::string())) {
        canvas->warnIfShortOfMemory();
        return;
    }
    beginProcessing();
    doc->ScaleCanvas(width, height, 0, reportProgress);
    // Set after scaling and before endProcessing, so one undo step precedes both changes.
    doc->SetDpi(dpi);
    endProcessing();
    // Centred last, when the document has its new size.
    manga->GetView()->CenterDocument();
}
