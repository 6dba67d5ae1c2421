// The tool bar under the brush list.
#include "widgets/widget_brush.h"

// No tool bar or action is created here, so the pointers stay null after construction and have to
// be checked before use.
WidgetBrushBottom::WidgetBrushBottom(QWidget* parent)
    : QWidget(parent),
      toolBar(nullptr),
      actStore(nullptr),
      actAdd(nullptr),
      actFolder(nullptr),
      actDuplicate(nullptr),
      actRemove(nullptr),
      actAddNormal(nullptr),
      actAddBitmap(nullptr),
      actAddScript(nullptr),
      actAddCanvasMerged(nullptr),
      actAddCanvasLayer(nullptr),
      actAddPreset(nullptr)
{
}

// Not built yet: the buttons do nothing; only the enable state follows the list.
void WidgetBrushBottom::onAdd() {}
void WidgetBrushBottom::onAddNormal() {}
void WidgetBrushBottom::onAddBitmap() {}
void WidgetBrushBottom::onAddScript() {}
void WidgetBrushBottom::onAddCanvasMerged() {}
void WidgetBrushBottom::onAddCanvasLayer() {}
void WidgetBrushBottom::onAddPreset() {}
void WidgetBrushBottom::onAddStore() {}
void WidgetBrushBottom::onAddEraser() {}
void WidgetBrushBottom::onFolder() {}
void WidgetBrushBottom::onDuplicate() {}
void WidgetBrushBottom::onRemove() {}

// The state is computed only when this is called, so a call has to follow each change of the
// list's filter flag.
void WidgetBrushBottom::updatePanel()
{
    // The cast gives null when there is no parent or the parent is not a WidgetBrush; the bar is
    // then enabled.
    const auto* panel = qobject_cast<const WidgetBrush*>(parentWidget());
    setEnabled(panel == nullptr || panel->list->isFiltered() == 0);
}
