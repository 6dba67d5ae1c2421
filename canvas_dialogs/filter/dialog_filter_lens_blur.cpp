/*
 * Computes a lens blur in short steps, so the preview builds up on the canvas while the dialog
 * keeps handling events. updatePreview loads m_engine and sets m_running; each timer tick then
 * calls previewStep, which advances the engine and copies its output to the preview image until
 * the engine is done. A slider move only sets the dirty mark, and the timer asks for a new preview
 * once the sliders have rested. apply stops the timer, reloads the same engine with the layer
 * itself and runs it to the end before writing any pixel.
 */
#include "canvas_dialogs/filter/dialog_filter_lens_blur.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/parallel.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/layer/manga_layer.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

const int kLensSliderMax = 200;
const unsigned kLensStepMs = 100;
const uint32_t kLensIdleDelay = 300;

TFilterFrameValues lensFrame()
{
    TFilterFrameValues values;
    values.width = 350;
    values.minimumPolicy = true;
    values.period = 50;
    values.idleDelay = kLensIdleDelay;
    return values;
}

// Does one slice of work and returns, so a caller can copy the output or check for a cancel
// between slices.
void stepEngine(vask::CLensBlur& engine)
{
    if (vask::IsMultiThread())
        engine.StepParallel(kLensStepMs);
    else
        engine.Step(kLensStepMs);
}

// Can be null; the callers test the result before using the layer.
vask::CMangaLayer* currentLayer(vask::CMangaCanvas* canvas)
{
    vask::CMangaDoc* doc = canvas->GetDoc();
    return doc->GetLayer(doc->GetCurrentIndex());
}

} // namespace

// Blocks until the engine is done or cancelled. An engine already done returns true without a
// step; a cancelled one returns false, and its output must not be used.
bool runLensBlurSteps(vask::CLensBlur& engine)
{
    while (!engine.IsDone() && !engine.IsCancelled())
        stepEngine(engine);
    return !engine.IsCancelled();
}

TFilterDialogPlace DialogFilterLensBlur::s_place;
int DialogFilterLensBlur::s_radiusPos = 0;

DialogFilterLensBlur::DialogFilterLensBlur(QWidget* parent) : DialogFilterFrame(parent, &s_place, lensFrame())
{
    // Slider fraction against radius: position 80 of 200 gives 10, position 200 gives 300.
    m_map.Add(0, 1);
    m_map.Add(0.4, 10);
    m_map.Add(0.6, 50);
    m_map.Add(0.85, 100);
    m_map.Add(1.0, 300);
    m_radius = new QSliderHD;
    m_radius->setRange(0, kLensSliderMax);
    m_radiusLabel = new QLabel(QStringLiteral("1"));
    addRow({{new QLabel(textFilter(801)), 2}, {m_radius, 5}, {m_radiusLabel, 1}});
    if (!s_place.remembered)
        s_radiusPos = static_cast<int>(m_map.Unmap(4.0, kLensSliderMax));
    m_radius->setValue(s_radiusPos);
    m_brightness = new QSliderHD;
    // Held in hundredths, as QSlider takes integers: 250 means 2.5. Unlike the radius, it starts
    // at 2.0 in each dialog.
    m_brightness->setRange(200, 400);
    m_brightness->setValue(200);
    m_brightnessLabel = new QLabel(QStringLiteral("2.0"));
    addRow({{new QLabel(textFilter(803)), 2}, {m_brightness, 5}, {m_brightnessLabel, 1}});
    m_preview = new QCheckBox(textFilter(802), this);
    m_preview->setChecked(true);
    m_layout->addWidget(m_preview);
    connect(m_preview, &QCheckBox::clicked, this, &DialogFilterLensBlur::onPreviewCheckedStep);
    connect(m_radius, &QSlider::valueChanged, this, &DialogFilterLensBlur::onValueChange);
    connect(m_brightness, &QSlider::valueChanged, this, &DialogFilterLensBlur::onValueChange);
    // The sliders got their values before the slots were connected, so the labels are filled here.
    updateLabels();
    finishFrame(textFilter(800));
}

double DialogFilterLensBlur::mappedRadius() const
{
    return m_map.Map(m_radius->value(), kLensSliderMax);
}

double DialogFilterLensBlur::brightness() const
{
    return m_brightness->value() / 100.0;
}

void DialogFilterLensBlur::updateLabels()
{
    m_radiusLabel->setText(radiusText(mappedRadius()));
    m_brightnessLabel->setText(QString::number(brightness(), 'f', 2));
}

void DialogFilterLensBlur::onValueChange(int)
{
    updateLabels();
    markChanged();
    s_radiusPos = m_radius->value();
}

