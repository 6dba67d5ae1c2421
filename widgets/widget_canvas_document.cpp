// Giving a canvas window's document its content.
#include "widgets/widget_canvas.h"

#include "_manga/canvas/manga_canvas.h"

void WidgetCanvas::newDocument(int width, int height, int dpi, int kind)
{
    canvas->ResetDocument(width, height, kind, dpi);
    setupDocumentView();
}
