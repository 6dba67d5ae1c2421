// Editing the brush lists: inserting, adding, duplicating and removing
// brushes, importing and exporting brush files.
#include "widgets/widget_brush.h"

// Not built yet: each operation leaves the lists as they are.
vask::CBrushInfo* WidgetBrushList::insertBrush(const vask::CBrushInfo& /*brush*/) { return nullptr; }
void WidgetBrushList::addBrush() {}
void WidgetBrushList::addEraser() {}
void WidgetBrushList::addBitmapBrush(const QString& /*tipFile*/, const QString& /*name*/) {}
void WidgetBrushList::addBitmapBrushFromFile() {}
void WidgetBrushList::addBrushFromCanvas(int /*mode*/) {}
void WidgetBrushList::duplicateBrush() {}
void WidgetBrushList::removeActiveBrush() {}
void WidgetBrushList::removeBrush(int /*index*/) {}
std::vector<vask::CBrushInfo*> WidgetBrushList::allBrushes() { return {}; }
void WidgetBrushList::onMenuExport() {}
void WidgetBrushList::onMenuImport() {}
void WidgetBrushList::onMenuConvert() {}
