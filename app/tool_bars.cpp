// The tools tool bar, the undo bar, the snap buttons and the frame of the
// tool option bars. Exactly one option bar is shown: the current tool's.
#include "app/main_window.h"
#include "app/option_bar_widgets.h"

#include "_manga/core/ui_scale.h"
#include "controls/small_widgets.h"
#include "controls/ui_icon_manager.h"
#include "text/text_tables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// Builds the main window's tool bars and connects their controls. InitToolbar creates the bars in
// turn and leaves the contents of most option bars to their own init methods; wireOptionBars
// connects the finished controls and so has to come after it. One table of snap buttons serves
// three loops: initSnapButtons creates the actions, InitToolbar puts them on the brush bar, and
// wireOptionBars connects them. Option bars start hidden, and the brush bar is shown at the end.
struct SnapButtonEntry {
    // A pointer to member, so the constant table can name a window's action before that window
    // exists; this->*entry.member then reaches the real one.
    QAction* MainWindow::*member;
    const char* icon;
    // False only for snapSetting, which starts a placement and has no on or off state.
    bool checkable;
    int tipId;
    const char* slot;
};

// The order here is the order on the brush bar. The loops find each action by its member, while
// onSnap and applySnapButton have arrays of their own in ruler-kind order.
const SnapButtonEntry kSnapButtons[] = {
    {&MainWindow::snapOff, ":/images/snap_off", true, 15, SLOT(onSnapOff())},
    {&MainWindow::snapPara, ":/images/snap_para", true, 16, SLOT(onSnapParaButton())},
    {&MainWindow::snapXY, ":/images/snap_xy", true, 17, SLOT(onSnapXY())},
    {&MainWindow::snapFour, ":/images/snap_four", true, 54, SLOT(onSnapFour())},
    {&MainWindow::snapRadial, ":/images/snap_radial", true, 18, SLOT(onSnapRadial())},
    {&MainWindow::snapCircle, ":/images/snap_circle", true, 57, SLOT(onSnapCircle())},
    {&MainWindow::snapCurve, ":/images/snap_curve", true, 58, SLOT(onSnapCurve())},
    {&MainWindow::snap3D, ":/images/snap_3d", true, 120, SLOT(onSnap3D())},
    {&MainWindow::snapGrid, ":/images/snap_grid", true, 97, SLOT(onSnapGrid())},
    {&MainWindow::snapGuide, ":/images/snap_guide", true, 98, SLOT(onSnapGuide())},
    {&MainWindow::snapSetting, ":/images/snap_setting", false, 19, SLOT(onSnapSettingButton())},
};

// The button is created without a parent; adding it to undoBar gives it an owner.
QToolButton* undoButton(const char* name, const char* icon, int tipId, QObject* window)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    // The tip belongs to the action: the button takes it back from there
    // whenever the action changes (a style's icons, for one).
    QAction* action = createAction(QLatin1String(icon), QString(), window, true);
    action->setToolTip(textTool(tipId));
    button->setDefaultAction(action);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The tool actions must exist already, because fillToolBar puts them on the bar.
