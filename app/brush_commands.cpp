// The Brush menu: stepping through the brushes and the brush sizes, and the
// brush list's commands, handed to the brush panel.
#include "app/brush_commands.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/manga_engine.h"
#include "app/main_window.h"
#include "dialogs/dialog_store.h"
#include "widgets/widget_brush.h"
#include "widgets/widget_brush_control.h"
#include "widgets/widget_brush_size.h"
#include "widgets/widget_canvas.h"

#include <QDialog>

namespace {

const int kTextUntitled = 72;

double stepDown(double size, const std::vector<double>& sizes)
{
    for (size_t i = sizes.size(); i-- > 0;) {
        if (sizes[i] < size)
            return sizes[i];
        if (sizes[i] == size)
            return sizes[i == 0 ? 0 : i - 1];
    }
    return size;
}

double stepUp(double size, const std::vector<double>& sizes)
{
    if (size <= sizes[0])
        return size == sizes[0] && sizes.size() >= 2 ? sizes[1] : sizes[0];
    for (size_t i = 1; i < sizes.size(); ++i) {
        if (sizes[i] > size)
            return sizes[i];
        if (sizes[i] == size)
            return sizes[i + 1 < sizes.size() ? i + 1 : i];
    }
    return size;
}

} // namespace

double stepBrushSize(double size, const std::vector<double>& sizes, bool up)
{
    if (sizes.empty())
        return size;
    return up ? stepUp(size, sizes) : stepDown(size, sizes);
}

namespace {

// The size step on the current brush; the canvas is redrawn either way.
void stepCurrentBrushSize(MainWindow* window, const std::vector<double>& sizes, bool up)
{
    vask::CBrushInfo* brush = currentBrush();
    if (brush != nullptr) {
        const double size = stepBrushSize(brush->GetSize(), sizes, up);
        if (size != brush->GetSize()) {
            brush->SetSize(size, true);
            if (window->widgetBrushControl != nullptr)
                window->widgetBrushControl->updateControl();
        }
    }
    if (WidgetCanvas* canvas = window->currentCanvas())
        canvas->onUpdate();
}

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
    stepCurrentBrushSize(this, brushSizes, false);
}

void MainWindow::onBrushNextSize()
{
    stepCurrentBrushSize(this, brushSizes, true);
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
