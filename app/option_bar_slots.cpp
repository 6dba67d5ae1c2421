// The slots of the painting tools' option bars: the brush and dot bars keep
// their shape and symmetry choices in step, the value labels follow their
// sliders.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/brush/tool_state.h"
#include "host/update_flags.h"
#include "text/ui_language.h"
#include "controls/small_widgets.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace {

// Copies preset index into the ruler; false for an index outside the list.
bool loadSymmetryPreset(const std::vector<vask::CSymmetryRuler>& presets, int index, vask::CSymmetryRuler& ruler)
{
    // Index -1, which a combo box without a selection reports, is refused before the cast to an
    // unsigned type; the ruler then stays as it was.
    if (index < 0 || static_cast<size_t>(index) >= presets.size())
        return false;
    ruler = presets[static_cast<size_t>(index)];
    return true;
}

// Loads preset index into the ruler; "Specify Center" fits all but tilings.
void applySymmetryPreset(const std::vector<vask::CSymmetryRuler>& presets, int index, vask::CSymmetryRuler& ruler,
                         QPushButton* center)
{
    // For an index outside the list, both the ruler and the button keep their state.
    if (loadSymmetryPreset(presets, index, ruler))
        center->setEnabled(!ruler.IsTiling());
}

// On: the combo's preset; off: a reset ruler (mode off).
void switchSymmetry(bool on, const std::vector<vask::CSymmetryRuler>& presets, QComboBox* kind,
                    vask::CSymmetryRuler& ruler, QPushButton* center)
{
    // The kind can be picked only while symmetry is on, but its selection survives switching off,
    // so switching on again loads the same preset.
    kind->setEnabled(on);
    if (on) {
        applySymmetryPreset(presets, kind->currentIndex(), ruler, center);
    } else {
        ruler = vask::CSymmetryRuler();
        center->setEnabled(false);
    }
}

// The other bar of the brush-and-dot pair takes the same symmetry choice.
void copySymmetryChoice(QCheckBox* fromCheck, QComboBox* fromKind, QPushButton* fromCenter, QCheckBox* toCheck,
                        QComboBox* toKind, QPushButton* toCenter)
{
    // setChecked() does not emit clicked(), so the other bar's check slot does not answer.
    // setCurrentIndex() does emit when the index differs, and the slot it runs may set the centre
    // button itself; the enabled states are therefore copied last.
    toCheck->setChecked(fromCheck->isChecked());
    toKind->setCurrentIndex(fromKind->currentIndex());
    toKind->setEnabled(fromKind->isEnabled());
    toCenter->setEnabled(fromCenter->isEnabled());
}

// The shape options of fill shape or select shape 0..3 (the tool's sub-kind).
bool fillOrSelectShape(const vask::CToolState* tool, int& shape)
{
    // Leaves shape untouched when it returns false, so the caller must give it a start value. A
    // sub-kind above 3 is passed on as it is, and the caller has to check the range.
    if (!tool->IsFillGroup() && !tool->IsSelectGroup())
        return false;
    shape = static_cast<int>(tool->GetSubKind(tool->GetKind()));
    return true;
}

} // namespace

// The boxes are tied to clicked(), which only a user's click emits, so checking the other bar's
// box here does not call back into onDotShape().
void MainWindow::onBrushShape(bool on)
{
    barDotShape->setChecked(on);
    barBrushType->setEnabled(on);
    barDotType->setEnabled(on);
    afterBrushDotTypeIndex();
}

void MainWindow::onDotShape(bool on)
{
    // readOptionBars() looks at the brush bar's box only, so a click in the dot bar has to reach
    // that box before the read-back below.
    barBrushShape->setChecked(on);
    barBrushType->setEnabled(on);
    barDotType->setEnabled(on);
    afterBrushDotTypeIndex();
}

// Setting the other combo box runs its slot, which sets this one to the index it already has; that
// emits nothing, so the exchange ends after one round.
void MainWindow::onBrushTypeIndex(int index)
{
    barDotType->setCurrentIndex(index);
    afterBrushDotTypeIndex();
}

void MainWindow::onDotTypeIndex(int index)
{
    // Comes before the read-back because the shape kind is taken from barBrushType alone; the
    // other way round, the previous shape would be stored.
    barBrushType->setCurrentIndex(index);
    afterBrushDotTypeIndex();
}

void MainWindow::afterBrushDotTypeIndex()
{
    // The read-back comes first because the next call decides by m_brushMode, which it writes.
    // During a stroke nothing is written and the options follow the previous kind.
    readOptionBars();
    enableBrushShapeOptions();
}

