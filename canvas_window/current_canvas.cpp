#include "canvas_window/current_canvas.h"

#include "canvas_window/widget_canvas.h"
#include "host/window_host.h"

WidgetCanvas* currentMainCanvas()
{
    CWindowHost* window = windowHost();
    return window != nullptr ? window->currentCanvas() : nullptr;
}

vask::CMangaCanvas* currentEngineCanvas()
{
    WidgetCanvas* canvas = currentMainCanvas();
    return canvas != nullptr ? canvas->mangaCanvas() : nullptr;
}

vask::CMangaCanvas* currentIdleEngineCanvas()
{
    WidgetCanvas* canvas = currentMainCanvas();
    return canvas != nullptr && !canvas->isDocumentDrawing() ? canvas->mangaCanvas() : nullptr;
}
