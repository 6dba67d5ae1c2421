// The option bars of the frame division, select and lasso, and selection
// pen and eraser tools.
#include "app/main_window.h"
#include "app/option_bar_widgets.h"

#include "text/text_tables.h"
#include "widgets/small_widgets.h"
#include "widgets/ui_icon_manager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>

using namespace optionbar;

namespace {

QSpinBox* gapSpin(int value)
{
    auto* spin = new QSpinBox;
    spin->setRange(1, 100);
    spin->setSingleStep(1);
    spin->setValue(value);
    spin->setFocusPolicy(Qt::NoFocus);
    return spin;
}

QComboBox* unitCombo()
{
    QComboBox* box = combo({QStringLiteral("pixel"), QStringLiteral("mm")});
    box->setCurrentIndex(1);
    return box;
}

} // namespace

void MainWindow::initDivideBar()
{
    barDivideX = gapSpin(2);
    barDivideUnitX = unitCombo();
    barDivideY = gapSpin(6);
    barDivideUnitY = unitCombo();
    barDivideAdd = button(textTool(84), true);
    barDivideAdd->setEnabled(false);
    barDivideDiv = button(textTool(99), true);
    barDivideDiv->setEnabled(false);

    addWidgets(divideBar, {label(textTool(82), 0), barDivideX, barDivideUnitX});
    divideBar->addSeparator();
    addWidgets(divideBar, {label(textTool(83), 0), barDivideY, barDivideUnitY});
    divideBar->addSeparator();
    addWidgets(divideBar, {barDivideAdd, barDivideDiv});
}

void MainWindow::initSelectBar(int labelMargin)
{
    barSelectType = combo({});
    const std::pair<int, const char*> shapes[] = {{34, ":/images/tool_select"},
                                                  {35, ":/images/tool_select_ellipse"},
                                                  {301, ":/images/tool_select_ellipse"},
                                                  {36, ":/images/tool_select_polygon"}};
    for (const auto& shape : shapes)
        barSelectType->addItem(loadIcon(QLatin1String(shape.second)), textTool(shape.first));
    barSelectNew = checkableAction(":/images/select_new", 221, true, this);
    barSelectAdd = checkableAction(":/images/select_add", 222, false, this);
    barSelectSub = checkableAction(":/images/select_sub", 223, false, this);
    barSelectAnd = checkableAction(":/images/select_and", 224, false, this);
    barSelectSnapGrid = check(textTool(123), false, true);
    barSelectAA = check(textTool(20), true, true);
    barSelectRoundCorner = check(textTool(22), false, true);
    barSelectCornerRatio = new QComboBox;
    fillPercentCombo(barSelectCornerRatio);
    barSelectFromCenter = check(textTool(85), false, true);
    barSelectKeepRatio = check(textTool(86), false, true);
    barSelectDeselect = button(textTool(122), true);
    barSelectTransform = button(textTool(190), true);
    barSelectFree = button(textTool(191), true);
    barSelectMesh = button(textTool(192), true);

    selectBar->addWidget(barSelectType);
    selectBar->addSeparator();
    for (QAction* action : {barSelectNew, barSelectAdd, barSelectSub, barSelectAnd})
        selectBar->addAction(action);
    selectBar->addSeparator();
    addWidgets(selectBar, {barSelectSnapGrid, barSelectAA});
    selectBar->addSeparator();
    addWidgets(selectBar, {barSelectRoundCorner, barSelectCornerRatio, label(QStringLiteral("%"), labelMargin)});
    selectBar->addSeparator();
    addWidgets(selectBar, {barSelectFromCenter, barSelectKeepRatio});
    selectBar->addSeparator();
    selectBar->addWidget(barSelectDeselect);
    selectBar->addSeparator();
    addWidgets(selectBar, {barSelectTransform, barSelectFree, barSelectMesh});

    connect(barSelectDeselect, SIGNAL(pressed()), this, SLOT(onSelectDeselect()));
    connect(barSelectTransform, SIGNAL(pressed()), this, SLOT(onSelectTransformTransform()));
    connect(barSelectFree, SIGNAL(pressed()), this, SLOT(onSelectTransformFree()));
    connect(barSelectMesh, SIGNAL(pressed()), this, SLOT(onSelectTransformMesh()));
}

void MainWindow::initSelectPenBar(int labelMargin)
{
    barSelectPenAA = check(textTool(20), true, true);
    barSelectPenDeselect = button(textTool(122), true);

    selectPenBar->addWidget(label(textTool(65), labelMargin));
    for (QAction* snap : {snapOff, snapPara, snapXY, snapFour, snapRadial, snapCircle, snapCurve, snap3D, snapSetting})
        selectPenBar->addAction(snap);
    selectPenBar->addSeparator();
    selectPenBar->addWidget(barSelectPenAA);
    selectPenBar->addSeparator();
    selectPenBar->addWidget(barSelectPenDeselect);

    connect(barSelectPenDeselect, SIGNAL(pressed()), this, SLOT(onSelectDeselect()));
}
