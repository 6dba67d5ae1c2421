// The option bars of the painting tools: brush and eraser, dot brush, shape
// fill and lasso fill.
#include "app/main_window.h"
#include "app/option_bar_widgets.h"

#include "controls/small_widgets.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace ob = optionbar;

namespace {

// Starts disabled because symmetry starts off; switching symmetry on enables it unless the preset
// is a tiling.
QPushButton* centerButton()
{
    QPushButton* center = ob::button(textTool(207), false);
    center->setEnabled(false);
    return center;
}

} // namespace

// Has to run before initDotBar(), which copies the shape names from barBrushType. The signals are
// connected last, so filling the lists and setting start values does not run any of the slots
// while widgets are still missing.
void MainWindow::initBrushBar(int labelMargin)
{
    barBrushShape = ob::check(textTool(117), false, false);
    // The nine entries line up with kBrushShapeOfIndex in the read-back, and positions 4 and 6 are
    // the ones that set the shift flag. Adding or moving an id means changing that table and the
    // flag's test too.
    barBrushType = ob::comboOfIds({111, 112, 113, 114, 118, 115, 119, 301, 116});
    barBrushType->setEnabled(false);
    barBrushFromCenter = ob::check(textTool(85), false, false);
    barBrushFromCenter->setEnabled(false);
    barBrushRoundCorner = ob::check(textTool(22), false, true);
    barBrushRoundCorner->setEnabled(false);
    barBrushCornerRatio = new QComboBox;
    fillPercentCombo(barBrushCornerRatio);
    barBrushCornerRatio->setEnabled(false);
    barBrushSymmetry = ob::check(textTool(205), false, false);
    barBrushSymmetryKind = new QComboBox;
    initSymmetryCombo(barBrushSymmetryKind);
    barBrushSymmetryCenter = centerButton();
    const QString global = QLatin1Char(' ') + textGeneral(2200);
    barBrushAA = ob::check(textTool(20) + global, true, true);
    QStringList corrections;
    for (int n = 0; n <= 40; ++n)
        corrections << QString::number(n);
    // These six entries take the indices 41 to 46. The read-back computes the value from the index
    // and not from the text, so other steps here need another formula there, and correction
    // indices already stored would select other values.
    for (int n = 50; n <= 100; n += 10)
        corrections << QString::number(n);
    barBrushCorrection = ob::combo(corrections);
    // More than the 47 entries, so the list can open without scrolling where the style honours
    // this limit.
    barBrushCorrection->setMaxVisibleItems(50);
    // Enabled only while the eraser is the tool.
    barEraserEdge = ob::check(textTool(71), false, true);
    barEraserEdge->setEnabled(false);
    barBrushBothZero = ob::check(textTool(172), false, true);

    brushBar->addSeparator();
    ob::addWidgets(brushBar, {barBrushShape, barBrushType});
    brushBar->addSeparator();
    brushBar->addWidget(barBrushFromCenter);
    brushBar->addSeparator();
    // The percent sign is a label of its own: the read-back parses the combo box text as a whole
    // number, and "50%" would give a ratio of 0.
    ob::addWidgets(brushBar, {barBrushRoundCorner, barBrushCornerRatio, ob::label(QStringLiteral("%"), labelMargin)});
    brushBar->addSeparator();
    ob::addWidgets(brushBar, {barBrushSymmetry, barBrushSymmetryKind, barBrushSymmetryCenter});
    brushBar->addSeparator();
    brushBar->addWidget(barBrushAA);
    brushBar->addSeparator();
    ob::addWidgets(brushBar, {ob::label(textTool(21) + global, labelMargin), barBrushCorrection});
    brushBar->addSeparator();
    brushBar->addWidget(barEraserEdge);
    brushBar->addSeparator();
    brushBar->addWidget(barBrushBothZero);

    // The check box uses clicked(), which stays silent when the dot bar's slot sets it from code.
    // The combo boxes use currentIndexChanged(), which does fire for changes from code, so their
    // slots rely on an unchanged index emitting nothing.
    connect(barBrushShape, SIGNAL(clicked(bool)), this, SLOT(onBrushShape(bool)));
    connect(barBrushType, SIGNAL(currentIndexChanged(int)), this, SLOT(onBrushTypeIndex(int)));
    connect(barBrushSymmetry, SIGNAL(clicked(bool)), this, SLOT(onBrushSymmetry(bool)));
    connect(barBrushSymmetryKind, SIGNAL(currentIndexChanged(int)), this, SLOT(onBrushSymmetryIndex(int)));
    connect(barBrushSymmetryCenter, SIGNAL(clicked(bool)), this, SLOT(onBrushSymmetryCenter(bool)));
    // The edge option goes straight to the preview update. Passing this as the context ends the
    // connection when the window is destroyed.
    connect(barEraserEdge, &QCheckBox::clicked, this, [this]() { updateBrushPreview(); });
}

