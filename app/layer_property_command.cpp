// The Layer menu's layer-property command: the layer panel's editor of the
// current layer.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_layer.h"

void MainWindow::onLayerPropDialog()
{
    WidgetCanvas* canvas = currentCanvas();
    WidgetLayer* panel = UIHub::instance()->m_widgetLayer;
    if (canvas == nullptr || panel == nullptr)
        return;
    const vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    panel->list->openLayerDialog(doc->GetLayerCount() > 0 ? doc->GetCurrentIndex() : -1);
}
