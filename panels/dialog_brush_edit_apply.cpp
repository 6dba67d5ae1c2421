// The brush editor: writing the controls into the brush, the type presets,
// the tip image, revert and cancel, and the refresh of the brush panels.
#include "panels/dialog_brush_edit.h"

#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/lexical.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "host/debug_log.h"
#include "panels/dialog_brush_edit_preview.h"
#include "dialogs/dialog_brush_material.h"
#include "host/window_host.h"
#include "panels/brush_thumb_worker.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_edit_pages.h"
#include "panels/widget_brush_preview.h"
#include "canvas_window/widget_canvas.h"
#include "controls/widget_trackbar_simple.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {

// A slider change is applied once the slider has rested this long.
const int64_t kSlideApplyMs = 500;

// The presets of the simple-tip entries: type, opacity, opacity by
// pressure, size by pressure, minimum width ratio, size, options reset.
struct TTypePreset {
    // Brush type given to SetType; picking the type the brush already has applies none of the row.
    int type;
    double alpha;
    bool pressTrans;
    bool pressWidth;
    double minR;
    double size;
    // Number of leading options put back to their defaults: 2 resets m_value[0] and m_value[1], 0
    // resets none.
    int resetOptions;
};

// Indexed directly by the entry of the type list, so the row order must match that list. Entry 3,
// for example, gives the watercolor type with opacity 0.7, both pressure switches on, minimum
// width 0.5, size 80 and two options reset. onTypeSelect checks the entry against a literal 9,
// which must follow the number of rows.
const TTypePreset kSimplePresets[] = {
    {vask::kBrushPen, 1.0, false, true, 0.0, 10, 0},      {vask::kBrushAir, 0.3, true, false, 0.8, 70, 0},
    {vask::kBrushErase, 1.0, true, true, 0.5, 20, 0},     {vask::kBrushWatercolor, 0.7, true, true, 0.5, 80, 2},
    {vask::kBrushBlur, 1.0, true, true, 0.8, 50, 1},      {vask::kBrushFinger, 1.0, false, true, 0.0, 50, 0},
    {vask::kBrushEdge, 1.0, false, true, 0.6, 15, 1},     {vask::kBrushEdge2, 1.0, false, true, 0.6, 15, 1},
    {vask::kBrushMix, 0.3, true, true, 0.6, 80, 0},
};

// Types of the list when m_family is not 0, again by list entry. onTypeSelect has the length as a
// literal 7.
const int kTipImageTypes[] = {vask::kBrushBitmap,     vask::kBrushBitmapWc, vask::kBrushScatter, vask::kBrushScatterWc,
                              vask::kBrushScatterMix, vask::kBrushPattern,  vask::kBrushRoller};

// Rounds to whole percent, so 0.256 becomes "26 %".
QString percentText(double value)
{
    return QString::number(std::round(value * 100.0)) + QStringLiteral(" %");
}

UIHub* hub()
{
    return UIHub::instance();
}

// Null without a main window, so callers test the result before using it.
WidgetCanvas* currentCanvas()
{
    return hub()->m_mainWindow != nullptr ? hub()->m_mainWindow->currentCanvas() : nullptr;
}

} // namespace

void DialogBrushEdit::setBrushInfoName()
{
    // An empty name field leaves the brush with the name it had.
    if (m_brush != nullptr && !m_name->text().isEmpty())
        m_brush->m_name = vask::FromQString(m_name->text());
}

// Writes the controls into the brush, then refreshes what depends on it. The brush has to be
// complete before the previews and ApplyInfo run, since they draw from it. Nothing here asks which
// control changed, so a handler that calls this writes back all the controls handled below; they
// must already show the brush's values, or old ones overwrite it.
void DialogBrushEdit::setBrushInfo()
{
    if (m_brush == nullptr)
        return;
    setBrushInfoName();
    vask::CBrushInfo& brush = *m_brush;
    brush.m_blend = vask::ListIndexToBlendMode(m_blend->currentIndex(), false);
    m_blend->setEnabled(brush.CanChooseBlend());
    vask::TUnifiedTip& block = brush.m_unified.m_blocks[0];
    // The two pressure switches and the soft edge stand for block 0 and its first tip. A unified
    // brush is left out, so its blocks keep their own settings.
    if (!brush.IsUnified()) {
        block.m_sizeControl.m_enabled[vask::kInputPressure] = m_pressWidth->isChecked();
        block.m_opacityControl.m_enabled[vask::kInputPressure] = m_pressTrans->isChecked();
        block.GetTipAt(0).m_softEdge = m_softEdge->isChecked() ? 1 : 0;
    }
    brush.m_control = m_pressurePage->m_curve->gamma();
    m_ppPage->setBrushInfo(brush.m_shaping);
    if (!brush.IsUnified()) {
        for (int i = 0; i < brush.m_params.m_count && i < vask::kMaxBrushParams; ++i) {
            // An option has both a slider and a checkbox, and the one that is shown supplies the
            // value; with neither shown the value stays. isVisibleTo asks about the state relative
            // to the page, so the test also holds while the option page lies on a tab that is not
            // in front.
            if (m_optionPage->m_sliders[i]->isVisibleTo(m_optionPage))
                brush.m_params.m_value[i] = m_optionPage->m_sliders[i]->value();
            if (m_optionPage->m_checks[i]->isVisibleTo(m_optionPage))
                brush.m_params.m_value[i] = m_optionPage->m_checks[i]->isChecked() ? 1 : 0;
        }
    }
    applyTrackbars();
    updateParamLabels();
    updateMainPreview();
    updateStrokePreviews();
    m_revert->setEnabled(true);
    ApplyInfo(true);
    syncFilteredList();
}

