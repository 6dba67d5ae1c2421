/*
 * Sets a blur radius with a slider on a non-linear scale. The slots and statics deal in slider
 * positions; radius() is the one conversion, used by the label, the preview and apply alike. A
 * slider move marks the dialog changed and leaves the preview to the frame.
 */
#include "canvas_dialogs/filter/dialog_filter_gauss.h"

#include "_manga/core/wait_cursor.h"
#include "_manga/filter/filter_blur_ops.h"
#include "_manga/filter/filter_previews.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "controls/small_widgets.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QLabel>

namespace {

const int kGaussSliderMax = 200;

TFilterFrameValues gaussFrame()
{
    TFilterFrameValues values;
    values.width = 350;
    values.minimumPolicy = true;
    values.period = 100;
    values.idleDelay = 500;
    values.timerNeedsPreview = true;
    values.previewOnShow = true;
    return values;
}

} // namespace

TFilterDialogPlace DialogFilterGauss::s_place;
int DialogFilterGauss::s_sliderPos = 0;

DialogFilterGauss::DialogFilterGauss(QWidget* parent) : DialogFilterFrame(parent, &s_place, gaussFrame())
{
    // Pairs a fraction of the slider's travel with a radius: position 80 of 200 is 0.4 and gives
    // 10, position 200 gives 500, so small radii get the finer steps.
    m_map.Add(0, 0.5);
    m_map.Add(0.4, 10);
    m_map.Add(0.6, 50);
    m_map.Add(0.85, 150);
    m_map.Add(1.0, 500);
    m_slider = new QSliderHD;
    m_slider->setRange(0, kGaussSliderMax);
    m_label = new QLabel(QStringLiteral("xxx"));
    addRow({{new QLabel(textFilter(601)), 1}, {m_slider, 5}, {m_label, 1}});
    // Until a place is remembered, the slider starts near radius 4; the cast cuts to a whole
    // position. The map must already be filled here.
    if (!s_place.remembered)
        s_sliderPos = static_cast<int>(m_map.Unmap(4.0, kGaussSliderMax));
    m_slider->setValue(s_sliderPos);
    addPreviewBox(textFilter(602));
    connect(m_slider, &QSlider::valueChanged, this, &DialogFilterGauss::onValueChange);
    // The slot was not yet connected when the value was set, so the label is filled by hand.
    m_label->setText(radiusText(radius()));
    finishFrame(textFilter(600));
}

double DialogFilterGauss::radius() const
{
    return m_map.Map(m_slider->value(), kGaussSliderMax);
}

void DialogFilterGauss::onValueChange(int)
{
    m_label->setText(radiusText(radius()));
    markChanged();
    s_sliderPos = m_slider->value();
}

void DialogFilterGauss::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    if (previewChecked())
        vask::PreviewFilterGauss(canvas->mangaCanvas(), radius());
    else
        vask::ResetFilterPreview(canvas->mangaCanvas());
    canvas->repaintDirty();
    clearDirty();
}

void DialogFilterGauss::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    processTimed(canvas, QStringLiteral("Gaussian Blur: "), true,
                 [&] { vask::DoFilterGauss(canvas->mangaCanvas(), radius(), reportProgress); });
    vask::EndWaitCursor(previous);
}
