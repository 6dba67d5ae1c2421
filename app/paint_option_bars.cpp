// The option bars of the painting tools: brush and eraser, dot brush, shape
// fill and lasso fill.
#include "app/main_window.h"

#include "text/text_tables.h"
#include "widgets/small_widgets.h"
#include "widgets/ui_icon_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace {

QLabel* barLabel(const QString& text, int margin)
{
    auto* label = new QLabel(text);
    label->setMargin(margin);
    return label;
}

QCheckBox* barCheck(const QString& text, bool checked, bool noFocus)
{
    auto* box = new QCheckBox(text);
    box->setChecked(checked);
    if (noFocus)
        box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QComboBox* barCombo(const QStringList& items)
{
    auto* box = new QComboBox;
    box->setFocusPolicy(Qt::NoFocus);
    for (const QString& item : items)
        box->addItem(QIcon(), item);
    return box;
}

QComboBox* barComboOfIds(std::initializer_list<int> ids)
{
    QStringList items;
    for (int id : ids)
        items << textTool(id);
    return barCombo(items);
}

QSliderAlpha* barSlider(int minimum, int maximum, int value)
{
    auto* slider = new QSliderAlpha;
    slider->setFocusPolicy(Qt::NoFocus);
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    return slider;
}

QPushButton* centerButton()
{
    auto* button = new QPushButton(textTool(207));
    button->setEnabled(false);
    return button;
}

void addWidgets(QToolBar* bar, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        bar->addWidget(widget);
}

QWidget* spacer()
{
    auto* widget = new QWidget;
    widget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    return widget;
}

} // namespace

void MainWindow::initBrushBar(int labelMargin)
{
    barBrushShape = barCheck(textTool(117), false, false);
    barBrushType = barComboOfIds({111, 112, 113, 114, 118, 115, 119, 301, 116});
    barBrushType->setEnabled(false);
    barBrushFromCenter = barCheck(textTool(85), false, false);
    barBrushFromCenter->setEnabled(false);
    barBrushRoundCorner = barCheck(textTool(22), false, true);
    barBrushRoundCorner->setEnabled(false);
    barBrushCornerRatio = new QComboBox;
    fillPercentCombo(barBrushCornerRatio);
    barBrushCornerRatio->setEnabled(false);
    barBrushSymmetry = barCheck(textTool(205), false, false);
    barBrushSymmetryKind = new QComboBox;
    initSymmetryCombo(barBrushSymmetryKind);
    barBrushSymmetryCenter = centerButton();
    const QString global = QLatin1Char(' ') + textGeneral(2200);
    barBrushAA = barCheck(textTool(20) + global, true, true);
    QStringList corrections;
    for (int n = 0; n <= 40; ++n)
        corrections << QString::number(n);
    for (int n = 50; n <= 100; n += 10)
        corrections << QString::number(n);
    barBrushCorrection = barCombo(corrections);
    barBrushCorrection->setMaxVisibleItems(50);
    barBrushBothZero = barCheck(textTool(172), false, true);

    brushBar->addSeparator();
    addWidgets(brushBar, {barBrushShape, barBrushType});
    brushBar->addSeparator();
    brushBar->addWidget(barBrushFromCenter);
    brushBar->addSeparator();
    addWidgets(brushBar, {barBrushRoundCorner, barBrushCornerRatio, barLabel(QStringLiteral("%"), labelMargin)});
    brushBar->addSeparator();
    addWidgets(brushBar, {barBrushSymmetry, barBrushSymmetryKind, barBrushSymmetryCenter});
    brushBar->addSeparator();
    brushBar->addWidget(barBrushAA);
    brushBar->addSeparator();
    addWidgets(brushBar, {barLabel(textTool(21) + global, labelMargin), barBrushCorrection});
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
    barDotShape = barCheck(textTool(117), false, false);
    QStringList shapes;
    for (int i = 0; i < barBrushType->count(); ++i)
        shapes << barBrushType->itemText(i);
    barDotType = barCombo(shapes);
    barDotType->setEnabled(false);
    barDotPx = barCombo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    barDotAlpha = barSlider(3, 255, 255);
    barDotAlphaLabel = barLabel(QStringLiteral("100%"), labelMargin);
    barDotAA = barCheck(textTool(20), false, true);
    barDotSymmetry = barCheck(textTool(205), false, false);
    barDotSymmetryKind = new QComboBox;
    initSymmetryCombo(barDotSymmetryKind);
    barDotSymmetryCenter = centerButton();

    addWidgets(dotBar, {barDotShape, barDotType});
    dotBar->addSeparator();
    addWidgets(dotBar, {barDotPx, barLabel(QStringLiteral("pixel"), labelMargin)});
    dotBar->addSeparator();
    addWidgets(dotBar, {barLabel(textTool(23), labelMargin), barDotAlpha, barDotAlphaLabel});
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
    barFillType = barCombo({});
    const std::pair<int, const char*> shapes[] = {{34, ":/images/tool_fill"},
                                                  {35, ":/images/tool_fill_ellipse"},
                                                  {301, ":/images/tool_fill_ellipse"},
                                                  {36, ":/images/tool_fill_polygon"}};
    for (const auto& shape : shapes)
        barFillType->addItem(loadIcon(QLatin1String(shape.second)), textTool(shape.first));
    barFillSnapGrid = barCheck(textTool(123), false, true);
    barFillSymmetry = barCheck(textTool(205), false, false);
    barFillSymmetryKind = new QComboBox;
    initShapeSymmetryCombo(barFillSymmetryKind);
    barFillSymmetryCenter = centerButton();
    barFillAA = barCheck(textTool(20), true, true);
    barFillRoundCorner = barCheck(textTool(22), false, true);
    barFillCornerRatio = new QComboBox;
    fillPercentCombo(barFillCornerRatio);
    barFillFromCenter = barCheck(textTool(85), false, true);
    barFillKeepRatio = barCheck(textTool(86), false, true);
    barFillAlpha = barSlider(3, 255, 255);
    barFillAlphaLabel = barLabel(QStringLiteral("100%"), labelMargin);

    fillBar->addWidget(barFillType);
    fillBar->addSeparator();
    fillBar->addWidget(barFillSnapGrid);
    fillBar->addSeparator();
    addWidgets(fillBar, {barFillSymmetry, barFillSymmetryKind, barFillSymmetryCenter});
    fillBar->addSeparator();
    fillBar->addWidget(barFillAA);
    fillBar->addSeparator();
    addWidgets(fillBar, {barFillRoundCorner, barFillCornerRatio, barLabel(QStringLiteral("%"), labelMargin)});
    fillBar->addSeparator();
    addWidgets(fillBar, {barFillFromCenter, barFillKeepRatio});
    fillBar->addSeparator();
    addWidgets(fillBar, {barLabel(textTool(23), labelMargin), barFillAlpha, barFillAlphaLabel, spacer()});

    connect(barFillSymmetry, SIGNAL(clicked(bool)), this, SLOT(onShapeSymmetry(bool)));
    connect(barFillSymmetryKind, SIGNAL(currentIndexChanged(int)), this, SLOT(onShapeSymmetryIndex(int)));
    connect(barFillSymmetryCenter, SIGNAL(clicked(bool)), this, SLOT(onShapeSymmetryCenter(bool)));
}