void DialogBrushEdit::syncFilteredList()
{
    WidgetBrushList* list = hub()->m_widgetBrush != nullptr ? hub()->m_widgetBrush->list : nullptr;
    if (list != nullptr)
        list->syncFiltered();
}

// Copies the trackbars into the brush and refreshes their labels, without rendering a preview,
// which keeps it cheap enough to run on each step of a drag. Percent bars are divided by 100: 30
// on the opacity bar becomes m_alpha 0.3.
void DialogBrushEdit::applyTrackbars()
{
    if (m_brush == nullptr)
        return;
    vask::CBrushInfo& brush = *m_brush;
    double w = m_width->m_model.GetValue();
    // Sizes from 15 up are whole numbers, smaller ones keep their fraction: 15.4 becomes 15, while
    // 14.6 stays 14.6.
    if (w >= 15.0)
        w = std::round(w);
    brush.m_curR = brush.m_R = w;
    brush.m_alpha = m_opacity->m_model.GetValue(0) / 100.0;
    brush.m_minR = m_minWidth->m_model.GetValue(0) / 100.0;
    m_widthEdit->setText(QString::fromStdString(vask::DoubleToStrFixed(w, 1)));
    m_opacityLabel->setText(percentText(brush.m_alpha));
    m_minWidthLabel->setText(percentText(brush.m_minR));
    if (!brush.IsUnified()) {
        const double effect = m_texturePage->m_strength->m_model.GetValue() / 100.0;
        brush.m_unified.m_blocks[0].SetTextureEffect(effect);
        m_texturePage->m_strengthLabel->setText(percentText(effect));
    }
}

void DialogBrushEdit::updateParamLabels()
{
    if (m_brush == nullptr)
        return;
    const vask::TBrushParams& params = m_brush->m_params;
    // The offset belongs to the label alone: a value of 0 with an offset of 1 reads "1", and the
    // brush still holds 0.
    for (int i = 0; i < params.m_count && i < vask::kMaxBrushParams; ++i)
        m_optionPage->m_values[i]->setText(QString::number(params.m_value[i] + params.m_shownOffset[i]));
}

// Updates the labels from the sliders at once but leaves the brush alone; timerEvent writes it
// once the slider has rested. The labels can't come from updateParamLabels here, because the brush
// still holds the old values.
void DialogBrushEdit::onSlideChanged(int)
{
    if (m_brush == nullptr)
        return;
    const vask::TBrushParams& params = m_brush->m_params;
    for (int i = 0; i < params.m_count && i < vask::kMaxBrushParams; ++i)
        m_optionPage->m_values[i]->setText(QString::number(m_optionPage->m_sliders[i]->value() + params.m_shownOffset[i]));
    m_pending = true;
    // Each further change moves this time forward, so the wait starts again.
    m_lastSlide = clockNow();
}

// onSlideChanged and timerEvent must both take their time from here, since their difference makes
// sense only on one clock. m_clock replaces the millisecond clock when it is set.
int64_t DialogBrushEdit::clockNow() const
{
    return m_clock != nullptr ? m_clock() : vask::GetTimeMs();
}

void DialogBrushEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId)
        return;
    // The comparison is strict: at 500 ms the change still waits, at 501 ms it is applied.
    // Clearing m_pending makes one rest of the slider cause one setBrushInfo, not one on each
    // tick.
    if (m_pending && clockNow() - m_lastSlide > kSlideApplyMs) {
        m_pending = false;
        setBrushInfo();
    }
}

