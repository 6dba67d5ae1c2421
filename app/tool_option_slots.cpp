// The slots of the bucket, wand, gradation, move, division, select, liquify
// and path bars: the value labels and the one-of-n choices follow the
// user's clicks; the commands behind the buttons keep least bodies for now.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_engine.h"
#include "dialogs/dialog_grad_edit.h"
#include "widgets/widget_grad.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

namespace {

// The liquify brush takes the mode; its action alone stays checked.
void chooseLiquifyMode(int mode, std::initializer_list<QAction*> actions)
{
    vask::GetMangaEngine()->GetBrushEnv()->GetLiquifyBrush()->m_params.m_liquifyMode = mode;
    int index = 0;
    for (QAction* action : actions)
        action->setChecked(index++ == mode);
}

} // namespace

void MainWindow::onGradFill(int index)
{
    updateGradPreview(index);
    if (barGradType->currentIndex() == 3)
        showGradientEditor();
    else
        hideGradientEditor();
}

void MainWindow::updateGradPreview(int)
{
    readOptionBars();
    const bool custom = barGradType->currentIndex() == 3;
    barGradShape->setEnabled(!custom);
    barGradSpread->setEnabled(!custom);
    barGradPreview->update();
}

void MainWindow::onBarMoveEach(bool)
{
}

void MainWindow::onBarMoveDetermin()
{
}

void MainWindow::onBarMoveLeft(bool)
{
}

void MainWindow::onBarMoveUp(bool)
{
}

void MainWindow::onBarMoveDown(bool)
{
}

void MainWindow::onBarMoveRight(bool)
{
}

void MainWindow::onDivideAddButton()
{
}

void MainWindow::onDivideDivButton()
{
}

void MainWindow::onLiquify0()
{
    chooseLiquifyMode(0, {barLiquify0, barLiquify1, barLiquify2, barLiquify3, barLiquify4});
}

void MainWindow::onLiquify1()
{
    chooseLiquifyMode(1, {barLiquify0, barLiquify1, barLiquify2, barLiquify3, barLiquify4});
}

void MainWindow::onLiquify2()
{
    chooseLiquifyMode(2, {barLiquify0, barLiquify1, barLiquify2, barLiquify3, barLiquify4});
}

void MainWindow::onLiquify3()
{
    chooseLiquifyMode(3, {barLiquify0, barLiquify1, barLiquify2, barLiquify3, barLiquify4});
}

void MainWindow::onLiquify4()
{
    chooseLiquifyMode(4, {barLiquify0, barLiquify1, barLiquify2, barLiquify3, barLiquify4});
}

void MainWindow::onBarLiquifyValueChange(int value)
{
    barLiquifyValueLabel->setText(QString::number(value));
}

void MainWindow::onBarLiquifyValueReleased()
{
}

void MainWindow::onLiquifyDone(bool)
{
}

void MainWindow::onPathOp0(bool)
{
}

void MainWindow::onPathOp1(bool)
{
}
