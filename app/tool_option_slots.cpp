// The slots of the bucket, wand, gradation, move, division, select, liquify
// and path bars: the value labels and the one-of-n choices follow the
// user's clicks, the buttons run their commands.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/brush/tool_state.h"
#include "panels/dialog_grad_edit.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_preview.h"
#include "panels/widget_grad.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

void MainWindow::onLiquifyType(int kind)
{
    int index = 0;
    // index is compared before it is incremented, so it counts 0..4 along the list. Kind 2 checks
    // barLiquify2 and unchecks the other four.
    for (QAction* action : {barLiquify0, barLiquify1, barLiquify2, barLiquify3, barLiquify4})
        action->setChecked(index++ == kind);
}

// The liquify brush takes the mode; its action alone stays checked.
void MainWindow::chooseLiquifyMode(int mode)
{
    onLiquifyType(mode);
    // The mode must be stored before afterOnLiquify, which renders the preview stroke again.
    vask::GetMangaEngine()->GetBrushEnv()->GetLiquifyBrush()->m_params.m_liquifyMode = mode;
    afterOnLiquify();
}

// The brush panel may be missing, but the preview is refreshed either way.
void MainWindow::afterOnLiquify()
{
    if (WidgetBrush* brush = UIHub::instance()->m_widgetBrush)
        brush->list->activateBrush();
    onBarLiquifyValueReleased();
}

void MainWindow::onGradFill(int index)
{
    // Entry 3 is the custom gradient, the one choice that brings up the gradient editor. The other
    // entries hide it.
    updateGradPreview(index);
    if (barGradType->currentIndex() == 3)
        showGradientEditor();
    else
        hideGradientEditor();
}

// The index passed in is ignored: the combo box is read directly, so any caller may pass any
// number.
void MainWindow::updateGradPreview(int)
{
    readOptionBars();
    const bool custom = barGradType->currentIndex() == 3;
    // A custom gradient takes neither shape nor spread from the bar, so both are disabled while
    // entry 3 is chosen.
    barGradShape->setEnabled(!custom);
    barGradSpread->setEnabled(!custom);
    // update() only schedules a repaint, so the preview paints after the bars have been read
    // above.
    barGradPreview->update();
}

void MainWindow::onColorInitialize()
{
    // The colours are changed only with the gate open, and the colour displays are refreshed after
    // the reset.
    if (isMenuForbidden())
        return;
    vask::GetMangaEngine()->GetBrushEnv()->ResetColors();
    refreshColors();
}

void MainWindow::onBarMoveEach(bool)
{
    endFloating(true);
}

void MainWindow::onBarMoveDetermin()
{
    endFloating(true);
}

void MainWindow::onBarMoveLeft(bool)
{
    // The four arrows pass one step as x and y, with y growing downwards: left is (-1, 0) and up
    // is (0, -1).
    stepMoveBar(-1, 0);
}

void MainWindow::onBarMoveUp(bool)
{
    stepMoveBar(0, -1);
}

void MainWindow::onBarMoveDown(bool)
{
    stepMoveBar(0, 1);
}

void MainWindow::onBarMoveRight(bool)
{
    stepMoveBar(1, 0);
}

void MainWindow::onDivideAddButton()
{
    onLayerMaterialAddKoma();
}

void MainWindow::onDivideDivButton()
{
    onLayerMaterialDivide();
}

void MainWindow::onLiquify0()
{
    chooseLiquifyMode(0);
}

void MainWindow::onLiquify1()
{
    chooseLiquifyMode(1);
}

void MainWindow::onLiquify2()
{
    chooseLiquifyMode(2);
}

void MainWindow::onLiquify3()
{
    chooseLiquifyMode(3);
}

void MainWindow::onLiquify4()
{
    chooseLiquifyMode(4);
}

void MainWindow::onBarLiquifyValueChange(int value)
{
    barLiquifyValueLabel->setText(QString::number(value));
}

void MainWindow::onBarLiquifyValueReleased()
{
    // Rendering waits for the release of the slider, while onBarLiquifyValueChange only rewrites
    // the label as the value moves.
    if (WidgetBrushPreview* preview = UIHub::instance()->m_widgetBrushPreview) {
        preview->renderStroke();
        preview->renderSize();
    }
}

void MainWindow::onLiquifyDone(bool)
{
    // The floating state ends first, because updateToolBarControls enables the Done button from
    // the document's pending liquify.
    endFloating(true);
    updateToolBarControls();
}

void MainWindow::onPathOp0(bool)
{
    choosePathOperation(0);
}

void MainWindow::onPathOp1(bool)
{
    choosePathOperation(1);
}

// The operation is stored as the path tool's sub-kind. The tool is set first and the sub-kind
// second, the order the fill and select commands use too.
void MainWindow::choosePathOperation(uint32_t operation)
{
    vask::CToolState* tools = vask::GetMangaEngine()->GetToolState();
    tools->SetPathTool();
    tools->SetSubKind(operation);
}
