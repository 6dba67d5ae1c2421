/*
 * Builds three dialogs that turn slider positions into colour filter parameters. The slider slots
 * write their label and call markChanged, leaving the preview to the frame, while the colour space
 * combo and the balance reset preview directly. Preview and apply read the same sliders, through
 * values() and amounts() where a conversion is needed, so both work from the same numbers. Slider
 * positions start afresh in each dialog; the chosen colour space is kept.
 */
#include "canvas_dialogs/filter/dialog_filter_colour.h"

#include "_manga/filter/filter_colour_ops.h"
#include "_manga/filter/filter_previews.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "controls/small_widgets.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The idle delay is the caller's choice: colour balance asks for 400, the other two dialogs for
// 50.
TFilterFrameValues colourFrame(uint32_t idleDelay, bool minimumPolicy)
{
    TFilterFrameValues values;
    values.width = 500;
    values.minimumPolicy = minimumPolicy;
    values.period = 100;
    values.idleDelay = idleDelay;
    return values;
}

// The orientation is set because a default-built QSlider is vertical. The range comes before the
// value because setValue clamps: with the default maximum of 99, a start value of 100 would become
// 99.
template <class TSlider>
TSlider* rangedSlider(int low, int high, int value)
{
    auto* slider = new TSlider;
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(low, high);
    slider->setValue(value);
    return slider;
}

} // namespace

TFilterDialogPlace DialogFilterBright::s_place;

DialogFilterBright::DialogFilterBright(QWidget* parent) : DialogFilterFrame(parent, &s_place, colourFrame(50, true))
{
    m_bright = rangedSlider<QSlider>(-100, 100, 0);
    m_contrast = rangedSlider<QSlider>(-100, 100, 0);
    m_brightLabel = new QLabel(QStringLiteral("0"));
    m_contrastLabel = new QLabel(QStringLiteral("0"));
    addRow({{new QLabel(textFilter(1701)), 2}, {m_bright, 6}, {m_brightLabel, 1}});
    addRow({{new QLabel(textFilter(1702)), 2}, {m_contrast, 6}, {m_contrastLabel, 1}});
    addPreviewBox(textFilter(1703));
    // Connected after the start values are set, so building the dialog does not mark it as
    // changed.
    connect(m_bright, &QSlider::valueChanged, this, &DialogFilterBright::onBrightChange);
    connect(m_contrast, &QSlider::valueChanged, this, &DialogFilterBright::onContrastChange);
    finishFrame(textFilter(1700));
}

void DialogFilterBright::onBrightChange(int value)
{
    m_brightLabel->setText(signedText(value));
    markChanged();
}

void DialogFilterBright::onContrastChange(int value)
{
    m_contrastLabel->setText(signedText(value));
    markChanged();
}

void DialogFilterBright::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    // An unticked box takes the preview back, and the repaint below then shows the canvas without
    // it.
    if (previewChecked())
        vask::PreviewFilterBrightness(canvas->mangaCanvas(), m_bright->value(), m_contrast->value());
    else
        vask::ResetFilterPreview(canvas->mangaCanvas());
    canvas->repaintDirty();
    // The current slider values have been dealt with, so the pending change is cleared.
    clearDirty();
}

void DialogFilterBright::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    processTimed(canvas, QStringLiteral("Bright: "), true, [&] {
        vask::DoFilterBrightness(canvas->mangaCanvas(), m_bright->value(), m_contrast->value(), reportProgress);
    });
}

TFilterDialogPlace DialogFilterHue::s_place;
int DialogFilterHue::s_space = 0;

