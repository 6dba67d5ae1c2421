// The Layer menu's flag commands: each hands the negation of the current
// layer's flag to the layer strip's command for it, then refreshes the strip.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_layer.h"
#include "panels/widget_layer_panel.h"

namespace {

vask::CMangaLayer* currentLayerOf(WidgetCanvas* canvas)
{
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    return doc->GetLayer(doc->GetCurrentIndex());
}

void refreshLayerStrip(MainWindow* window)
{
    if (window->widgetLayer != nullptr)
        window->widgetLayer->panel->updateControl();
}

// Current canvas unless a view of its document draws (the flags' records
// would go between the stroke's), then the floating state committed.
void toggleLayerFlag(MainWindow* window, bool (vask::CMangaLayer::*flag)() const, void (*command)(bool))
{
    WidgetCanvas* canvas = window->currentCanvas();
    if (canvas == nullptr || canvas->isDocumentDrawing())
        return;
    window->endFloating(true);
    const vask::CMangaLayer* layer = currentLayerOf(canvas);
    if (layer == nullptr)
        return;
    command(!(layer->*flag)());
    refreshLayerStrip(window);
}

} // namespace

void MainWindow::onLayerVisible()
{
    WidgetCanvas* canvas = currentCanvas();
    const vask::CMangaLayer* layer =
        canvas != nullptr && !canvas->isDocumentDrawing() ? currentLayerOf(canvas) : nullptr;
    if (layer == nullptr)
        return;
    WidgetLayerPanel::setLayerVisible(!layer->IsVisible());
    refreshLayerStrip(this);
}

void MainWindow::onLayerProtectAlpha()
{
    toggleLayerFlag(this, &vask::CMangaLayer::IsProtectAlpha, &WidgetLayerPanel::toggleProtectAlpha);
}

void MainWindow::onLayerClipping()
{
    toggleLayerFlag(this, &vask::CMangaLayer::IsClipping, &WidgetLayerPanel::toggleClipping);
}

void MainWindow::onLayerLock()
{
    toggleLayerFlag(this, &vask::CMangaLayer::IsLocked, &WidgetLayerPanel::toggleLock);
}

void MainWindow::onLayerDraft()
{
    toggleLayerFlag(this, &vask::CMangaLayer::IsDraft, &WidgetLayerPanel::toggleDraft);
}
