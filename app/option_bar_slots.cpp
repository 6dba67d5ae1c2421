// The slots of the painting tools' option bars: the brush and dot bars keep
// their shape and symmetry choices in step, the value labels follow their
// sliders.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_engine.h"
#include "text/ui_language.h"
#include "widgets/small_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace {

// Loads preset index into the ruler; "Specify Center" fits all but tilings.
void applySymmetryPreset(const std::vector<vask::CSymmetryRuler>& presets, int index, vask::CSymmetryRuler& ruler,
                         QPushButton* center)
{
    if (index < 0 || static_cast<size_t>(index) >= presets.size())
        return;
    ruler = presets[static_cast<size_t>(index)];
    center->setEnabled(!ruler.IsTiling());
}

void switchSymmetry(bool on, const std::vector<vask::CSymmetryRuler>& presets, QComboBox* kind,
                    vask::CSymmetryRuler& ruler, QPushButton* center)
{
    kind->setEnabled(on);
    if (on) {
        applySymmetryPreset(presets, kind->currentIndex(), ruler, center);
    } else {
        ruler.SetMode(vask::kSymmetryOff);
        center->setEnabled(false);
    }
}

// The other bar of the brush-and-dot pair takes the same symmetry choice.
void copySymmetryChoice(QCheckBox* fromCheck, QComboBox* fromKind, QPushButton* fromCenter, QCheckBox* toCheck,
                        QComboBox* toKind, QPushButton* toCenter)
{
    toCheck->setChecked(fromCheck->isChecked());
    toKind->setCurrentIndex(fromKind->currentIndex());
    toKind->setEnabled(fromKind->isEnabled());
    toCenter->setEnabled(fromCenter->isEnabled());
}

void toggleSymmetryCenterMode()
{
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    env->m_symmetryCenterMode = !env->m_symmetryCenterMode;
    env->m_symmetryPoints.clear();
}

} // namespace

void MainWindow::onBrushShape(bool on)
{
    barDotShape->setChecked(on);
    barBrushType->setEnabled(on);
    barDotType->setEnabled(on);
    enableBrushShapeOptions();
}

void MainWindow::onDotShape(bool on)
{
    barBrushShape->setChecked(on);
    barBrushType->setEnabled(on);
    barDotType->setEnabled(on);
    enableBrushShapeOptions();
}

void MainWindow::onBrushTypeIndex(int index)
{
    barDotType->setCurrentIndex(index);
    readOptionBars();
    enableBrushShapeOptions();
}

void MainWindow::onDotTypeIndex(int index)
{
    barBrushType->setCurrentIndex(index);
    readOptionBars();
    enableBrushShapeOptions();
}

void MainWindow::enableBrushShapeOptions()
{
    // Shape kinds: 0 line, 1 polyline, 2 polygon, 3 rectangle, 4 square,
    // 5 ellipse, 6 circle, 7 super ellipse, 8 curve.
    const int kind = barBrushType->currentIndex();
    const bool shape = barBrushShape->isChecked();
    const bool corners = shape && (kind == 3 || kind == 4);
    barBrushRoundCorner->setEnabled(corners);
    barBrushCornerRatio->setEnabled(corners);
    barBrushFromCenter->setEnabled(shape && kind >= 3 && kind <= 7);
}

void MainWindow::enableFillShapeOptions()
{
    // Fill shapes: 0 rectangle, 1 ellipse, 2 super ellipse, 3 polygon.
    const int shape = barFillType->currentIndex();
    const bool corners = shape == 0 || shape == 3;
    barFillRoundCorner->setEnabled(corners);
    barFillCornerRatio->setEnabled(corners);
    barFillFromCenter->setEnabled(shape != 3);
    barFillKeepRatio->setEnabled(shape != 3);
}

void MainWindow::onBrushSymmetry(bool on)
{
    switchSymmetry(on, symmetryPresets, barBrushSymmetryKind, vask::GetBrushSymmetry(), barBrushSymmetryCenter);
    copySymmetryChoice(barBrushSymmetry, barBrushSymmetryKind, barBrushSymmetryCenter, barDotSymmetry,
                       barDotSymmetryKind, barDotSymmetryCenter);
}

void MainWindow::onDotSymmetry(bool on)
{
    switchSymmetry(on, symmetryPresets, barDotSymmetryKind, vask::GetBrushSymmetry(), barDotSymmetryCenter);
    copySymmetryChoice(barDotSymmetry, barDotSymmetryKind, barDotSymmetryCenter, barBrushSymmetry,
                       barBrushSymmetryKind, barBrushSymmetryCenter);
}

void MainWindow::onShapeSymmetry(bool on)
{
    switchSymmetry(on, shapeSymmetryPresets, barFillSymmetryKind, vask::GetShapeSymmetry(), barFillSymmetryCenter);
}

void MainWindow::onBrushSymmetryIndex(int index)
{
    applySymmetryPreset(symmetryPresets, index, vask::GetBrushSymmetry(), barBrushSymmetryCenter);
    barDotSymmetryKind->setCurrentIndex(index);
}

void MainWindow::onDotSymmetryIndex(int index)
{
    applySymmetryPreset(symmetryPresets, index, vask::GetBrushSymmetry(), barDotSymmetryCenter);
    barBrushSymmetryKind->setCurrentIndex(index);
}

void MainWindow::onShapeSymmetryIndex(int index)
{
    applySymmetryPreset(shapeSymmetryPresets, index, vask::GetShapeSymmetry(), barFillSymmetryCenter);
}

void MainWindow::onBrushSymmetryCenter(bool)
{
    toggleSymmetryCenterMode();
}

void MainWindow::onDotSymmetryCenter(bool)
{
    toggleSymmetryCenterMode();
}

void MainWindow::onShapeSymmetryCenter(bool)
{
    toggleSymmetryCenterMode();
}

void MainWindow::onBarDotPxChange(int)
{
    readOptionBars();
}

void MainWindow::onBarDotAlphaChange(int value)
{
    barDotAlphaLabel->setText(UILanguage::percentTextOf(value));
    readOptionBars();
}

void MainWindow::onBarDotAAChange(bool)
{
    readOptionBars();
}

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

void MainWindow::syncGapControls()
{
    barBucketLeakLevel->setEnabled(barBucketLeak->isChecked());
    barWandLeakLevel->setEnabled(barWandLeak->isChecked());
    barFillLassoLeakLevel->setEnabled(barFillLassoLeak->isChecked());
}