void MainWindow::enableBrushShapeOptions()
{
    // The brush environment's shape kind: 4 rectangle or square, 5 ellipse
    // or circle, 6 super ellipse.
    const vask::CToolState* tool = vask::GetMangaEngine()->GetToolState();
    const int32_t kind = vask::GetMangaEngine()->GetBrushEnv()->m_brushMode;
    const bool brushGroup = tool->IsBrushGroup();
    const uint32_t sub = tool->GetSubKind(tool->GetKind());
    // Stays -1 for tools outside the fill and select groups, which fails each range test below.
    int shape = -1;
    const bool fillOrSelect = fillOrSelectShape(tool, shape);
    // A super ellipse has no corners to round but does use the ratio, hence the split state.
    if (brushGroup && kind == 6) {
        barBrushRoundCorner->setEnabled(false);
        barBrushCornerRatio->setEnabled(true);
    } else if (fillOrSelect) {
        // Shapes 0 and 3 get both options, shape 2 only the ratio and shape 1 neither.
        barBrushRoundCorner->setEnabled(shape == 0 || shape == 3);
        barBrushCornerRatio->setEnabled(shape >= 0 && shape <= 3 && shape != 1);
    } else {
        // For a brush tool both options need a sub-kind of 0 or 1 and the rectangle kind; for
        // tools of no group here, both end up disabled.
        const bool corners = brushGroup && sub <= 1 && kind == 4;
        barBrushRoundCorner->setEnabled(corners);
        barBrushCornerRatio->setEnabled(corners);
    }
    if (brushGroup)
        barBrushFromCenter->setEnabled(kind >= 4 && kind <= 6);
    else
        barBrushFromCenter->setEnabled(fillOrSelect && shape >= 0 && shape <= 2);
}

namespace {

// Fill and select shapes: 0 rectangle, 1 ellipse, 2 super ellipse, 3
// polygon; any other value (the lasso) disables all four.
void enableShapeOptions(int shape, QWidget* roundCorner, QWidget* cornerRatio, QWidget* fromCenter,
                        QWidget* keepRatio)
{
    // Shape 2, for instance, gets the ratio, centre and keep-ratio options but no round corner;
    // shape 3 gets round corner and ratio only; -1 or 4 gets none.
    const bool known = shape >= 0 && shape <= 3;
    roundCorner->setEnabled(shape == 0 || shape == 3);
    cornerRatio->setEnabled(known && shape != 1);
    fromCenter->setEnabled(known && shape != 3);
    keepRatio->setEnabled(known && shape != 3);
}

} // namespace

// Relies on the fill type list having the order of the shape numbers: index 0 is the rectangle and
// index 3 the polygon.
void MainWindow::enableFillShapeOptions()
{
    enableShapeOptions(barFillType->currentIndex(), barFillRoundCorner, barFillCornerRatio, barFillFromCenter,
                       barFillKeepRatio);
}

void MainWindow::enableSelectShapeOptions(int shape)
{
    enableShapeOptions(shape, barSelectRoundCorner, barSelectCornerRatio, barSelectFromCenter, barSelectKeepRatio);
}

// Both bars work on the one brush symmetry ruler. It must be changed before the repaint, in which
// the canvas takes over the current symmetry; the dot bar's widgets are brought in line
// afterwards.
void MainWindow::onBrushSymmetry(bool on)
{
    switchSymmetry(on, symmetryPresets, barBrushSymmetryKind, vask::GetBrushSymmetry(), barBrushSymmetryCenter);
    repaintCanvas();
    copySymmetryChoice(barBrushSymmetry, barBrushSymmetryKind, barBrushSymmetryCenter, barDotSymmetry,
                       barDotSymmetryKind, barDotSymmetryCenter);
}

void MainWindow::onDotSymmetry(bool on)
{
    switchSymmetry(on, symmetryPresets, barDotSymmetryKind, vask::GetBrushSymmetry(), barDotSymmetryCenter);
    repaintCanvas();
    copySymmetryChoice(barDotSymmetry, barDotSymmetryKind, barDotSymmetryCenter, barBrushSymmetry,
                       barBrushSymmetryKind, barBrushSymmetryCenter);
}

// Shapes have their own ruler and preset list and no second bar to keep in step.
void MainWindow::onShapeSymmetry(bool on)
{
    switchSymmetry(on, shapeSymmetryPresets, barFillSymmetryKind, vask::GetShapeSymmetry(), barFillSymmetryCenter);
    repaintCanvas();
}

