// The Brush menu: stepping through the brushes and the brush sizes, and the
// brush list's commands, handed to the brush panel.
#include "_manga/brush/brush_info.h"
#include "app/main_window.h"
#include "canvas_window/widget_canvas.h"
#include "net/dialog_store.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_size.h"

#include <QDialog>

namespace {

const int kTextUntitled = 72;

} // namespace

void MainWindow::onBrushStore()
{
    runBrushStoreDialog();
}

void MainWindow::onBrushPrev()
{
    widgetBrush->list->prevBrush();
}

void MainWindow::onBrushNext()
{
    widgetBrush->list->nextBrush();
}

void MainWindow::onBrushPrevSize()
{
    widgetBrushSize->selectPrevBrushSize();
}

void MainWindow::onBrushNextSize()
{
    widgetBrushSize->selectNextBrushSize();
}

void MainWindow::onBrushSizeEdit()
{
    widgetBrushSize->onMenuEdit();
}

void MainWindow::onBrushAdd()
{
    widgetBrush->list->addBrush();
}

void MainWindow::onBrushAddMaterial()
{
    widgetBrush->list->addBitmapBrushFromFile();
}

void MainWindow::onBrushAddScript()
{
    addScriptBrushFromFile(this);
}

void MainWindow::onBrushAddGroup()
{
    widgetBrush->list->addGroup(toolText(kTextUntitled));
}

void MainWindow::onBrushDuplicate()
{
    widgetBrush->bottom->onDuplicate();
}

void MainWindow::onBrushRemove()
{
    widgetBrush->bottom->onRemove();
}

void MainWindow::onBrushExport()
{
    widgetBrush->list->onMenuExport();
}

void MainWindow::onBrushImport()
{
    widgetBrush->list->onMenuImport();
}

void MainWindow::onBrushInitBase()
{
    if (vask::CBrushInfo* brush = currentBrush())
        brush->SetPointerPos(-1.0, -1.0);
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->updateLayout();
}

void MainWindow::onBrushListSimple()
{
    WidgetBrushList* list = widgetBrush->list;
    list->m_listView.m_displayMode = list->m_listView.m_displayMode == 1 ? 0 : 1;
    list->updateList();
    list->clearThumbCache();
}

void MainWindow::onBrushEdit()
{
    widgetBrush->list->toggleBrushEdit();
}