void MainWindow::initFillLassoBar(int labelMargin)
{
    barFillLassoClosed = barCheck(textTool(211), false, true);
    barFillLassoTarget = barComboOfIds({212, 213, 214, 215});
    barFillLassoRef = barComboOfIds({425, 426, 427});
    barFillLassoTolerance = barSlider(1, 254, 1);
    barFillLassoToleranceLabel = barLabel(QStringLiteral("1"), labelMargin);
    barFillLassoAA = barCheck(textTool(20), true, true);
    QStringList expand;
    for (int n = -3; n <= 3; ++n)
        expand << QString::number(n);
    barFillLassoExpand = barCombo(expand);
    barFillLassoExpand->setCurrentIndex(3);
    barFillLassoAlpha = barSlider(3, 255, 255);
    barFillLassoAlphaLabel = barLabel(QStringLiteral("100%"), labelMargin);
    barFillLassoNarrow = barCheck(textTool(219), true, true);
    barFillLassoLeak = barCheck(QString(), false, false);
    barFillLassoLeak->setText(textTool(160));
    barFillLassoLeakLevel = barCombo({QStringLiteral("+"), QStringLiteral("++"), QStringLiteral("+++"),
                                      QStringLiteral("++++"), QStringLiteral("+++++")});
    barFillLassoLeakLevel->setCurrentIndex(1);

    addWidgets(fillLassoBar, {barFillLassoClosed, barFillLassoTarget});
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {barLabel(textTool(24), labelMargin), barFillLassoRef});
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {barLabel(textTool(162), labelMargin), barFillLassoTolerance, barFillLassoToleranceLabel});
    fillLassoBar->addSeparator();
    fillLassoBar->addWidget(barFillLassoAA);
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {barLabel(textTool(27), labelMargin), barFillLassoExpand,
                              barLabel(QStringLiteral("pixel"), labelMargin)});
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {barLabel(textTool(23), labelMargin), barFillLassoAlpha, barFillLassoAlphaLabel});
    fillLassoBar->addSeparator();
    fillLassoBar->addWidget(barFillLassoNarrow);
    fillLassoBar->addSeparator();
    addWidgets(fillLassoBar, {barFillLassoLeak, barFillLassoLeakLevel, spacer()});
}
