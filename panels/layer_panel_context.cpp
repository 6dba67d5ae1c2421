/*
 * Looks up the layer panel's canvas, document and editor afresh on each call, starting from the UI
 * hub's main window and storing nothing. Document and editor go through the canvas lookup, so
 * without a window or canvas they are null. Refreshing and ending a floating state need just the
 * window.
 */
#include "panels/layer_panel_context.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "controls/ui_hub.h"
#include "host/window_host.h"

WidgetCanvas* layerPanelCanvas()
{
    CWindowHost* main = UIHub::instance()->m_mainWindow;
    return main != nullptr ? main->currentCanvas() : nullptr;
}

vask::CMangaDoc* layerPanelDoc()
{
    WidgetCanvas* canvas = layerPanelCanvas();
    return canvas != nullptr ? canvas->mangaCanvas()->GetDoc() : nullptr;
}

vask::CMangaEdit* layerPanelEdit()
{
    WidgetCanvas* canvas = layerPanelCanvas();
    return canvas != nullptr ? canvas->mangaCanvas()->GetEdit() : nullptr;
}

bool isLayerPanelBlocked()
{
    WidgetCanvas* canvas = layerPanelCanvas();
    if (canvas != nullptr && canvas->isDocumentDrawing())
        return true;
    // Reached without a canvas too, so a long operation blocks the panel even when nothing is
    // open.
    WidgetCentral* central = UIHub::instance()->m_widgetCentral;
    return central != nullptr && central->isProcessing();
}

void layerPanelUpdate(uint32_t flags)
{
    if (CWindowHost* main = UIHub::instance()->m_mainWindow)
        main->mangaUpdate(flags);
}

void layerPanelEndFloating()
{
    if (CWindowHost* main = UIHub::instance()->m_mainWindow)
        main->endFloating();
}
