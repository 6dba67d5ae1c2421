// The tools tool bar, the undo bar, the snap buttons and the frame of the
// tool option bars. Exactly one option bar is shown: the current tool's.
#include "app/main_window.h"

#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"
#include "widgets/small_widgets.h"
#include "widgets/ui_icon_manager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

namespace {

struct SnapButtonEntry {
    QAction* MainWindow::*member;
    const char* icon;
    bool checkable;
    int tipId;
    const char* slot;
};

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

QLabel* captionLabel(const QString& text, int margin)
{
    auto* label = new QLabel(text);
    label->setMargin(margin);
    return label;
}

QToolButton* undoButton(const char* name, const char* icon, int tipId, QObject* window)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setDefaultAction(createAction(QLatin1String(icon), QString(), window, true));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(textTool(tipId));
    return button;
}

} // namespace

void MainWindow::InitToolbar()
{
    const int labelMargin = vask::ScaleUI(4);
    toolBar = new QToolBar;
    toolBar->setIconSize(QSize(vask::ScaleUI(24), vask::ScaleUI(24)));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    fillToolBar();
    addToolBar(Qt::LeftToolBarArea, toolBar);
    initUndoBar();
    initSnapButtons();

    brushBar = addOptionBar("BrushBar");
    brushBar->addWidget(captionLabel(textTool(65), labelMargin));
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
    wandBar = addOptionBar("WandBar");
    gradBar = addOptionBar("GradBar");
    moveBar = addOptionBar("MoveBar");
    divideBar = addOptionBar("DivideBar");
    selectBar = addOptionBar("SelectBar");
    selectPenBar = addOptionBar("SelectPenBar");
    textBar = addOptionBar("TextBar");
    spoitBar = addOptionBar("SpoitBar");
    liquifyBar = addOptionBar("LiquifyBar");
    pathBar = addOptionBar("PathBar");
    nullBar = addOptionBar("NullBar");
    nullBar->addWidget(new QLabel(textTool(37)));

    brushBar->setVisible(true);
    for (QToolBar* bar : {brushBar, selectPenBar}) {
        bar->setIconSize(QSize(vask::ScaleUI(18), vask::ScaleUI(18)));
        bar->setFocusPolicy(Qt::NoFocus);
    }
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

QToolBar* MainWindow::addOptionBar(const char* name)
{
    auto* bar = new QToolBar;
    bar->setObjectName(QLatin1String(name));
    bar->setVisible(false);
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void MainWindow::wireOptionBars()
{
    connect(undoUndo, SIGNAL(clicked()), this, SLOT(onEditUndo()));
    connect(undoRedo, SIGNAL(clicked()), this, SLOT(onEditRedo()));
    for (const SnapButtonEntry& entry : kSnapButtons)
        connect(this->*entry.member, SIGNAL(triggered(bool)), this, entry.slot);
    connect(barDotPx, SIGNAL(currentIndexChanged(int)), this, SLOT(onBarDotPxChange(int)));
    connect(barDotAlpha, SIGNAL(valueChanged(int)), this, SLOT(onBarDotAlphaChange(int)));
    connect(barDotAA, SIGNAL(clicked(bool)), this, SLOT(onBarDotAAChange(bool)));
    connect(barFillType, SIGNAL(currentIndexChanged(int)), this, SLOT(setFillTool()));
    connect(barFillAlpha, SIGNAL(valueChanged(int)), this, SLOT(onBarFillAlphaChange(int)));
    connect(barFillLassoTolerance, SIGNAL(valueChanged(int)), this, SLOT(onBarFillLassoToleranceChange(int)));
    connect(barFillLassoAlpha, SIGNAL(valueChanged(int)), this, SLOT(onBarFillLassoAlphaChange(int)));
    connect(barFillLassoLeak, SIGNAL(clicked(bool)), this, SLOT(onFillLassoLeakChanged(bool)));
}

void MainWindow::onSnapParaButton()
{
}

void MainWindow::readOptionBars()
{
}
