/*
 * Previews and applies a colour shift set by an X and a Y slider. A slider move refreshes the
 * labels, stores both positions in the statics and marks the dialog changed, which leaves the
 * preview to the frame. Preview and apply both read the sliders themselves.
 */
#include "canvas_dialogs/filter/dialog_filter_chromatic.h"

#include "_manga/filter/filter_blur_ops.h"
#include "canvas_window/widget_canvas.h"
#include "controls/small_widgets.h"
#include "text/text_tables.h"

#include <QLabel>

namespace {

TFilterFrameValues chromaticFrame()
{
    TFilterFrameValues values;
    values.width = 250;
    values.period = 100;
    values.idleDelay = 50;
    values.previewOnShow = true;
    return values;
}

QSliderHD* shiftSlider(int value)
{
    auto* slider = new QSliderHD;
    // The range must come before the value: within QSlider's default range of 0 to 99, a
    // remembered -20 would be clamped to 0.
    slider->setRange(-64, 64);
    slider->setValue(value);
    return slider;
}

} // namespace

TFilterDialogPlace DialogFilterChromaticAbe::s_place;
int DialogFilterChromaticAbe::s_x = 5;
int DialogFilterChromaticAbe::s_y = 0;

DialogFilterChromaticAbe::DialogFilterChromaticAbe(QWidget* parent)
    : DialogFilterFrame(parent, &s_place, chromaticFrame())
{
    m_x = shiftSlider(s_x);
    m_y = shiftSlider(s_y);
    m_xLabel = new QLabel(QStringLiteral("100"));
    m_yLabel = new QLabel(QStringLiteral("100"));
    addRow({{new QLabel(QStringLiteral("X")), 1}, {m_x, 5}, {m_xLabel, 1}});
    addRow({{new QLabel(QStringLiteral("Y")), 1}, {m_y, 5}, {m_yLabel, 1}});
    connect(m_x, &QSlider::valueChanged, this, &DialogFilterChromaticAbe::onValueChange);
    connect(m_y, &QSlider::valueChanged, this, &DialogFilterChromaticAbe::onValueChange);
    finishFrame(textFilter(400));
}

void DialogFilterChromaticAbe::showEvent(QShowEvent* event)
{
    DialogFilterFrame::showEvent(event);
    // The constructor leaves the placeholder 100 in both labels; the real values replace it here.
    updateLabels();
}

void DialogFilterChromaticAbe::updateLabels()
{
    m_xLabel->setText(QString::number(m_x->value()));
    m_yLabel->setText(QString::number(m_y->value()));
    s_x = m_x->value();
    s_y = m_y->value();
}

void DialogFilterChromaticAbe::onValueChange(int)
{
    updateLabels();
    markChanged();
}

void DialogFilterChromaticAbe::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    vask::PreviewFilterChromaticAb(canvas->mangaCanvas(), m_x->value(), m_y->value());
    canvas->repaintDirty();
}

void DialogFilterChromaticAbe::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    // With both shifts at 0 the filter is not run at all; one shift, such as 5 and 0, is enough to
    // run it.
    if (canvas == nullptr || (m_x->value() == 0 && m_y->value() == 0))
        return;
    processTimed(canvas, QStringLiteral("ChromaticAbe: "), false,
                 [&] { vask::DoFilterChromaticAb(canvas->mangaCanvas(), m_x->value(), m_y->value()); });
}