void DialogBrushEdit::updateMainPreview()
{
    if (m_brush != nullptr)
        m_preview->updateBrushPreview(m_brush);
}

// These widgets only repaint unless their m_index is -1; see updateBrushPreview.
void DialogBrushEdit::updateStrokePreviews()
{
    for (WidgetBrushEditPreview* preview : m_blockPreviews)
        preview->updateBrushPreview(m_brush);
}

// The reverse of applyTrackbars for opacity: m_alpha 0.3 puts the bar at 30.
void DialogBrushEdit::updateOpacityTrackbar()
{
    if (m_brush == nullptr)
        return;
    m_opacity->m_model.SetValue(0, m_brush->m_alpha * 100.0);
    m_opacity->update();
}

// Refreshes the brush panels that exist; each may be null. With full false, the stroke and size
// renderings and the thumbnail of the current brush are skipped, which suits changes such as the
// name that don't alter the stroke.
void DialogBrushEdit::ApplyInfo(bool full)
{
    const int64_t start = vask::GetTimeMs();
    UIHub* h = hub();
    if (full && h->m_widgetBrushPreview != nullptr) {
        h->m_widgetBrushPreview->renderStroke();
        h->m_widgetBrushPreview->renderSize();
    }
    if (h->m_widgetBrush != nullptr) {
        h->m_widgetBrush->list->repaintList();
        if (full)
            h->m_widgetBrush->list->updateCurrentThumbCache();
    }
    if (h->m_widgetBrushControl != nullptr)
        h->m_widgetBrushControl->updateControl();
    debugLog(QStringLiteral("ApplyInfo() %1 [ms]").arg(vask::GetTimeMs() - start));
}

// Runs during a drag and has no object of its own, so it works on s_instance. It gives quick
// feedback: the brush values, the size shown on the canvas, the list and the size preview. The
// editor's stroke previews wait for widthTrackbarReleased.
void DialogBrushEdit::widthTrackbarChanged()
{
    DialogBrushEdit* self = s_instance;
    if (self == nullptr || self->m_brush == nullptr)
        return;
    self->applyTrackbars();
    const double size = self->m_width->m_model.GetValue();
    if (vask::CMangaEngine* engine = vask::GetMangaEngine())
        engine->GetBrushEnv()->GetCurrentBrush()->m_curR = size;
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->showBrushSize(size, true);
    if (hub()->m_widgetBrush != nullptr)
        hub()->m_widgetBrush->list->repaintList();
    if (hub()->m_widgetBrushPreview != nullptr)
        hub()->m_widgetBrushPreview->renderSize();
}

void DialogBrushEdit::widthTrackbarReleased()
{
    DialogBrushEdit* self = s_instance;
    if (self == nullptr)
        return;
    self->setBrushInfo();
    self->applyTrackbars();
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->onUpdate();
}

void DialogBrushEdit::percentTrackbarChanged()
{
    if (s_instance != nullptr)
        s_instance->applyTrackbars();
}

// The drag itself only ran applyTrackbars; the previews and panels catch up here.
void DialogBrushEdit::percentTrackbarReleased()
{
    if (s_instance != nullptr)
        s_instance->setBrushInfo();
}

void DialogBrushEdit::pressureCurveChanged()
{
    if (s_instance != nullptr)
        s_instance->setBrushInfo();
}

void DialogBrushEdit::onEditWidthUp()
{
    if (m_brush == nullptr)
        return;
    bool ok = false;
    double size = m_widthEdit->text().toDouble(&ok);
    if (!ok || !std::isfinite(size) || size <= 0.0)
        return;
    if (size > vask::kMaxBrushSize) {
        size = vask::kMaxBrushSize;
        // The text is a literal and must be changed together with kMaxBrushSize.
        m_widthEdit->setText(QStringLiteral("2000"));
    }
    size = std::max(size, vask::kMinBrushSize);
    m_brush->SetSize(size, true);
    updateMainPreview();
    m_width->m_model.SetValue(size);
    m_width->update();
    m_revert->setEnabled(true);
    ApplyInfo(true);
}

// Needs a brush and a valid index into kSimplePresets; onTypeSelect checks both before the call.
void DialogBrushEdit::applySimpleTypePreset(int entry)
{
    const TTypePreset& preset = kSimplePresets[entry];
    vask::CBrushInfo& brush = *m_brush;
    if (brush.GetType() == preset.type)
        return;
    brush.SetType(preset.type);
    brush.m_alpha = preset.alpha;
    brush.m_unified.m_blocks[0].m_opacityControl.m_enabled[vask::kInputPressure] = preset.pressTrans;
    brush.m_unified.m_blocks[0].m_sizeControl.m_enabled[vask::kInputPressure] = preset.pressWidth;
    brush.m_minR = preset.minR;
    brush.SetSize(preset.size, true);
    if (preset.type == vask::kBrushWatercolor)
        brush.m_unified.m_blocks[0].GetTipAt(0).m_softEdge = 0;
    for (int i = 0; i < preset.resetOptions; ++i)
        brush.m_params.m_value[i] = brush.m_params.m_default[i];
}