void DialogFilterLensBlur::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    // The radius shrinks with the preview: a radius of 10 at a scale of 0.5 becomes 5. apply uses
    // the unscaled radius on the layer.
    const double scale = vask::StartCurrentLayerPreview(manga);
    const int radius = static_cast<int>(std::round(mappedRadius() * scale));
    vask::CMangaLayer* layer = currentLayer(manga);
    vask::CFilterPreview* preview = manga->GetView()->GetFilterPreview();
    if (layer != nullptr && preview->GetCount() > 0) {
        vask::TFilterContext context;
        manga->GetView()->GetFilterTarget(layer, context);
        const vask::TFilterPreviewEntry& entry = preview->GetEntry(0);
        // The engine is loaded only when the preview entry holds an image of the layer's own kind.
        if (layer->IsKind32() && entry.m_image32 != nullptr)
            m_engine.Init32(context, *entry.m_image32, radius, brightness());
        else if (layer->IsKind64() && entry.m_image64 != nullptr)
            m_engine.Init64(context, *entry.m_image64, radius, brightness());
    }
    // Only permits stepping; the blurring itself is left to previewStep.
    m_running = true;
}

void DialogFilterLensBlur::previewStep()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr || !m_running)
        return;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaLayer* layer = currentLayer(manga);
    vask::CFilterPreview* preview = manga->GetView()->GetFilterPreview();
    if (layer != nullptr && (layer->IsKind32() || layer->IsKind64())) {
        // With the box off, the preview is started afresh without the engine, and stepping ends
        // until a click or a new updatePreview permits it again.
        if (!previewChecked()) {
            vask::StartCurrentLayerPreview(manga);
            m_running = false;
        } else if (preview->GetCount() > 0) {
            stepEngine(m_engine);
            // Copied after every step, so unfinished results show on the canvas too.
            const vask::TFilterPreviewEntry& entry = preview->GetEntry(0);
            if (layer->IsKind32() && entry.m_image32 != nullptr)
                entry.m_image32->Copy(m_engine.GetOutput32());
            else if (layer->IsKind64() && entry.m_image64 != nullptr)
                entry.m_image64->Copy(m_engine.GetOutput64());
            // Once done, later ticks return at the top until m_running is set again.
            if (m_engine.IsDone())
                m_running = false;
        }
    }
    canvas->onUpdateDirty();
}

void DialogFilterLensBlur::onPreviewCheckedStep(bool)
{
    // Ticking the box goes on from the engine's present state, without a new Init; unticking takes
    // the same path to drop the preview.
    m_running = true;
    previewStep();
}

void DialogFilterLensBlur::showEvent(QShowEvent* event)
{
    // Calls QDialog directly, past DialogFilterFrame, so the place, the timer and the first
    // preview are all handled here.
    QDialog::showEvent(event);
    restorePlace();
    if (m_ready) {
        // Ends the earlier timer, so a dialog shown twice does not tick twice.
        if (m_timerId != 0)
            killTimer(m_timerId);
        m_timerId = startTimer(50, Qt::CoarseTimer);
        markChanged();
        updatePreview();
    }
    previewStep();
}

void DialogFilterLensBlur::hideEvent(QHideEvent* event)
{
    DialogFilterFrame::hideEvent(event);
    // Drops the preview's engine state; apply does not rely on it, since it loads the engine
    // itself.
    m_engine.Reset();
}

void DialogFilterLensBlur::timerEvent(QTimerEvent* event)
{
    // The second test covers the time after apply, when m_timerId is 0.
    if (event->timerId() != m_timerId || m_timerId == 0)
        return;
    // More than 300 ms must have passed since the last change. While a slider is still moving, the
    // steps below go on with the values loaded earlier.
    if (m_dirty && vask::ElapsedMs(m_lastChange, filterClockMs()) > kLensIdleDelay) {
        previewWithWaitCursor();
        clearDirty();
    }
    previewStep();
}

void DialogFilterLensBlur::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    // The timer must stop first: a tick handled during the run would step or reload the engine
    // that apply is using.
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaLayer* layer = currentLayer(manga);
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    processTimed(canvas, QStringLiteral("LensBlur: "), false, [&] {
        const int radius = static_cast<int>(std::round(mappedRadius()));
        if (layer == nullptr || !(layer->IsKind32() || layer->IsKind64()))
            return;
        vask::TFilterContext context;
        vask::SetupFilterContext(context, manga, layer, reportProgress);
        if (layer->IsKind32())
            m_engine.Init32(context, layer->m_image32, radius, brightness());
        else
            m_engine.Init64(context, layer->m_image64, radius, brightness());
        // The engine works on its own copies: a cancelled run leaves the
        // layer and the undo history as they were.
        if (!runLensBlurSteps(m_engine) || !vask::BeginLayerFilterUndo(manga->GetEdit(), std::string()))
            return;
        // The layer is written only between the begin and end of the undo step, and the output
        // must be copied before the Reset below.
        if (layer->IsKind32())
            layer->m_image32.Copy(m_engine.GetOutput32());
        else
            layer->m_image64.Copy(m_engine.GetOutput64());
        m_engine.Reset();
        vask::EndLayerFilterUndo(manga->GetEdit());
    });
    // The early returns above leave only the lambda, so the cursor is restored after those too.
    vask::EndWaitCursor(previous);
}
