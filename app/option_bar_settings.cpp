// The option bars' keys of the main settings, read into the widgets at
// start. A missing key leaves the widget's start state, except the gap keys:
// a missing "Close the gap" counts as off and a missing gap size as "+".
#include "app/main_window.h"

#include "widgets/small_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSpinBox>

namespace {

// Holds a pointer to a member instead of a widget pointer, so the table can be a constant that
// exists before any window or widget does; the reader resolves it with this->*.
struct CheckKey {
    const char* key;
    QCheckBox* MainWindow::*box;
};

const CheckKey kCheckKeys[] = {
    {"tool/brushAA", &MainWindow::barBrushAA},
    {"tool/brushBothZero", &MainWindow::barBrushBothZero},
    {"tool/fillAA", &MainWindow::barFillAA},
    {"tool/fillLassoNarrow", &MainWindow::barFillLassoNarrow},
    {"tool/bucketAA", &MainWindow::barBucketAA},
    {"tool/wandAA", &MainWindow::barWandAA},
    {"tool/moveUndoEach", &MainWindow::barMoveEach},
    {"tool/textAA", &MainWindow::barTextAA},
    {"tool/spoitIgnoreLayerColor", &MainWindow::barSpoitIgnoreLayerColor},
    {"tool/spoitIgnoreDraft", &MainWindow::barSpoitIgnoreDraft},
    {"tool/spoitTransparent", &MainWindow::barSpoitTransparent},
    {"tool/spoitDrag", &MainWindow::barSpoitDrag},
    {"tool/pathIgnoreDraft", &MainWindow::barPathIgnoreDraft},
    {"tool/selectAA", &MainWindow::barSelectAA},
    {"tool/selectPenAA", &MainWindow::barSelectPenAA},
};

// Combo boxes whose index is the stored value plus the offset.
struct IndexKey {
    const char* key;
    QComboBox* MainWindow::*box;
    int offset;
};

// The expand lists start at -3, so a stored -3 becomes index 0 and a stored 0 becomes index 3, the
// reverse of the subtraction in readOptionBars(). The correction is stored as a list index, not as
// the number shown: a stored 41 selects the entry "50".
const IndexKey kIndexKeys[] = {
    {"tool/brushCorrection", &MainWindow::barBrushCorrection, 0},
    {"tool/dotPixel", &MainWindow::barDotPx, 0},
    {"tool/bucketExtend", &MainWindow::barBucketExpand, 3},
    {"tool/wandExtend", &MainWindow::barWandExpand, 3},
    {"tool/divideUnitX", &MainWindow::barDivideUnitX, 0},
    {"tool/divideUnitY", &MainWindow::barDivideUnitY, 0},
    {"tool/spoitAverage", &MainWindow::barSpoitAverage, 0},
};

// The gap keys: read also when missing.
struct GapKey {
    const char* checkKey;
    QCheckBox* MainWindow::*box;
    const char* levelKey;
    QComboBox* MainWindow::*level;
};

const GapKey kGapKeys[] = {
    {"tool/FillLassoLeakChk", &MainWindow::barFillLassoLeak, "tool/FillLassoLeakCmbIdx",
     &MainWindow::barFillLassoLeakLevel},
    {"tool/BucketLeakChk", &MainWindow::barBucketLeak, "tool/BucketLeakCmbIdx", &MainWindow::barBucketLeakLevel},
    {"tool/WandLeakChk", &MainWindow::barWandLeak, "tool/WandLeakCmbIdx", &MainWindow::barWandLeakLevel},
};

} // namespace

// Needs the bars' widgets to exist, as each entry is dereferenced without a test. The order
// matters in one place: the initAA step has to come after the stored check boxes, which it
// overrides.
void MainWindow::readOptionBarSettings(const QSettings& store)
{
    for (const CheckKey& entry : kCheckKeys) {
        if (store.contains(QLatin1String(entry.key)))
            (this->*entry.box)->setChecked(store.value(QLatin1String(entry.key)).toBool());
    }
    for (const IndexKey& entry : kIndexKeys) {
        // A stored text that is no number reads as 0, so a damaged expand key selects index 3, the
        // entry "0".
        if (store.contains(QLatin1String(entry.key)))
            (this->*entry.box)->setCurrentIndex(store.value(QLatin1String(entry.key)).toInt() + entry.offset);
    }
    // Sliders and spin boxes get tables of their own because a member pointer is tied to one
    // widget class.
    const std::pair<const char*, QSliderAlpha* MainWindow::*> tolerances[] = {
        {"tool/fillLassoThre", &MainWindow::barFillLassoTolerance},
        {"tool/bucketThre", &MainWindow::barBucketTolerance},
        {"tool/wandThre", &MainWindow::barWandTolerance},
    };
    for (const auto& entry : tolerances) {
        if (store.contains(QLatin1String(entry.first)))
            (this->*entry.second)->setValue(store.value(QLatin1String(entry.first)).toInt());
    }
    const std::pair<const char*, QSpinBox* MainWindow::*> gaps[] = {
        {"tool/divideX", &MainWindow::barDivideX},
        {"tool/divideY", &MainWindow::barDivideY},
    };
    // QSpinBox limits a stored number outside its range to the nearest bound.
    for (const auto& entry : gaps) {
        if (store.contains(QLatin1String(entry.first)))
            (this->*entry.second)->setValue(store.value(QLatin1String(entry.first)).toInt());
    }
    // The sizes are written even when absent, so a missing size key moves the combo box from its
    // initial "++" to "+", which the read-back turns into 2 pixels instead of 4.
    for (const GapKey& entry : kGapKeys) {
        (this->*entry.box)->setChecked(store.value(QLatin1String(entry.checkKey), false).toBool());
        (this->*entry.level)->setCurrentIndex(store.value(QLatin1String(entry.levelKey), 0).toInt());
    }
    // Without the key the member keeps the value it had before the call.
    if (store.contains(QStringLiteral("env/initAA")))
        initAA = store.value(QStringLiteral("env/initAA")).toBool();
    // Only ever switches on: with initAA set, a stored "tool/brushAA" of false is overruled, while
    // with initAA unset the stored choices stay. The bucket, wand and text boxes are not part of
    // it.
    if (initAA) {
        for (QCheckBox* box : {barBrushAA, barFillAA, barSelectAA, barSelectPenAA})
            box->setChecked(true);
    }
    // Unlike initAA, this one falls back to false when the key is absent.
    adjustIconSize = store.value(QStringLiteral("main/adjustIconSize"), false).toBool();
}