// Does nothing for a script brush, or for a list with fewer than two entries, which offers no
// choice.
void DialogBrushEdit::onTypeSelect()
{
    if (m_brush == nullptr || m_brush->IsProgram() || m_type->count() < 2)
        return;
    const int entry = m_type->currentIndex();
    if (m_family == 0) {
        if (entry < 0 || entry >= 9 || m_brush->GetType() == kSimplePresets[entry].type)
            return;
        applySimpleTypePreset(entry);
        // Loads the preset into the controls. Without this they would keep the old values, and the
        // next setBrushInfo would write those over the preset.
        getBrushInfo(m_brush, false, false);
        update();
        m_revert->setEnabled(true);
        ApplyInfo(true);
        return;
    }
    // Entry 2 gives kBrushScatter; an index of -1, an empty selection, changes nothing.
    if (entry >= 0 && entry < 7)
        m_brush->SetType(kTipImageTypes[entry]);
}

void DialogBrushEdit::onBlendSelect()
{
    setBrushInfo();
}

void DialogBrushEdit::reloadBrushImages()
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    if (engine == nullptr || m_brush == nullptr)
        return;
    // Held until the function returns, so code that takes the same mutex can't run while the
    // images are being loaded.
    QMutexLocker lock(&vask::BrushThumbMutex());
    vask::LoadBrushImages(engine->GetBrushEnv()->GetBrushImages(), *m_brush);
}

void DialogBrushEdit::onBmpSelect()
{
    const int entry = m_tipList->currentIndex();
    // Entry 0 is not taken as a tip. m_tipNames runs parallel to the list, so the entry is also
    // its index.
    if (m_brush == nullptr || entry <= 0 || entry >= m_tipNames.size())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file name must be set before reloadBrushImages, which loads from the brush.
    m_brush->m_unified.m_blocks[0].GetTipAt(0).m_file = vask::FromQString(m_tipNames[entry]);
    reloadBrushImages();
    m_revert->setEnabled(true);
    ApplyInfo(true);
    updateMainPreview();
    updateStrokePreviews();
    QApplication::restoreOverrideCursor();
}

void DialogBrushEdit::onBmpGallery()
{
    DialogBrushMaterial* gallery = new DialogBrushMaterial(this);
    gallery->m_list->m_names = m_tipNames;
    gallery->m_list->m_selected = m_tipList->currentIndex();
    gallery->m_list->m_hover = -1;
    if (gallery->exec() == QDialog::Accepted && gallery->m_list->m_selected != -1) {
        // onBmpSelect reads its entry from the list, so the list has to be set first.
        m_tipList->setCurrentIndex(gallery->m_list->m_selected);
        onBmpSelect();
    }
    delete gallery;
}

void DialogBrushEdit::onBrushName(QString)
{
    // An empty field changes no name, though the lines below still run.
    setBrushInfoName();
    m_revert->setEnabled(true);
    ApplyInfo(false);
    syncFilteredList();
}

void DialogBrushEdit::onTabChanged(int index)
{
    // Tab changes while m_rebuilding is set don't count, so s_lastTab keeps the tab chosen before.
    if (!m_rebuilding)
        s_lastTab = index;
}

void DialogBrushEdit::onRevert(bool)
{
    if (m_brush == nullptr)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Must stay first: the steps below read the brush as this call leaves it, for the tip images,
    // the panels and the pressure curve.
    getBrushInfo(nullptr, true, false);
    if (!m_brush->IsUnified())
        reloadBrushImages();
    ApplyInfo(true);
    syncFilteredList();
    m_width->update();
    m_opacity->update();
    m_minWidth->update();
    // The counterpart of setBrushInfo, which stores the curve's gamma in m_control.
    m_pressurePage->m_curve->setGamma(m_brush->m_control);
    m_pressurePage->m_curve->update();
    QApplication::restoreOverrideCursor();
}

// Edits go into the brush while the user works, so hiding the dialog alone would keep them; the
// revert has to come first.
void DialogBrushEdit::onReject()
{
    onRevert();
    hide();
}

void DialogBrushEdit::onCancel(bool)
{
    onRevert();
    hide();
}
