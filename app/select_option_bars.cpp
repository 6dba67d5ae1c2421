// The option bars of the frame division, select and lasso, and selection
// pen and eraser tools.
#include "app/main_window.h"
#include "app/option_bar_widgets.h"

#include "controls/small_widgets.h"
#include "text/text_tables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>

namespace ob = optionbar;

namespace {

// The range comes before the value because a spin box clamps to the range it has at that moment.
// Without focus by click or Tab, the box leaves the keyboard with the widget that already has it.
// It has no parent here and gains an owner only once it is placed in a bar.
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
    QComboBox* box = ob::combo({QStringLiteral("pixel"), QStringLiteral("mm")});
    // Index 1 is "mm", so reordering the two texts would change the default unit.
    box->setCurrentIndex(1);
    return box;
}

} // namespace

void MainWindow::initDivideBar()
{
    // With the default unit the gaps start at 2 mm for X and 6 mm for Y. Each number has its own
    // unit box, so the two can differ in unit.
    barDivideX = gapSpin(2);
    barDivideUnitX = unitCombo();
    barDivideY = gapSpin(6);
    barDivideUnitY = unitCombo();
    barDivideAdd = ob::button(textTool(84), true);
    // Both buttons start disabled and ignore clicks until they are enabled.
    barDivideAdd->setEnabled(false);
    barDivideDiv = ob::button(textTool(99), true);
    barDivideDiv->setEnabled(false);

    ob::addWidgets(divideBar, {ob::label(textTool(82), 0), barDivideX, barDivideUnitX});
    divideBar->addSeparator();
    ob::addWidgets(divideBar, {ob::label(textTool(83), 0), barDivideY, barDivideUnitY});
    divideBar->addSeparator();
    ob::addWidgets(divideBar, {barDivideAdd, barDivideDiv});
}

// The controls are made first, then placed, then connected. Their order on the bar comes from the
// placing calls, so moving a creation line changes nothing on screen, while moving an add call
// does.
void MainWindow::initSelectBar(int labelMargin)
{
    barSelectType =
        ob::shapeCombo(":/images/tool_select", ":/images/tool_select_ellipse", ":/images/tool_select_polygon");
    barSelectNew = ob::checkableAction(":/images/select_new", 221, true, this);
    barSelectAdd = ob::checkableAction(":/images/select_add", 222, false, this);
    barSelectSub = ob::checkableAction(":/images/select_sub", 223, false, this);
    barSelectAnd = ob::checkableAction(":/images/select_and", 224, false, this);
    barSelectSnapGrid = ob::check(textTool(123), false, true);
    barSelectAA = ob::check(textTool(20), true, true);
    barSelectRoundCorner = ob::check(textTool(22), false, true);
    // The box starts empty and gets its percentages from fillPercentCombo(); the "%" sign is a
    // separate label placed right after it on the bar.
    barSelectCornerRatio = new QComboBox;
    fillPercentCombo(barSelectCornerRatio);
    barSelectFromCenter = ob::check(textTool(85), false, true);
    barSelectKeepRatio = ob::check(textTool(86), false, true);
    barSelectDeselect = ob::button(textTool(122), true);
    barSelectTransform = ob::button(textTool(190), true);
    barSelectFree = ob::button(textTool(191), true);
    barSelectMesh = ob::button(textTool(192), true);

    selectBar->addWidget(barSelectType);
    selectBar->addSeparator();
    // These are actions, not widgets, so the toolbar makes a button for each one.
    for (QAction* action : {barSelectNew, barSelectAdd, barSelectSub, barSelectAnd})
        selectBar->addAction(action);
    selectBar->addSeparator();
    ob::addWidgets(selectBar, {barSelectSnapGrid, barSelectAA});
    selectBar->addSeparator();
    ob::addWidgets(selectBar, {barSelectRoundCorner, barSelectCornerRatio, ob::label(QStringLiteral("%"), labelMargin)});
    selectBar->addSeparator();
    ob::addWidgets(selectBar, {barSelectFromCenter, barSelectKeepRatio});
    selectBar->addSeparator();
    selectBar->addWidget(barSelectDeselect);
    selectBar->addSeparator();
    ob::addWidgets(selectBar, {barSelectTransform, barSelectFree, barSelectMesh});

    // pressed() fires when the mouse button goes down, so these commands start before it is
    // released. The slot names are strings resolved at run time, and a wrong one fails only with a
    // warning.
    connect(barSelectDeselect, SIGNAL(pressed()), this, SLOT(onSelectDeselect()));
    connect(barSelectTransform, SIGNAL(pressed()), this, SLOT(onSelectTransformTransform()));
    connect(barSelectFree, SIGNAL(pressed()), this, SLOT(onSelectTransformFree()));
    connect(barSelectMesh, SIGNAL(pressed()), this, SLOT(onSelectTransformMesh()));
}

// Uses the same text numbers, 20 and 122, as the select bar for its AA box and deselect button, so
// the wording on both bars changes together.
void MainWindow::initSelectPenBar(int labelMargin)
{
    barSelectPenAA = ob::check(textTool(20), true, true);
    barSelectPenDeselect = ob::button(textTool(122), true);

    selectPenBar->addWidget(ob::label(textTool(65), labelMargin));
    // The snap actions are members not made here and must exist before this call, since the list
    // copies their pointers as they are. A bar does not own an action added to it, so one action
    // can sit on several bars and share its checked and enabled state among them.
    for (QAction* snap : {snapOff, snapPara, snapXY, snapFour, snapRadial, snapCircle, snapCurve, snap3D, snapSetting})
        selectPenBar->addAction(snap);
    selectPenBar->addSeparator();
    selectPenBar->addWidget(barSelectPenAA);
    selectPenBar->addSeparator();
    selectPenBar->addWidget(barSelectPenDeselect);

    // Shares its slot with the select bar's button, so a change to onSelectDeselect() affects both
    // bars.
    connect(barSelectPenDeselect, SIGNAL(pressed()), this, SLOT(onSelectDeselect()));
}
