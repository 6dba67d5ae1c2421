// The option read-back: the option bars' widgets copied into the tool
// settings of the brush environment, which the canvas tools read.
//
// The settings are plain fields that a canvas's event thread may read while
// it draws; the read-back runs on the GUI thread every 200 ms, writes a field
// only when its value changed, and writes nothing while a stroke is drawn or
// queued on any canvas: a stroke in progress sees no writes at all.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/brush/tool_state.h"
#include "controls/small_widgets.h"
#include "host/app_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include <iterator>

namespace {

// Converts before comparing, so the test runs in the field's own type. Were a float field given
// the double 0.1, comparing the raw value would find a difference on each pass and write the field
// again and again; converted first, the second pass finds both equal and writes nothing.
template <typename TField, typename TValue>
void store(TField& field, TValue value)
{
    const TField converted = static_cast<TField>(value);
    if (field != converted)
        field = converted;
}

// Only a full check counts: a partly checked box reads as off here, while QCheckBox::isChecked()
// would report it as on.
bool checked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

// A percentage combo box's text as a ratio; 0 for a text that is no whole number.
double ratioOf(const QComboBox* box)
{
    // "50" gives 0.5. The divisor is a double because 50 / 100 in whole numbers would be 0. A text
    // such as "12.5" or "50%" fails to parse and gives 0.
    return box->currentText().toInt(nullptr, 10) / 100.0;
}

// "+" .. "+++++" as a gap size in pixels.
int32_t gapSize(int index)
{
    // The default covers index 0 ("+") and also -1, a combo box without a selection, so a checked
    // gap is at least 2 pixels.
    switch (index) {
    case 1: return 4;
    case 2: return 8;
    case 3: return 12;
    case 4: return 15;
    default: return 2;
    }
}

// Returns 0 for an unchecked box whatever size is selected; since gapSize() never returns 0, a
// stored 0 can only mean that gap closing is off.
int32_t gapOf(const QCheckBox* leak, const QComboBox* level)
{
    return checked(leak) ? gapSize(level->currentIndex()) : 0;
}

// Brush shape kinds by the shape combo box's index (see the brush bar).
const int32_t kBrushShapeOfIndex[] = {1, 2, 3, 4, 4, 5, 5, 6, 7};

void setEnabledIfChanged(QWidget* widget, bool enabled)
{
    if (widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
}

} // namespace

// Besides the periodic call, the shape, dot and preview handlers call this directly so that the
// fields are fresh before they go on. Each call that isn't held back by a stroke reads all the
// bars, not only the one that changed. When it returns early, those handlers carry on with the
// settings of the last completed read-back.
void MainWindow::readOptionBars()
{
    // A stroke on any canvas reads these settings as it draws: they wait for
    // its end, when the next read-back copies them.
    if (AppContext::instance()->isAnyCanvasDrawing())
        return;
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    vask::CBrushEnv* env = engine->GetBrushEnv();
    const vask::CToolState* tool = engine->GetToolState();

    if (checked(barBrushShape)) {
        const int index = barBrushType->currentIndex();
        const bool known = index >= 0 && index < static_cast<int>(std::size(kBrushShapeOfIndex));
        // Indices 4 and 6 share their kind with the entry before them and differ only by this
        // flag: index 3 gives kind 4 with the flag off, index 4 gives kind 4 with it on (the
        // square), and index 6 gives kind 5 with it on (the circle). While the shape box is off
        // the flag keeps its last value.
        store(env->m_brushShiftFlag, index == 4 || index == 6);
        store(env->m_brushMode, known ? kBrushShapeOfIndex[index] : 0);
    } else {
        store(env->m_brushMode, 0);
    }
    // Has to follow the block above, which would otherwise put the chosen shape back: with a
    // select tool active the mode ends at 0 even if the shape box is checked.
    if (tool->IsSelectGroup())
        store(env->m_brushMode, 0);
    const int correction = barBrushCorrection->currentIndex();
    // The list holds 0 to 40 in steps of one and then 50 to 100 in tens, so the index equals the
    // value only up to 40. Index 41 gives 41 * 10 - 360 = 50 and index 46 gives 100.
    store(env->m_brushCorrection, correction <= 40 ? correction : correction * 10 - 360);
    store(env->m_brushAA, checked(barBrushAA));
    store(env->m_brushBothZero, checked(barBrushBothZero));
    store(env->m_brushRounded, checked(barBrushRoundCorner));
    store(env->m_roundnessC, ratioOf(barBrushCornerRatio));
    store(env->m_brushFromCentre, checked(barBrushFromCenter));

    store(env->m_dotPixel, barDotPx->currentIndex() + 1);
    // Takes the size from the field stored just above, so the dot brush and the environment agree;
    // the two lines must keep their order.
    store(env->GetDotBrush()->m_params.m_dotSize, env->m_dotPixel);
    // Scaled to a ratio: the slider's 255 becomes 1.0 and its minimum of 3 about 0.012.
    store(env->m_dotAlpha, barDotAlpha->value() / 255.0);
    // The mode is 1 for on and 2 for off; 0 is not written here.
    store(env->m_dotAAMode, checked(barDotAA) ? 1 : 2);

    store(env->m_liquifyFixed, checked(barLiquifyFixed));
    store(env->m_liquifyStrength, barLiquifyValue->value());

    store(env->m_selectAA, checked(barSelectAA));
    store(env->m_wandAA, checked(barWandAA));
    store(env->m_wandOption1, barWandRef->currentIndex());
    store(env->m_wandThre, barWandTolerance->value());
    // The list runs from -3 to 3, so index 0 means -3, index 3 means 0 and index 6 means 3.
    store(env->m_wandExtend, barWandExpand->currentIndex() - 3);
    store(env->m_wandGap, gapOf(barWandLeak, barWandLeakLevel));

    store(env->m_selectRoundCorners, checked(barSelectRoundCorner));
    store(env->m_roundnessB, ratioOf(barSelectCornerRatio));
    store(env->m_selectFromCenter, checked(barSelectFromCenter));
    store(env->m_selectSquare, checked(barSelectKeepRatio));
    store(env->m_selectPenAA, checked(barSelectPenAA));

    store(env->m_bucketReference, barBucketRef->currentIndex());
    // Handed over on the slider's own scale of 3 to 255, not as a ratio like m_dotAlpha.
    store(env->m_fillAlpha, barFillAlpha->value());
    store(env->m_fillAA, checked(barFillAA));
    store(env->m_fillRounded, checked(barFillRoundCorner));
    store(env->m_roundnessA, ratioOf(barFillCornerRatio));

    store(env->m_bucketAA, checked(barBucketAA));
    store(env->m_bucketErase, checked(barBucketErase));
    store(env->m_bucketThre, barBucketTolerance->value());
    // No widget feeds this field; each completed read-back puts it back to false.
    store(env->m_bucketBlackGuard, false);
    store(env->m_bucketExtend, barBucketExpand->currentIndex() - 3);
    store(env->m_bucketGap, gapOf(barBucketLeak, barBucketLeakLevel));

    store(env->m_fillFromCenter, checked(barFillFromCenter));
    store(env->m_fillSquare, checked(barFillKeepRatio));

    store(env->m_fillLassoRef, barFillLassoRef->currentIndex());
    store(env->m_fillLassoAlpha, barFillLassoAlpha->value());
    store(env->m_fillLassoAA, checked(barFillLassoAA));
    store(env->m_fillLassoClosed, checked(barFillLassoClosed));
    store(env->m_fillLassoTarget, barFillLassoTarget->currentIndex());
    store(env->m_fillLassoExpand, barFillLassoExpand->currentIndex() - 3);
    store(env->m_fillLassoThre, barFillLassoTolerance->value());
    store(env->m_fillLassoNarrow, checked(barFillLassoNarrow));
    store(env->m_fillLassoGap, gapOf(barFillLassoLeak, barFillLassoLeakLevel));
    const bool closed = checked(barFillLassoClosed);
    // The casts give the list one element type; with mixed widget pointers the loop would not
    // compile. Disabling these widgets does not stop their values from being stored above.
    for (QWidget* widget : {static_cast<QWidget*>(barFillLassoTarget), static_cast<QWidget*>(barFillLassoRef),
                            static_cast<QWidget*>(barFillLassoTolerance), static_cast<QWidget*>(barFillLassoExpand),
                            static_cast<QWidget*>(barFillLassoNarrow), static_cast<QWidget*>(barFillLassoLeak),
                            static_cast<QWidget*>(barFillLassoLeakLevel)})
        widget->setEnabled(closed);

    store(env->m_gradOption1, barGradType->currentIndex());
    store(env->m_gradOption2, barGradShape->currentIndex());
    store(env->m_gradOption3, barGradSpread->currentIndex());

    store(env->m_moveUndoEach, checked(barMoveEach));
    store(env->m_moveAutoPick, checked(barMovePickLayer));

    store(env->m_divideGapX, barDivideX->value());
    store(env->m_divideGapY, barDivideY->value());
    store(env->m_divideUnitX, barDivideUnitX->currentIndex());
    store(env->m_divideUnitY, barDivideUnitY->currentIndex());

    store(env->m_spoitSource, barSpoitRef->currentIndex());
    store(env->m_spoitIgnoreLayerColor, checked(barSpoitIgnoreLayerColor));
    store(env->m_spoitIgnoreDraft, checked(barSpoitIgnoreDraft));
    store(env->m_spoitTransparent, checked(barSpoitTransparent));
    store(env->m_spoitDrag, checked(barSpoitDrag));
    store(env->m_spoitRadius, barSpoitAverage->currentIndex());
    // The two ignore options can be used only with the first reference entry; their values are
    // stored for the other entries too.
    const bool canvasRef = barSpoitRef->currentIndex() == 0;
    setEnabledIfChanged(barSpoitIgnoreDraft, canvasRef);
    setEnabledIfChanged(barSpoitIgnoreLayerColor, canvasRef);

    store(env->m_pathIgnoreDraft, checked(barPathIgnoreDraft));

    // Each tool group has its own grid box and only the active tool's box counts. A tool outside
    // the three groups gives false, which turns grid snapping off.
    const bool gridSnap = (tool->IsFillGroup() && checked(barFillSnapGrid)) ||
                          (tool->IsSelectGroup() && checked(barSelectSnapGrid)) ||
                          (tool->IsGradTool() && checked(barGradSnapGrid));
    vask::CSnapRuler* ruler = snapRuler();
    // Equal values mean a mismatch, since one side says "off" and the other "on": off is true and
    // snapping is wanted, or off is false and it is not. The ruler is touched only in these two
    // cases.
    if (ruler->IsGridSnapOff() == gridSnap)
        ruler->SetGridSnap(gridSnap ? 1 : 0);
}