// Moving the dot bar's combo box runs onDotSymmetryIndex(), which loads the same preset again and
// sets that bar's own centre button; it then finds this combo box already at the index, and the
// exchange stops.
void MainWindow::onBrushSymmetryIndex(int index)
{
    applySymmetryPreset(symmetryPresets, index, vask::GetBrushSymmetry(), barBrushSymmetryCenter);
    repaintCanvas();
    barDotSymmetryKind->setCurrentIndex(index);
}

void MainWindow::onDotSymmetryIndex(int index)
{
    applySymmetryPreset(symmetryPresets, index, vask::GetBrushSymmetry(), barDotSymmetryCenter);
    repaintCanvas();
    barBrushSymmetryKind->setCurrentIndex(index);
}

void MainWindow::onShapeSymmetryIndex(int index)
{
    loadSymmetryPreset(shapeSymmetryPresets, index, vask::GetShapeSymmetry());
    repaintCanvas();
}

// The buttons are not made checkable, so the signal's argument carries no choice and the mode is
// toggled instead. All three centre buttons toggle the same mode of the brush environment.
void MainWindow::onBrushSymmetryCenter(bool)
{
    vask::GetMangaEngine()->GetBrushEnv()->ToggleSymmetryCenterMode();
    repaintCanvas();
}

void MainWindow::onDotSymmetryCenter(bool)
{
    vask::GetMangaEngine()->GetBrushEnv()->ToggleSymmetryCenterMode();
    repaintCanvas();
}

void MainWindow::onShapeSymmetryCenter(bool)
{
    vask::GetMangaEngine()->GetBrushEnv()->ToggleSymmetryCenterMode();
    repaintCanvas();
}

// Reads the bars first, so that the brush is activated with the new dot settings. The argument is
// ignored because the widgets are read directly, which is why the other dot slots can pass 0. The
// brush panel may not exist yet.
void MainWindow::onBarDotPxChange(int)
{
    readOptionBars();
    if (WidgetBrush* brush = UIHub::instance()->m_widgetBrush)
        brush->list->activateBrush();
}

void MainWindow::onBarDotAlphaChange(int value)
{
    barDotAlphaLabel->setText(UILanguage::percentTextOf(value));
    onBarDotPxChange(0);
}

void MainWindow::onBarDotAAChange(bool)
{
    onBarDotPxChange(0);
}

// The canvas takes over the changed symmetry before it is asked to update. With no canvas open
// nothing happens, and the shared ruler keeps the change.
void MainWindow::repaintCanvas()
{
    if (WidgetCanvas* canvas = currentCanvas()) {
        canvas->mangaCanvas()->FollowCurrentSymmetry();
        canvas->onUpdate();
    }
}

// The settings are copied before the update request, so whatever it redraws can use the new values
// without waiting for the timer.
void MainWindow::updateBrushPreview()
{
    readOptionBars();
    mangaUpdate(UpdateFlags::BRUSHCONTROLFIXED);
}

// Changes only the label; the slider's value reaches m_fillAlpha with a later read-back.
void MainWindow::onBarFillAlphaChange(int value)
{
    barFillAlphaLabel->setText(UILanguage::percentTextOf(value));
}

void MainWindow::onBarFillLassoAlphaChange(int value)
{
    barFillLassoAlphaLabel->setText(UILanguage::percentTextOf(value));
}

void MainWindow::onBarFillLassoToleranceChange(int value)
{
    barFillLassoToleranceLabel->setText(QString::number(value));
}

void MainWindow::onFillLassoLeakChanged(bool on)
{
    barFillLassoLeakLevel->setEnabled(on);
}

void MainWindow::onBarBucketToleranceChange(int value)
{
    barBucketToleranceLabel->setText(QString::number(value));
}

// Unchecking only disables the size list; its selection is kept and applies again when the box is
// checked, while the read-back stores a gap of 0 in between.
void MainWindow::onBucketLeakChanged(bool on)
{
    barBucketLeakLevel->setEnabled(on);
}

void MainWindow::onBarWandToleranceChange(int value)
{
    barWandToleranceLabel->setText(QString::number(value));
}

void MainWindow::onWandLeakChanged(bool on)
{
    barWandLeakLevel->setEnabled(on);
}

// Sets the size lists from the check boxes directly. setChecked() on a box that already has the
// wanted state emits no signal, so slots alone could leave a list in its initial state.
void MainWindow::syncGapControls()
{
    barBucketLeakLevel->setEnabled(barBucketLeak->isChecked());
    barWandLeakLevel->setEnabled(barWandLeak->isChecked());
    barFillLassoLeakLevel->setEnabled(barFillLassoLeak->isChecked());
}