// Needs barBrushType to exist and be filled.
void MainWindow::initDotBar(int labelMargin)
{
    barDotShape = ob::check(textTool(117), false, false);
    QStringList shapes;
    // Taking the texts from the brush bar keeps both lists in the same order, which the slots
    // need, since they copy the bare index from one to the other.
    for (int i = 0; i < barBrushType->count(); ++i)
        shapes << barBrushType->itemText(i);
    barDotType = ob::combo(shapes);
    barDotType->setEnabled(false);
    // The read-back stores index + 1 as the dot size, so the entries must stay consecutive numbers
    // from 1.
    barDotPx = ob::combo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // The minimum of 3 keeps the opacity above zero. The start value of 255 matches the "100%"
    // that the label is given by hand on the next line.
    barDotAlpha = ob::slider(3, 255, 255);
    barDotAlphaLabel = ob::label(QStringLiteral("100%"), labelMargin);
    barDotAA = ob::check(textTool(20), false, true);
    barDotSymmetry = ob::check(textTool(205), false, false);
    barDotSymmetryKind = new QComboBox;
    initSymmetryCombo(barDotSymmetryKind);
    // Both bars have a centre button of their own, and copySymmetryChoice() carries the enabled
    // state from one to the other.
    barDotSymmetryCenter = centerButton();

    ob::addWidgets(dotBar, {barDotShape, barDotType});
    dotBar->addSeparator();
    ob::addWidgets(dotBar, {barDotPx, ob::label(QStringLiteral("pixel"), labelMargin)});
    dotBar->addSeparator();
    ob::addWidgets(dotBar, {ob::label(textTool(23), labelMargin), barDotAlpha, barDotAlphaLabel});
    dotBar->addSeparator();
    dotBar->addWidget(barDotAA);
    dotBar->addSeparator();
    ob::addWidgets(dotBar, {barDotSymmetry, barDotSymmetryKind, barDotSymmetryCenter});

    // Same choice of signals as in the brush bar: a click here sets the brush bar's box without
    // that box answering, while an index change makes one round through both slots.
    connect(barDotShape, SIGNAL(clicked(bool)), this, SLOT(onDotShape(bool)));
    connect(barDotType, SIGNAL(currentIndexChanged(int)), this, SLOT(onDotTypeIndex(int)));
    connect(barDotSymmetry, SIGNAL(clicked(bool)), this, SLOT(onDotSymmetry(bool)));
    connect(barDotSymmetryKind, SIGNAL(currentIndexChanged(int)), this, SLOT(onDotSymmetryIndex(int)));
    connect(barDotSymmetryCenter, SIGNAL(clicked(bool)), this, SLOT(onDotSymmetryCenter(bool)));
}

