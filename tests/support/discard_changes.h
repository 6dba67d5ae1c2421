// Closing canvas windows in tests without the question whether to save.
#pragma once

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "host/app_context.h"
#include "canvas_window/widget_canvas.h"

// Every open canvas window's document counts as saved.
inline void discardCanvasChanges()
{
    for (WidgetCanvas* canvas : AppContext::instance()->canvasWindows()) {
        canvas->mangaCanvas()->GetDoc()->ClearModified();
        canvas->m_reopenedFromAutoSave = false;
    }
}
