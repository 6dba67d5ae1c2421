// The option bars of the painting tools: brush and eraser, dot brush, shape
// fill and lasso fill.
#include "app/main_window.h"
#include "app/option_bar_widgets.h"

#include "text/text_tables.h"
#include "widgets/small_widgets.h"
#include "widgets/ui_icon_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

using namespace optionbar;

namespace {

QPushButton* centerButton()
{
    QPushButton* center = button(textTool(207), false);
    center->setEnabled(false);
    return center;
}

} // namespace

void MainWindow::initBrushBar(int labelMargin)
{
    barBrushShape = check(textTool(117), false, false);
    barBrushType = comboOfIds({111, 112, 113, 114, 118, 115, 119, 301, 116});
    barBrushType->setEnabled(false);
    barBrushFromCenter = check(textTool(85), false, false);
    barBrushFromCenter->setEnabled(false);
    barBrushRoundCorner = check(textTool(22), false, true);
    barBrushRoundCorner->setEnabled(false);
    barBrushCornerRatio = new QComboBox;
    fillPercentCombo(barBrushCornerRatio);
    barBrushCornerRatio->setEnabled(false);
    barBrushSymmetry = check(textTool(205), false, false);
    barBrushSymmetryKind = new QComboBox;
    initSymmetryCombo(barBrushSymmetryKind);
    barBrushSymmetryCenter = centerButton();
    const QString global = QLatin1Char(' ') + textGeneral(2200);
    barBrushAA = check(textTool(20) + global, true, true);
    QStringList corrections;
    for (int n = 0; n <= 40; ++n)
        corrections << QString::number(n);
    for (int n = 50; n <= 100; n += 10)
        corrections << QString::number(n);
    barBrushCorrection = combo(corrections);
    barBrushCorrection->setMaxVisibleItems(50);
    barBrushBothZero = check(textTool(172), false, true);

    brushBar->addSeparator();
    addWidgets(brushBar, {barBrushShape, barBrushType});
    brushBar->addSeparator();
    brushBar->addWidget(barBrushFromCenter);
    brushBar->addSeparator();
    addWidgets(brushBar, {barBrushRoundCorner, barBrushCornerRatio, label(QStringLiteral("%"), labelMargin)});
    brushBar->addSeparator();
    addWidgets(brushBar, {barBrushSymmetry, barBrushSymmetryKind, barBrushSymmetryCenter});
    brushBar->addSeparator();
    brushBar->addWidget(barBrushAA);
    brushBar->addSeparator();
    addWidgets(brushBar, {label(textTool(21) + global, labelMargin), barBrushCorrection});
    brushBar->addSeparator();
    brushBar->addWidget(barBrushBothZero);

    connect(barBrushShape, SIGNAL(clicked(bool)), this, SLOT(onBrushShape(bool)));
    connect(barBrushType, SIGNAL(currentIndexChanged(int)), this, SLOT(onBrushTypeIndex(int)));
    connect(barBrushSymmetry, SIGNAL(clicked(bool)), this, SLOT(onBrushSymmetry(bool)));
    connect(barBrushSymmetryKind, SIGNAL(currentIndexChanged(int)), this, SLOT(onBrushSymmetryIndex(int)));
    connect(barBrushSymmetryCenter, SIGNAL(clicked(bool)), this, SLOT(onBrushSymmetryCenter(bool)));
}

void MainWindow::initDotBar(int labelMargin)
{
    barDotShape = check(textTool(117), false, false);
    QStringList shapes;
    for (int i = 0; i < barBrushType->count(); ++i)
        shapes << barBrushType->itemText(i);
    barDotType = combo(shapes);
    barDotType->setEnabled(false);
    barDotPx = combo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    barDotAlpha = slider(3, 255, 255);
    barDotAlphaLabel = label(QStringLiteral("100%"), labelMargin);
    barDotAA = check(textTool(20), false, true);
    barDotSymmetry = check(textTool(205), false, false);
    barDotSymmetryKind = new QComboBox;
    initSymmetryCombo(barDotSymmetryKind);
    barDotSymmetryCenter = centerButton();

    addWidgets(dotBar, {barDotShape, barDotType});
    dotBar->addSeparator();
    addWidgets(dotBar, {barDotPx, label(QStringLiteral("pixel"), labelMargin)});
    dotBar->addSeparator();
    addWidgets(dotBar, {label(textTool(23), labelMargin), barDotAlpha, barDotAlphaLabel});
    dotBar->addSeparator();
    dotBar->addWidget(barDotAA);
    dotBar->addSeparator();
    addWidgets(dotBar, {barDotSymmetry, barDotSymmetryKind, barDotSymmetryCenter});

    connect(barDotShape, SIGNAL(clicked(bool)), this, SLOT(onDotShape(bool)));
    connect(barDotType, SIGNAL(currentIndexChanged(int)), this, SLOT(onDotTypeIndex(int)));
    connect(barDotSymmetry, SIGNAL(clicked(bool)), this, SLOT(onDotSymmetry(bool)));
    connect(barDotSymmetryKind, SIGNAL(currentIndexChanged(int)), this, SLOT(onDotSymmetryIndex(int)));
    connect(barDotSymmetryCenter, SIGNAL(clicked(bool)), this, SLOT(onDotSymmetryCenter(bool)));
}