DialogFilterHue::DialogFilterHue(QWidget* parent) : DialogFilterFrame(parent, &s_place, colourFrame(50, true))
{
    m_space = new QComboBox;
    // The order is fixed by updatePreview and apply, which test the index: 0 is HCL, 1 is HSL and
    // the remaining one HSV.
    m_space->addItems({QStringLiteral("HCL"), QStringLiteral("HSL"), QStringLiteral("HSV")});
    m_space->setCurrentIndex(s_space);
    addRow({{new QLabel(textFilter(104)), 2}, {m_space, 4}});
    m_hue = rangedSlider<QSliderHD>(-180, 180, 0);
    // Here and for brightness, 100 is the neutral middle: the slots show the value less 100, so
    // 100 reads as 0 and 130 as a change of 30.
    m_saturation = rangedSlider<QSliderHD>(0, 200, 100);
    m_brightness = rangedSlider<QSliderHD>(0, 200, 100);
    m_hueLabel = new QLabel(QStringLiteral("0"));
    m_saturationLabel = new QLabel(QStringLiteral("0"));
    m_brightnessLabel = new QLabel(QStringLiteral("0"));
    addRow({{new QLabel(textFilter(100)), 2}, {m_hue, 8}, {m_hueLabel, 1}});
    addRow({{new QLabel(textFilter(101)), 2}, {m_saturation, 8}, {m_saturationLabel, 1}});
    addRow({{new QLabel(textFilter(102)), 2}, {m_brightness, 8}, {m_brightnessLabel, 1}});
    // activated fires for a choice by the user, even of the same item, and not for setCurrentIndex
    // in code.
    connect(m_space, QOverload<int>::of(&QComboBox::activated), this, &DialogFilterHue::onColorSpace);
    connect(m_hue, &QSlider::valueChanged, this, &DialogFilterHue::onHueChange);
    connect(m_saturation, &QSlider::valueChanged, this, &DialogFilterHue::onSChange);
    connect(m_brightness, &QSlider::valueChanged, this, &DialogFilterHue::onVChange);
    finishFrame(textFilter(103));
}

// Fills both forms at once, so the callers only pick the fields their colour space takes: floats
// for HCL, integers for HSL and HSV.
THueValues DialogFilterHue::values() const
{
    THueValues out;
    // Negative hues wrap into the upper half of the circle: -30 becomes 330. Both slider ends,
    // -180 and 180, give 180.
    out.hue = m_hue->value() < 0 ? m_hue->value() + 360 : m_hue->value();
    out.hueF = static_cast<float>(out.hue);
    out.saturation = m_saturation->value();
    out.brightness = m_brightness->value();
    // Maps 0..200 to -1..1 around the neutral 100: 130 gives 0.3 and 0 gives -1.
    out.saturationF = static_cast<float>((out.saturation - 100) / 100.0);
    out.brightnessF = static_cast<float>((out.brightness - 100) / 100.0);
    return out;
}

void DialogFilterHue::onColorSpace(int index)
{
    // Remembered for the next dialog; the preview follows at once, without the sliders' idle wait.
    s_space = index;
    updatePreview();
}

void DialogFilterHue::onHueChange(int value)
{
    m_hueLabel->setText(signedText(value));
    markChanged();
}

void DialogFilterHue::onSChange(int value)
{
    m_saturationLabel->setText(signedText(value - 100));
    markChanged();
}

void DialogFilterHue::onVChange(int value)
{
    m_brightnessLabel->setText(signedText(value - 100));
    markChanged();
}

void DialogFilterHue::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    const THueValues v = values();
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    if (m_space->currentIndex() == 0)
        vask::PreviewFilterHCL(manga, v.hueF, v.saturationF, v.brightnessF);
    else if (m_space->currentIndex() == 1)
        vask::PreviewFilterHLS2(manga, v.hue, v.saturation, v.brightness);
    else
        vask::PreviewFilterHSV(manga, v.hue, v.saturation, v.brightness);
    canvas->repaintDirty();
}

void DialogFilterHue::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    // Taken once before the timed run, so the whole run uses one set of values.
    const THueValues v = values();
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    const int space = m_space->currentIndex();
    processTimed(canvas, QStringLiteral("Hue: "), true, [&] {
        if (space == 0)
            vask::DoFilterHCL(manga, v.hueF, v.saturationF, v.brightnessF, reportProgress);
        else if (space == 1)
            vask::DoFilterHLS2(manga, v.hue, v.saturation, v.brightness, reportProgress);
        else
            vask::DoFilterHSV(manga, v.hue, v.saturation, v.brightness, reportProgress);
    });
}