void MainWindow::InitToolbar()
{
    const int labelMargin = vask::ScaleUI(4);
    toolBar = new QToolBar;
    toolBar->setIconSize(QSize(vask::ScaleUI(24), vask::ScaleUI(24)));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    fillToolBar();
    addToolBar(Qt::LeftToolBarArea, toolBar);
    initUndoBar();
    // Has to come before the brush bar, which adds these actions a few lines below.
    initSnapButtons();

    brushBar = addOptionBar("BrushBar");
    brushBar->addWidget(optionbar::label(textTool(65), labelMargin));
    // Puts the snap buttons right after the label, ahead of whatever initBrushBar adds.
    for (const SnapButtonEntry& entry : kSnapButtons)
        brushBar->addAction(this->*entry.member);
    initBrushBar(labelMargin);
    dotBar = addOptionBar("DotBar");
    initDotBar(labelMargin);
    fillBar = addOptionBar("FillBar");
    initFillBar(labelMargin);
    fillLassoBar = addOptionBar("FillLassoBar");
    initFillLassoBar(labelMargin);
    bucketBar = addOptionBar("BucketBar");
    initBucketBar(labelMargin);
    wandBar = addOptionBar("WandBar");
    initWandBar(labelMargin);
    gradBar = addOptionBar("GradBar");
    initGradBar(labelMargin);
    moveBar = addOptionBar("MoveBar");
    initMoveBar();
    divideBar = addOptionBar("DivideBar");
    initDivideBar();
    selectBar = addOptionBar("SelectBar");
    initSelectBar(labelMargin);
    selectPenBar = addOptionBar("SelectPenBar");
    initSelectPenBar(labelMargin);
    textBar = addOptionBar("TextBar");
    initTextBar();
    spoitBar = addOptionBar("SpoitBar");
    initSpoitBar(labelMargin);
    liquifyBar = addOptionBar("LiquifyBar");
    initLiquifyBar();
    pathBar = addOptionBar("PathBar");
    initPathBar();
    nullBar = addOptionBar("NullBar");
    initNullBar();

    // addOptionBar has hidden all of them; the brush is also the tool InitAction checks, so bar
    // and tool agree at the start.
    brushBar->setVisible(true);
    for (QToolBar* bar : {brushBar, selectPenBar}) {
        // Smaller than the 24 of the tools bar. Where ScaleUI leaves 18 as it is, setSmallIcon
        // would get 13.5, rounded to 14, and raise it back to 18, so these two bars keep their
        // size. The size has to be set before the first setSmallIcon, which remembers what it
        // finds.
        bar->setIconSize(QSize(vask::ScaleUI(18), vask::ScaleUI(18)));
        bar->setFocusPolicy(Qt::NoFocus);
    }
    // Comes last, when the controls of all the bars have been built.
    updateToolBarControls();
}

void MainWindow::initUndoBar()
{
    undoBar = new QToolBar;
    undoBar->setObjectName(QStringLiteral("UndoBar"));
    undoUndo = undoButton("UndoUndo", ":/images/icon_undo", 63, this);
    undoRedo = undoButton("UndoRedo", ":/images/icon_redo", 64, this);
    undoBar->addWidget(undoUndo);
    undoBar->addWidget(undoRedo);
    addToolBar(Qt::TopToolBarArea, undoBar);
}

// Only snapOff starts checked. No action group is made here: onSnap and applySnapButton uncheck
// the other buttons themselves.
void MainWindow::initSnapButtons()
{
    for (const SnapButtonEntry& entry : kSnapButtons) {
        QAction* action = createAction(QLatin1String(entry.icon), QString(), this, true);
        action->setCheckable(entry.checkable);
        action->setChecked(entry.member == &MainWindow::snapOff);
        action->setToolTip(textTool(entry.tipId));
        this->*entry.member = action;
    }
}

