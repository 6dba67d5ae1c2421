// The option bars of the text, eyedropper, liquify and path tools, and the
// bar of the hand tool, which has no options.
#include "app/main_window.h"
#include "app/option_bar_widgets.h"

#include "controls/small_widgets.h"
#include "text/text_tables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

namespace ob = optionbar;

void MainWindow::initTextBar()
{
    barTextAA = ob::check(textTool(20), true, true);
    textBar->addWidget(barTextAA);
}

// labelMargin reaches only the two captions, the one for each combo box. The four check boxes
// share one loop, which puts a separator before each, so their order in the list is their order on
// the bar.
void MainWindow::initSpoitBar(int labelMargin)
{
    barSpoitRef = ob::comboOfIds({425, 426, 427});
    barSpoitIgnoreLayerColor = ob::check(textTool(124), false, false);
    barSpoitIgnoreDraft = ob::check(textTool(125), false, false);
    barSpoitTransparent = ob::check(textTool(300), false, false);
    barSpoitDrag = ob::check(textTool(440), false, false);
    barSpoitAverage = ob::comboOfIds({127, 128, 129});

    ob::addWidgets(spoitBar, {ob::label(textTool(24), labelMargin), barSpoitRef});
    for (QCheckBox* box : {barSpoitIgnoreLayerColor, barSpoitIgnoreDraft, barSpoitTransparent, barSpoitDrag}) {
        spoitBar->addSeparator();
        spoitBar->addWidget(box);
    }
    spoitBar->addSeparator();
    ob::addWidgets(spoitBar, {ob::label(textTool(126), labelMargin), barSpoitAverage});
}

void MainWindow::initLiquifyBar()
{
    // The table holds pointers to members, so one loop can fill five different QAction fields. A
    // new mode needs a field in MainWindow and a row here.
    const struct {
        QAction* MainWindow::*member;
        const char* icon;
        int tipId;
    } modes[] = {
        {&MainWindow::barLiquify0, ":/images/tool_liquify_expansion", 240},
        {&MainWindow::barLiquify1, ":/images/tool_liquify", 241},
        {&MainWindow::barLiquify2, ":/images/tool_liquify_push", 242},
        {&MainWindow::barLiquify3, ":/images/tool_liquify_right", 243},
        {&MainWindow::barLiquify4, ":/images/tool_liquify_left", 244},
    };
    // The comparison is true for the barLiquify0 row alone, so that mode gets true and the other
    // four get false.
    for (const auto& mode : modes)
        this->*mode.member = ob::checkableAction(mode.icon, mode.tipId, mode.member == &MainWindow::barLiquify0, this);
    // The buttons appear in table order, 240 to 244 by tip id.
    for (const auto& mode : modes)
        liquifyBar->addAction(this->*mode.member);
    liquifyBar->addSeparator();
    liquifyBar->addWidget(ob::label(textTool(230), 0));
    barLiquifyValue = new QSliderAlpha;
    barLiquifyValue->setRange(1, 100);
    barLiquifyValue->setValue(50);
    liquifyBar->addWidget(barLiquifyValue);
    // The text repeats the start value given to the slider above. Change both together, or the
    // label shows a wrong number until it is next updated.
    barLiquifyValueLabel = ob::label(QStringLiteral("50"), 0);
    liquifyBar->addWidget(barLiquifyValueLabel);
    liquifyBar->addSeparator();
    barLiquifyFixed = ob::check(textTool(231), false, true);
    liquifyBar->addWidget(barLiquifyFixed);
    barLiquifyDone = ob::button(textTool(232), false);
    liquifyBar->addWidget(barLiquifyDone);
}

void MainWindow::initPathBar()
{
    // Radio buttons with the same parent exclude each other by default. Both go onto pathBar, so
    // checking the second clears the first, which is the starting choice.
    barPathOp0 = new QRadioButton(textTool(320));
    barPathOp0->setChecked(true);
    barPathOp1 = new QRadioButton(textTool(321));
    barPathIgnoreDraft = ob::check(textTool(125), true, false);
    ob::addWidgets(pathBar, {barPathOp0, barPathOp1});
    pathBar->addSeparator();
    pathBar->addWidget(barPathIgnoreDraft);
}

void MainWindow::initNullBar()
{
    // The bar's only content is this text, so the tool still has something to show.
    barNullLabel = new QLabel(textTool(37));
    nullBar->addWidget(barNullLabel);
}