TFilterDialogPlace DialogFilterColorBalance::s_place;

DialogFilterColorBalance::DialogFilterColorBalance(QWidget* parent)
    : DialogFilterFrame(parent, &s_place, colourFrame(400, false))
{
    // The left text names a slider's negative end, the right text its positive end. The row order
    // must match amounts(), which reads the rows as red, green and blue.
    const int leftIds[3] = {204, 205, 206};
    const int rightIds[3] = {201, 202, 203};
    for (int row = 0; row < 3; ++row) {
        m_sliders[row] = rangedSlider<QSlider>(-255, 255, 0);
        m_labels[row] = new QLabel(QStringLiteral("0"));
        addRow({{new QLabel(textColorBalance(leftIds[row])), 2},
                {m_sliders[row], 6},
                {new QLabel(textColorBalance(rightIds[row])), 2},
                {m_labels[row], 1}});
    }
    auto* resetRow = new QHBoxLayout;
    auto* reset = new QPushButton(textColorBalance(207));
    resetRow->addStretch();
    resetRow->addWidget(reset);
    m_layout->addLayout(resetRow);
    connect(m_sliders[0], &QSlider::valueChanged, this, &DialogFilterColorBalance::onSlider1Change);
    connect(m_sliders[1], &QSlider::valueChanged, this, &DialogFilterColorBalance::onSlider2Change);
    connect(m_sliders[2], &QSlider::valueChanged, this, &DialogFilterColorBalance::onSlider3Change);
    connect(reset, &QPushButton::clicked, this, &DialogFilterColorBalance::onReset);
    finishFrame(textColorBalance(200));
}

// Splits each signed slider into two amounts that are never negative, at most one of them above 0:
// -40 on the first slider gives cyan 40 and red 0, while 0 gives 0 for both.
vask::TColorBalanceParam DialogFilterColorBalance::amounts() const
{
    const int red = m_sliders[0]->value();
    const int green = m_sliders[1]->value();
    const int blue = m_sliders[2]->value();
    vask::TColorBalanceParam out;
    out.m_red = red > 0 ? red : 0;
    out.m_cyan = red < 0 ? -red : 0;
    out.m_green = green > 0 ? green : 0;
    out.m_magenta = green < 0 ? -green : 0;
    out.m_blue = blue > 0 ? blue : 0;
    out.m_yellow = blue < 0 ? -blue : 0;
    return out;
}

// Common to the three slots below: valueChanged carries the value but not the row, so each slider
// has its own slot to supply it.
void DialogFilterColorBalance::sliderChanged(int row)
{
    m_labels[row]->setText(QString::number(m_sliders[row]->value()));
    markChanged();
}

void DialogFilterColorBalance::onSlider1Change(int)
{
    sliderChanged(0);
}

void DialogFilterColorBalance::onSlider2Change(int)
{
    sliderChanged(1);
}

void DialogFilterColorBalance::onSlider3Change(int)
{
    sliderChanged(2);
}

void DialogFilterColorBalance::onReset(bool)
{
    // A slider not yet at 0 emits valueChanged, so its label follows through sliderChanged without
    // being set here.
    for (QSlider* slider : m_sliders)
        slider->setValue(0);
    // Shows the reset at once; the slider signals alone would only mark the dialog as changed.
    updatePreview();
}

void DialogFilterColorBalance::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    vask::PreviewFilterBalance(canvas->mangaCanvas(), amounts());
    canvas->onUpdateDirty();
}

void DialogFilterColorBalance::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    // amounts() is called inside the run, so the sliders are read when the filter starts.
    processTimed(canvas, QStringLiteral("ColorBalance: "), false,
                 [&] { vask::DoFilterBalance(canvas->mangaCanvas(), amounts(), reportProgress); });
}