// Makes an empty, hidden bar in the top area, owned by the window once added. The explicit hide
// also holds when the main window itself is shown.
QToolBar* MainWindow::addOptionBar(const char* name)
{
    auto* bar = new QToolBar;
    // QMainWindow's saveState and restoreState tell tool bars apart by object name, so each needs
    // a distinct name that stays the same.
    bar->setObjectName(QLatin1String(name));
    bar->setVisible(false);
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

// Because these connections are made after the controls are built, values set during the building
// do not run the slots.
void MainWindow::wireOptionBars()
{
    // Connected to the button's click, not to its default action's triggered signal.
    connect(undoUndo, SIGNAL(clicked()), this, SLOT(onEditUndo()));
    connect(undoRedo, SIGNAL(clicked()), this, SLOT(onEditRedo()));
    for (const SnapButtonEntry& entry : kSnapButtons)
        connect(this->*entry.member, SIGNAL(triggered(bool)), this, entry.slot);
    connect(barDotPx, SIGNAL(currentIndexChanged(int)), this, SLOT(onBarDotPxChange(int)));
    connect(barDotAlpha, SIGNAL(valueChanged(int)), this, SLOT(onBarDotAlphaChange(int)));
    connect(barDotAA, SIGNAL(clicked(bool)), this, SLOT(onBarDotAAChange(bool)));
    // The slot takes no argument, so Qt drops the index: choosing another fill type selects the
    // fill tool. A combo box sends this signal for changes made in code too. barSelectType is
    // wired the same way.
    connect(barFillType, SIGNAL(currentIndexChanged(int)), this, SLOT(setFillTool()));
    connect(barFillAlpha, SIGNAL(valueChanged(int)), this, SLOT(onBarFillAlphaChange(int)));
    connect(barFillLassoTolerance, SIGNAL(valueChanged(int)), this, SLOT(onBarFillLassoToleranceChange(int)));
    connect(barFillLassoAlpha, SIGNAL(valueChanged(int)), this, SLOT(onBarFillLassoAlphaChange(int)));
    connect(barFillLassoLeak, SIGNAL(clicked(bool)), this, SLOT(onFillLassoLeakChanged(bool)));
    connect(barBucketTolerance, SIGNAL(valueChanged(int)), this, SLOT(onBarBucketToleranceChange(int)));
    connect(barBucketLeak, SIGNAL(clicked(bool)), this, SLOT(onBucketLeakChanged(bool)));
    connect(barWandTolerance, SIGNAL(valueChanged(int)), this, SLOT(onBarWandToleranceChange(int)));
    connect(barWandLeak, SIGNAL(clicked(bool)), this, SLOT(onWandLeakChanged(bool)));
    // pressed fires as the button goes down, before the release that clicked waits for.
    connect(barDivideAdd, SIGNAL(pressed()), this, SLOT(onDivideAddButton()));
    connect(barDivideDiv, SIGNAL(pressed()), this, SLOT(onDivideDivButton()));
    connect(barSelectType, SIGNAL(currentIndexChanged(int)), this, SLOT(setSelectTool()));
    connect(barSelectNew, SIGNAL(triggered(bool)), this, SLOT(onSelectNew()));
    connect(barSelectAdd, SIGNAL(triggered(bool)), this, SLOT(onSelectAdd()));
    connect(barSelectSub, SIGNAL(triggered(bool)), this, SLOT(onSelectSub()));
    connect(barSelectAnd, SIGNAL(triggered(bool)), this, SLOT(onSelectAnd()));
    connect(barLiquify0, SIGNAL(triggered(bool)), this, SLOT(onLiquify0()));
    connect(barLiquify1, SIGNAL(triggered(bool)), this, SLOT(onLiquify1()));
    connect(barLiquify2, SIGNAL(triggered(bool)), this, SLOT(onLiquify2()));
    connect(barLiquify3, SIGNAL(triggered(bool)), this, SLOT(onLiquify3()));
    connect(barLiquify4, SIGNAL(triggered(bool)), this, SLOT(onLiquify4()));
    connect(barLiquifyValue, SIGNAL(valueChanged(int)), this, SLOT(onBarLiquifyValueChange(int)));
    // valueChanged follows the slider while it moves; this second signal marks the end of a drag.
    connect(barLiquifyValue, SIGNAL(sliderReleased()), this, SLOT(onBarLiquifyValueReleased()));
    connect(barLiquifyDone, SIGNAL(clicked(bool)), this, SLOT(onLiquifyDone(bool)));
    connect(barPathOp0, SIGNAL(clicked(bool)), this, SLOT(onPathOp0(bool)));
    connect(barPathOp1, SIGNAL(clicked(bool)), this, SLOT(onPathOp1(bool)));
}
