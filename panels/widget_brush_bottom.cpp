// The tool bar under the brush list.
#include "panels/widget_brush.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/brush/tool_state.h"
#include "panels/dialog_brush_preset.h"
#include "net/dialog_store.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "controls/ui_icon_manager.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_preview.h"
#include "canvas_window/widget_canvas.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const int kBottomIconSize = 20;
// "Untitled", the name a new group is offered.
const int kBottomUntitledText = 72;

// Redraws the stroke and the size sample together, since an added or removed brush can change
// both. The preview pointer is null while no preview panel exists, and the call then does nothing.
void renderBrushPreview()
{
    WidgetBrushPreview* preview = UIHub::instance()->m_widgetBrushPreview;
    if (preview == nullptr)
        return;
    preview->renderStroke();
    preview->renderSize();
}

// The document of the current canvas window, or null.
const vask::CMangaDoc* currentCanvasDoc()
{
    // Each link of the chain may be null: no main window, or a window with no canvas. The result
    // is looked up anew on each call and not kept, because the current canvas can change between
    // two calls.
    const CWindowHost* window = UIHub::instance()->m_mainWindow;
    const WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr;
    return canvas != nullptr ? canvas->mangaCanvas()->GetDoc() : nullptr;
}

} // namespace

// All actions are children of this widget. The six menu actions are made once here, and the menu
// that onAdd builds merely shows them, as QMenu does not take ownership of an added action.
WidgetBrushBottom::WidgetBrushBottom(QWidget* parent)
    : QWidget(parent),
      toolBar(new QToolBar(this)),
      actStore(createAction(QStringLiteral(":/images/icon_shop"), QString(), this, true)),
      actAdd(createAction(QStringLiteral(":/images/icon_file"), QString(), this, true)),
      actFolder(createAction(QStringLiteral(":/images/icon_folder"), QString(), this, true)),
      actDuplicate(createAction(QStringLiteral(":/images/icon_copy"), QString(), this, true)),
      actRemove(createAction(QStringLiteral(":/images/icon_trash"), QString(), this, true)),
      actAddNormal(new QAction(textBrushMenu(0) + QStringLiteral("..."), this)),
      actAddBitmap(new QAction(textBrushMenu(4) + QStringLiteral("..."), this)),
      actAddScript(new QAction(textBrushMenu(5) + QStringLiteral("..."), this)),
      actAddCanvasMerged(new QAction(textBrushMenu(10) + QStringLiteral("..."), this)),
      actAddCanvasLayer(new QAction(textBrushMenu(11) + QStringLiteral("..."), this)),
      actAddPreset(new QAction(textBrushMenu(20) + QStringLiteral("..."), this))
{
    const int icon = vask::ScaleUI(kBottomIconSize);
    toolBar->setIconSize(QSize(icon, icon));
    // The order of this table is the order of the buttons. The slots are named through SLOT
    // strings, which are matched at run time, so a renamed slot still compiles but its button no
    // longer connects.
    const struct {
        QAction* action;
        int tip;
        const char* slot;
    } buttons[] = {
        {actStore, 21, SLOT(onAddStore())},     {actAdd, 0, SLOT(onAdd())},
        {actFolder, 7, SLOT(onFolder())},       {actDuplicate, 1, SLOT(onDuplicate())},
        {actRemove, 2, SLOT(onRemove())},
    };
    for (const auto& button : buttons) {
        button.action->setToolTip(textBrushMenu(button.tip));
        button.action->setStatusTip(textBrushMenu(button.tip));
        connect(button.action, SIGNAL(triggered()), this, button.slot);
        toolBar->addAction(button.action);
        // Sets the store button apart from the four that edit the list directly.
        if (button.action == actStore)
            toolBar->addSeparator();
    }
    connect(actAddNormal, SIGNAL(triggered()), this, SLOT(onAddNormal()));
    connect(actAddBitmap, SIGNAL(triggered()), this, SLOT(onAddBitmap()));
    connect(actAddScript, SIGNAL(triggered()), this, SLOT(onAddScript()));
    connect(actAddCanvasMerged, SIGNAL(triggered()), this, SLOT(onAddCanvasMerged()));
    connect(actAddCanvasLayer, SIGNAL(triggered()), this, SLOT(onAddCanvasLayer()));
    connect(actAddPreset, SIGNAL(triggered()), this, SLOT(onAddPreset()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar, 0);
}

// Finds the list through the direct parent, so this bar has to sit right inside a WidgetBrush.
// Under a different parent the result is null, and the slots that need the list skip their edit.
WidgetBrushList* WidgetBrushBottom::brushList() const
{
    const auto* panel = qobject_cast<const WidgetBrush*>(parentWidget());
    return panel != nullptr ? panel->list : nullptr;
}

// The common end of the adding and duplicating slots. It rereads the current state and takes no
// result, so a slot may call it even when a dialog was cancelled or there was no list.
void WidgetBrushBottom::refreshAfterEdit()
{
    updatePanel();
    if (WidgetBrushControl* control = UIHub::instance()->m_widgetBrushControl)
        control->updateControl();
    renderBrushPreview();
}

void WidgetBrushBottom::onAdd()
{
    // With the eraser active there is nothing to choose from: an eraser is added at once and the
    // menu does not appear.
    if (vask::GetMangaEngine()->GetToolState()->IsEraser()) {
        onAddEraser();
        return;
    }
    // The two canvas entries are set each time the menu opens, because the document may have
    // changed since. Without a document both are off; with exactly one layer only the merged entry
    // stays on; with two layers both are on.
    const vask::CMangaDoc* doc = currentCanvasDoc();
    actAddCanvasMerged->setEnabled(doc != nullptr);
    actAddCanvasLayer->setEnabled(doc != nullptr && doc->GetLayerCount() != 1);
    QMenu menu;
    menu.addAction(actAddNormal);
    menu.addAction(actAddBitmap);
    menu.addAction(actAddCanvasMerged);
    menu.addAction(actAddCanvasLayer);
    menu.addAction(actAddScript);
    menu.addSeparator();
    menu.addAction(actAddPreset);
    // exec blocks until the menu closes, which is why the menu can live on the stack. The chosen
    // action runs its own slot, so the return value is not needed.
    menu.exec(QCursor::pos());
}

void WidgetBrushBottom::onAddNormal()
{
    if (WidgetBrushList* list = brushList())
        list->addBrush();
    refreshAfterEdit();
}

void WidgetBrushBottom::onAddBitmap()
{
    if (WidgetBrushList* list = brushList())
        list->addBitmapBrushFromFile();
    refreshAfterEdit();
}

void WidgetBrushBottom::onAddScript()
{
    // Unlike the bitmap slot, this does not go through brushList(), and the loader is called even
    // when no list is found.
    addScriptBrushFromFile(this);
    refreshAfterEdit();
}

void WidgetBrushBottom::onAddCanvasMerged()
{
    // The argument picks the source: 0 for the merged canvas, 1 in onAddCanvasLayer for the layer.
    if (WidgetBrushList* list = brushList())
        list->addBrushFromCanvas(0);
    refreshAfterEdit();
}

void WidgetBrushBottom::onAddCanvasLayer()
{
    if (WidgetBrushList* list = brushList())
        list->addBrushFromCanvas(1);
    refreshAfterEdit();
}

void WidgetBrushBottom::onAddPreset()
{
    runBrushPresetDialog();
    refreshAfterEdit();
}

void WidgetBrushBottom::onAddStore()
{
    runBrushStoreDialog();
    refreshAfterEdit();
}

void WidgetBrushBottom::onAddEraser()
{
    if (WidgetBrushList* list = brushList())
        list->addEraser();
    refreshAfterEdit();
}

void WidgetBrushBottom::onFolder()
{
    if (WidgetBrushList* list = brushList())
        list->addGroup(textTool(kBottomUntitledText));
    refreshAfterEdit();
}

void WidgetBrushBottom::onDuplicate()
{
    if (WidgetBrushList* list = brushList())
        list->duplicateBrush();
    refreshAfterEdit();
}

void WidgetBrushBottom::onRemove()
{
    // At least two brushes are required, so the last one can never be removed from here.
    // updatePanel disables the button by the same limit; the two must stay in step.
    WidgetBrushList* list = brushList();
    if (list == nullptr || list->brushCount() < 2)
        return;
    // The index has to be checked before the cast below, where -1 would turn into a huge size_t
    // and read outside the brushes.
    const int active = list->currentIndex();
    if (active < 0 || active >= list->brushCount())
        return;
    const QString name = vask::ToQString(list->boundBrushes()[static_cast<size_t>(active)].m_name);
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, QString(), textBrushMenu(3) + QStringLiteral("\n\n") + name,
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
    // Closing the box or pressing Escape also counts as a refusal, since only Ok goes on.
    if (answer != QMessageBox::Ok)
        return;
    list->removeActiveBrush();
    updatePanel();
    renderBrushPreview();
}

// Brings the buttons in line with the list. While a filter is on, all five are disabled. Otherwise
// an empty list leaves duplicate and remove off, one brush allows duplicate, and two allow both. A
// missing list counts as unfiltered and empty.
void WidgetBrushBottom::updatePanel()
{
    const WidgetBrushList* list = brushList();
    const bool filtered = list != nullptr && list->isFiltered() != 0;
    const int count = list != nullptr ? list->brushCount() : 0;
    actStore->setEnabled(!filtered);
    actAdd->setEnabled(!filtered);
    actFolder->setEnabled(!filtered);
    actDuplicate->setEnabled(!filtered && count >= 1);
    actRemove->setEnabled(!filtered && count >= 2);
}