void MainWindow::initFillBar(int labelMargin)
{
    barFillType = combo({});
    const std::pair<int, const char*> shapes[] = {{34, ":/images/tool_fill"},
                                                  {35, ":/images/tool_fill_ellipse"},
                                                  {301, ":/images/tool_fill_ellipse"},
                                                  {36, ":/images/tool_fill_polygon"}};
    for (const auto& shape : shapes)
        barFillType->addItem(loadIcon(QLatin1String(shape.second)), textTool(shape.first));
    barFillSnapGrid = check(textTool(123), false, true);
    barFillSymmetry = check(textTool(205), false, false);
    barFillSymmetryKind = new QComboBox;
    initShapeSymmetryCombo(barFillSymmetryKind);
    barFillSymmetryCenter = centerButton();
    barFillAA = check(textTool(20), true, true);
    barFillRoundCorner = check(textTool(22), false, true);
    barFillCornerRatio = new QComboBox;
    fillPercentCombo(barFillCornerRatio);
    barFillFromCenter = check(textTool(85), false, true);
    barFillKeepRatio = check(textTool(86), false, true);
    barFillAlpha = slider(3, 255, 255);
    barFillAlphaLabel = label(QStringLiteral("100%"), labelMargin);

    fillBar->addWidget(barFillType);
    fillBar->addSeparator();
    fillBar->addWidget(barFillSnapGrid);
    fillBar->addSeparator();
    addWidgets(fillBar, {barFillSymmetry, barFillSymmetryKind, barFillSymmetryCenter});
    fillBar->addSeparator();
    fillBar->addWidget(barFillAA);
    fillBar->addSeparator();
    addWidgets(fillBar, {barFillRoundCorner, barFillCornerRatio, label(QStringLiteral("%"), labelMargin)});
    fillBar->addSeparator();
    addWidgets(fillBar, {barFillFromCenter, barFillKeepRatio});
    fillBar->addSeparator();
    addWidgets(fillBar, {label(textTool(23), labelMargin), barFillAlpha, barFillAlphaLabel, spacer()});

    connect(barFillSymmetry, SIGNAL(clicked(bool)), this, SLOT(onShapeSymmetry(bool)));
    connect(barFillSymmetryKind, SIGNAL(currentIndexChanged(int)), this, SLOT(onShapeSymmetryIndex(int)));
    connect(barFillSymmetryCenter, SIGNAL(clicked(bool)), this, SLOT(onShapeSymmetryCenter(bool)));
}

void MainWindow::initFillLassoBar(int labelMargin)
{
    barFillLassoClosed = check(textTool(211), false, true);
    barFillLassoTarget = comboOfIds({212, 213, 214, 215});
    barFillLassoRef = comboOfIds({425, 426, 427});
    barFillLassoTolerance = slider(1, 254, 1);
    barFillLassoToleranceLabel = label(QStringLiteral("1"), labelMargin);
    barFillLassoAA = check(textTool(20), true, true);
    barFillLassoExpand = expandCombo();
    barFillLassoAlpha = slider(3, 255, 255);
    barFillLassoAlphaLabel = label(QStringLiteral("100%"), labelMargin);
    barFillLassoNarrow = check(textTool(219), true, true);
    barFillLassoLeak = check(QString(), false, false);
    barFillLassoLeak->setText(textTool(160));
    barFillLassoLeakLevel = gapCombo(true);

    addWidgets(fillLassoBar, {barFillLassoClosed, barFillLassoTarget});
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {label(textTool(24), labelMargin), barFillLassoRef});
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {label(textTool(162), labelMargin), barFillLassoTolerance, barFillLassoToleranceLabel});
    fillLassoBar->addSeparator();
    fillLassoBar->addWidget(barFillLassoAA);
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {label(textTool(27), labelMargin), barFillLassoExpand,
                              label(QStringLiteral("pixel"), labelMargin)});
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {label(textTool(23), labelMargin), barFillLassoAlpha, barFillLassoAlphaLabel});
    fillLassoBar->addSeparator();
    fillLassoBar->addWidget(barFillLassoNarrow);
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {barFillLassoLeak, barFillLassoLeakLevel, spacer()});
}
