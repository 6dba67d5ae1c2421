/*
 * Builds two filter dialogs on DialogFilterFrame, one adding noise and one sharpening with an
 * unsharp mask, and connects their controls to the canvas filters. Moving a slider refreshes its
 * label, marks the frame changed and stores the raw position in a static, from which the next
 * dialog starts. updatePreview draws the current settings on the canvas, while apply runs the real
 * filter under a wait cursor. Both fetch the canvas afresh and do nothing when there is none.
 */
#include "canvas_dialogs/filter/dialog_filter_noise.h"

#include "_manga/core/wait_cursor.h"
#include "_manga/filter/filter_blur_ops.h"
#include "_manga/filter/filter_previews.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "controls/small_widgets.h"
#include "host/debug_log.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>

namespace {

const int kUnsharpSliderMax = 200;

// The settings are the same for both dialogs except timerNeedsPreview, which is true only for the
// dialog that adds a preview box.
TFilterFrameValues noiseFrame(bool previewBox)
{
    TFilterFrameValues values;
    values.width = 350;
    values.minimumPolicy = true;
    values.period = 100;
    values.idleDelay = 500;
    values.timerNeedsPreview = previewBox;
    values.previewOnShow = true;
    return values;
}

} // namespace

TFilterDialogPlace DialogFilterNoise::s_place;
// Holds the raw slider position and not the fraction given to the filter: 50 stands for 50 / 255,
// about 0.196.
int DialogFilterNoise::s_strength = 50;

DialogFilterNoise::DialogFilterNoise(QWidget* parent) : DialogFilterFrame(parent, &s_place, noiseFrame(false))
{
    m_slider = new QSliderHD;
    m_slider->setRange(1, 255);
    // The stored value goes in before the connections are made, so restoring it neither runs
    // onValueChange nor marks the dialog changed. The label is therefore filled by hand at the
    // end.
    m_slider->setValue(s_strength);
    m_label = new QLabel;
    addRow({{new QLabel(text(1)), 1}, {m_slider, 1}, {m_label, 1}});
    m_type = new QComboBox;
    // The order of the items matters: the index of the chosen one goes unchanged to the filter as
    // its type, 0 for text 3 and 1 for text 4.
    m_type->addItem(text(3));
    m_type->addItem(text(4));
    addRow({{new QLabel(text(2)), 1}, {m_type, 2}});
    connect(m_slider, &QSlider::valueChanged, this, &DialogFilterNoise::onValueChange);
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DialogFilterNoise::onCombo);
    finishFrame(text(0));
    updateValueLabel();
}

QString DialogFilterNoise::text(int n)
{
    return textFilter(1600 + n);
}

// The slider starts at 1, so the result runs from about 0.004 to 1.0 and is never 0.
double DialogFilterNoise::strength() const
{
    return m_slider->value() / 255.0;
}

void DialogFilterNoise::updateValueLabel()
{
    m_label->setText(QString::number(m_slider->value()));
}

void DialogFilterNoise::onValueChange(int value)
{
    updateValueLabel();
    markChanged();
    s_strength = value;
}

void DialogFilterNoise::onCombo(int)
{
    markChanged();
}

void DialogFilterNoise::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    vask::PreviewFilterNoise(canvas->mangaCanvas(), strength(), m_type->currentIndex());
    canvas->repaintDirty();
    clearDirty();
}

void DialogFilterNoise::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    // The handle returned here has to reach EndWaitCursor, so no early return may be added between
    // the two calls.
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    benchBegin();
    vask::DoFilterNoise(canvas->mangaCanvas(), strength(), m_type->currentIndex());
    canvas->repaintDirty();
    benchEnd(QStringLiteral("Noise: "));
    vask::EndWaitCursor(previous);
}

TFilterDialogPlace DialogFilterUnsharpMask::s_place;
// A slider position from 0 to 200, not a radius.
int DialogFilterUnsharpMask::s_radiusPos = 0;
int DialogFilterUnsharpMask::s_amount = 100;

DialogFilterUnsharpMask::DialogFilterUnsharpMask(QWidget* parent)
    : DialogFilterFrame(parent, &s_place, noiseFrame(true))
{
    // The points pair a fraction of the slider's travel with a radius. The first 40 % covers 0.5
    // to 10 and the last 15 % covers 100 to 300, which gives small radii the finer steps. Position
    // 80 of 200 lies at 0.4, the point for radius 10.
    m_map.Add(0, 0.5);
    m_map.Add(0.4, 10);
    m_map.Add(0.6, 50);
    m_map.Add(0.85, 100);
    m_map.Add(1, 300);
    m_radius = new QSlider(Qt::Horizontal);
    m_radius->setRange(0, kUnsharpSliderMax);
    m_radiusLabel = new QLabel;
    addRow({{new QLabel(text(1)), 1}, {m_radius, 5}, {m_radiusLabel, 1}});
    m_amount = new QSlider(Qt::Horizontal);
    m_amount->setRange(1, 300);
    m_amount->setValue(s_amount);
    m_amountLabel = new QLabel;
    addRow({{new QLabel(text(2)), 1}, {m_amount, 5}, {m_amountLabel, 1}});
    // Needs the points of m_map, so it must come after they are added. Until a place is remembered
    // the slider starts at the position for radius 1.0, afterwards at the stored position. The
    // cast drops the fraction of a position, so the radius read back can lie slightly below 1.0.
    if (!s_place.remembered)
        s_radiusPos = static_cast<int>(m_map.Unmap(1.0, kUnsharpSliderMax));
    m_radius->setValue(s_radiusPos);
    addPreviewBox(text(3));
    connect(m_radius, &QSlider::valueChanged, this, &DialogFilterUnsharpMask::onValueChange);
    connect(m_amount, &QSlider::valueChanged, this, &DialogFilterUnsharpMask::onValueChange);
    finishFrame(text(0));
    updateLabels();
}

QString DialogFilterUnsharpMask::text(int n)
{
    return textFilter(500 + n);
}

double DialogFilterUnsharpMask::radius() const
{
    return m_map.Map(m_radius->value(), kUnsharpSliderMax);
}

// A percentage from 1 to 300, handed to the filter as it stands and not divided by 100.
int DialogFilterUnsharpMask::amount() const
{
    return m_amount->value();
}

void DialogFilterUnsharpMask::updateLabels()
{
    m_radiusLabel->setText(radiusText(radius()));
    m_amountLabel->setText(QString::number(amount()) + QStringLiteral(" %"));
}

// Serves both sliders, so it ignores its argument, which may be a radius position or an amount,
// and reads both controls instead.
void DialogFilterUnsharpMask::onValueChange(int)
{
    updateLabels();
    markChanged();
    s_radiusPos = m_radius->value();
    s_amount = amount();
}

void DialogFilterUnsharpMask::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    // Clearing the box has to take the filtered picture off the canvas again, so that case resets
    // the preview and shares the repaint below.
    if (previewChecked())
        vask::PreviewFilterUnsharpMask(canvas->mangaCanvas(), radius(), amount());
    else
        vask::ResetFilterPreview(canvas->mangaCanvas());
    canvas->repaintDirty();
    clearDirty();
}

void DialogFilterUnsharpMask::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    processTimed(canvas, QStringLiteral("UnsharpMask: "), true,
                 [&] { vask::DoFilterUnsharpMask(canvas->mangaCanvas(), radius(), amount(), reportProgress); });
    vask::EndWaitCursor(previous);
}
