// The option bars of the bucket, magic wand, gradation and move tools.
#include "app/main_window.h"
#include "app/option_bar_widgets.h"

#include "controls/small_widgets.h"
#include "controls/ui_icon_manager.h"
#include "panels/widget_grad.h"
#include "text/text_tables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace ob = optionbar;

namespace {

QCheckBox* gapCheck()
{
    QCheckBox* box = ob::check(QString(), false, false);
    box->setText(textTool(160));
    return box;
}

QAction* moveAction(const char* icon, int tipId, QObject* parent)
{
    QAction* action = createAction(QLatin1String(icon), QString(), parent, true);
    action->setCheckable(false);
    action->setChecked(false);
    action->setToolTip(textTool(tipId));
    return action;
}

} // namespace

void MainWindow::initBucketBar(int labelMargin)
{
    barBucketRef = ob::comboOfIds({425, 426, 427});
    barBucketTolerance = ob::slider(1, 254, 1);
    barBucketToleranceLabel = ob::label(QStringLiteral("1"), labelMargin);
    barBucketErase = ob::check(textTool(165), false, true);
    barBucketAA = ob::check(textTool(20), true, true);
    barBucketExpand = ob::expandCombo();
    barBucketLeak = gapCheck();
    barBucketLeakLevel = ob::gapCombo(false);

    ob::addWidgets(bucketBar, {ob::label(textTool(24), labelMargin), barBucketRef});
    bucketBar->addSeparator();
    ob::addWidgets(bucketBar, {ob::label(textTool(162), labelMargin), barBucketTolerance, barBucketToleranceLabel});
    bucketBar->addSeparator();
    bucketBar->addWidget(barBucketErase);
    bucketBar->addSeparator();
    bucketBar->addWidget(barBucketAA);
    bucketBar->addSeparator();
    ob::addWidgets(bucketBar, {ob::label(textTool(27), labelMargin), barBucketExpand, ob::label(QStringLiteral("pixel"), labelMargin)});
    bucketBar->addSeparator();
    ob::addWidgets(bucketBar, {barBucketLeak, barBucketLeakLevel});
}

void MainWindow::initWandBar(int labelMargin)
{
    barWandRef = ob::comboOfIds({425, 426, 427});
    barWandTolerance = ob::slider(1, 254, 1);
    barWandToleranceLabel = ob::label(QStringLiteral("1"), labelMargin);
    barWandAA = ob::check(textTool(20), true, true);
    barWandExpand = ob::expandCombo();
    barWandLeak = gapCheck();
    barWandLeakLevel = ob::gapCombo(false);
    barWandDeselect = ob::button(textTool(122), true);

    ob::addWidgets(wandBar, {ob::label(textTool(24), labelMargin), barWandRef});
    wandBar->addSeparator();
    ob::addWidgets(wandBar, {ob::label(textTool(162), labelMargin), barWandTolerance, barWandToleranceLabel});
    wandBar->addSeparator();
    wandBar->addWidget(barWandAA);
    wandBar->addSeparator();
    ob::addWidgets(wandBar, {ob::label(textTool(27), labelMargin), barWandExpand, ob::label(QStringLiteral("pixel"), labelMargin)});
    wandBar->addSeparator();
    ob::addWidgets(wandBar, {barWandLeak, barWandLeakLevel});
    wandBar->addSeparator();
    wandBar->addWidget(barWandDeselect);

    connect(barWandDeselect, SIGNAL(pressed()), this, SLOT(onSelectDeselect()));
}

void MainWindow::initGradBar(int labelMargin)
{
    barGradType = ob::comboOfIds({32, 33, 163, 164});
    barGradShape = ob::comboOfIds({30, 31});
    barGradSpread = ob::comboOfIds({137, 138, 139});
    barGradPreview = new WidgetGrad;
    barGradSnapGrid = ob::check(textTool(123), false, true);

    ob::addWidgets(gradBar, {ob::label(textTool(29), labelMargin), barGradType});
    gradBar->addSeparator();
    ob::addWidgets(gradBar, {ob::label(textTool(28), labelMargin), barGradShape});
    gradBar->addSeparator();
    ob::addWidgets(gradBar, {ob::label(textTool(136), labelMargin), barGradSpread});
    gradBar->addSeparator();
    gradBar->addWidget(barGradPreview);
    gradBar->addSeparator();
    gradBar->addWidget(barGradSnapGrid);

    connect(barGradType, SIGNAL(activated(int)), this, SLOT(onGradFill(int)));
    connect(barGradShape, SIGNAL(activated(int)), this, SLOT(updateGradPreview(int)));
    connect(barGradSpread, SIGNAL(activated(int)), this, SLOT(updateGradPreview(int)));
}

void MainWindow::initMoveBar()
{
    barMoveEach = ob::check(textTool(170), false, true);
    barMoveDetermin = ob::button(textTool(171), true);
    barMoveDetermin->setEnabled(false);
    barMovePickLayer = ob::check(textTool(73), false, true);
    barMoveLeft = moveAction(":/images/move_left", 174, this);
    barMoveUp = moveAction(":/images/move_up", 175, this);
    barMoveDown = moveAction(":/images/move_down", 176, this);
    barMoveRight = moveAction(":/images/move_right", 177, this);
    barMoveTen = ob::check(QStringLiteral("10 px"), false, true);

    ob::addWidgets(moveBar, {barMoveEach, barMoveDetermin});
    moveBar->addSeparator();
    moveBar->addWidget(barMovePickLayer);
    moveBar->addSeparator();
    moveBar->addWidget(ob::label(textTool(173), 0));
    for (QAction* action : {barMoveLeft, barMoveUp, barMoveDown, barMoveRight})
        moveBar->addAction(action);
    moveBar->addWidget(barMoveTen);

    connect(barMoveEach, SIGNAL(clicked(bool)), this, SLOT(onBarMoveEach(bool)));
    connect(barMoveDetermin, SIGNAL(pressed()), this, SLOT(onBarMoveDetermin()));
    connect(barMoveLeft, SIGNAL(triggered(bool)), this, SLOT(onBarMoveLeft(bool)));
    connect(barMoveUp, SIGNAL(triggered(bool)), this, SLOT(onBarMoveUp(bool)));
    connect(barMoveDown, SIGNAL(triggered(bool)), this, SLOT(onBarMoveDown(bool)));
    connect(barMoveRight, SIGNAL(triggered(bool)), this, SLOT(onBarMoveRight(bool)));
}