// Stands on its own: unlike the brush and dot bars, it shares no shape or symmetry widgets with
// another bar.
void MainWindow::initFillBar(int labelMargin)
{
    barFillType = ob::shapeCombo(":/images/tool_fill", ":/images/tool_fill_ellipse", ":/images/tool_fill_polygon");
    barFillSnapGrid = ob::check(textTool(123), false, true);
    barFillSymmetry = ob::check(textTool(205), false, false);
    barFillSymmetryKind = new QComboBox;
    // The entries must match shapeSymmetryPresets by position, as onShapeSymmetryIndex() uses the
    // index to pick the preset. The brush bars work with a different list.
    initShapeSymmetryCombo(barFillSymmetryKind);
    barFillSymmetryCenter = centerButton();
    barFillAA = ob::check(textTool(20), true, true);
    barFillRoundCorner = ob::check(textTool(22), false, true);
    barFillCornerRatio = new QComboBox;
    fillPercentCombo(barFillCornerRatio);
    barFillFromCenter = ob::check(textTool(85), false, true);
    barFillKeepRatio = ob::check(textTool(86), false, true);
    // Read back as 3 to 255 without scaling; the label has to start with the text for 255.
    barFillAlpha = ob::slider(3, 255, 255);
    barFillAlphaLabel = ob::label(QStringLiteral("100%"), labelMargin);

    fillBar->addWidget(barFillType);
    fillBar->addSeparator();
    fillBar->addWidget(barFillSnapGrid);
    fillBar->addSeparator();
    ob::addWidgets(fillBar, {barFillSymmetry, barFillSymmetryKind, barFillSymmetryCenter});
    fillBar->addSeparator();
    fillBar->addWidget(barFillAA);
    fillBar->addSeparator();
    ob::addWidgets(fillBar, {barFillRoundCorner, barFillCornerRatio, ob::label(QStringLiteral("%"), labelMargin)});
    fillBar->addSeparator();
    ob::addWidgets(fillBar, {barFillFromCenter, barFillKeepRatio});
    fillBar->addSeparator();
    // The spacer comes last and takes up the free width, which keeps the other widgets together at
    // the front of the bar.
    ob::addWidgets(fillBar, {ob::label(textTool(23), labelMargin), barFillAlpha, barFillAlphaLabel, ob::spacer()});

    // Only the symmetry widgets act at once; the values of the other options are picked up by the
    // read-back.
    connect(barFillSymmetry, SIGNAL(clicked(bool)), this, SLOT(onShapeSymmetry(bool)));
    connect(barFillSymmetryKind, SIGNAL(currentIndexChanged(int)), this, SLOT(onShapeSymmetryIndex(int)));
    connect(barFillSymmetryCenter, SIGNAL(clicked(bool)), this, SLOT(onShapeSymmetryCenter(bool)));
}

// Makes no connections: the values reach the brush environment through the read-back, which also
// enables or disables part of this bar by the state of barFillLassoClosed.
void MainWindow::initFillLassoBar(int labelMargin)
{
    // Starts unchecked, so the first completed read-back disables the target, reference,
    // tolerance, expand, narrow and gap widgets.
    barFillLassoClosed = ob::check(textTool(211), false, true);
    barFillLassoTarget = ob::comboOfIds({212, 213, 214, 215});
    barFillLassoRef = ob::comboOfIds({425, 426, 427});
    // The label below starts with the same 1, because a value set while building reaches no slot
    // that could write it.
    barFillLassoTolerance = ob::slider(1, 254, 1);
    barFillLassoToleranceLabel = ob::label(QStringLiteral("1"), labelMargin);
    barFillLassoAA = ob::check(textTool(20), true, true);
    barFillLassoExpand = ob::expandCombo();
    barFillLassoAlpha = ob::slider(3, 255, 255);
    barFillLassoAlphaLabel = ob::label(QStringLiteral("100%"), labelMargin);
    barFillLassoNarrow = ob::check(textTool(219), true, true);
    barFillLassoLeak = ob::check(QString(), false, false);
    barFillLassoLeak->setText(textTool(160));
    // Starts at "++", but reading the settings moves it to "+" when no size is stored.
    barFillLassoLeakLevel = ob::gapCombo(true);

    ob::addWidgets(fillLassoBar, {barFillLassoClosed, barFillLassoTarget});
    fillLassoBar->addSeparator();
    ob::addWidgets(fillLassoBar, {ob::label(textTool(24), labelMargin), barFillLassoRef});
    fillLassoBar->addSeparator();
    ob::addWidgets(fillLassoBar, {ob::label(textTool(162), labelMargin), barFillLassoTolerance, barFillLassoToleranceLabel});
    fillLassoBar->addSeparator();
    fillLassoBar->addWidget(barFillLassoAA);
    fillLassoBar->addSeparator();
    ob::addWidgets(fillLassoBar, {ob::label(textTool(27), labelMargin), barFillLassoExpand,
                              ob::label(QStringLiteral("pixel"), labelMargin)});
    fillLassoBar->addSeparator();
    ob::addWidgets(fillLassoBar, {ob::label(textTool(23), labelMargin), barFillLassoAlpha, barFillLassoAlphaLabel});
    fillLassoBar->addSeparator();
    fillLassoBar->addWidget(barFillLassoNarrow);
    fillLassoBar->addSeparator();
    ob::addWidgets(fillLassoBar, {barFillLassoLeak, barFillLassoLeakLevel, ob::spacer()});
}
