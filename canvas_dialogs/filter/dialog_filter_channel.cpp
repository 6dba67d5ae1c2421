/*
 * Rebuilds the four colour channels from chosen source indices. The static s_sources is the shared
 * state: combo changes write it, the preview and apply read it, and it outlasts the dialog.
 * Presets and the reset go through setSources, which moves the combos and so sets off their change
 * slot as well.
 */
#include "canvas_dialogs/filter/dialog_filter_channel.h"

#include "_manga/filter/filter_colour_ops.h"
#include "canvas_window/widget_canvas.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TFilterFrameValues channelFrame()
{
    TFilterFrameValues values;
    values.width = 250;
    values.previewOnShow = true;
    return values;
}

// Source indices for alpha, red, green and blue of presets 1 to 5.
const int kChannelPresets[5][4] = {{9, 1, 8, 8}, {9, 8, 2, 8}, {9, 8, 8, 3}, {11, 8, 8, 8}, {0, 10, 10, 10}};
const int kChannelIdentity[4] = {0, 1, 2, 3};

// The order gives the indices their meaning, for the presets as for the filter: preset 1, {9, 1,
// 8, 8}, reads as A = 255, R = R, G = 0, B = 0.
QStringList channelSources()
{
    return {QStringLiteral("A"),       QStringLiteral("R"),       QStringLiteral("G"),       QStringLiteral("B"),
            QStringLiteral("255 - A"), QStringLiteral("255 - R"), QStringLiteral("255 - G"), QStringLiteral("255 - B"),
            QStringLiteral("0"),       QStringLiteral("255"),     textFilter(301),           textFilter(302)};
}

} // namespace

TFilterDialogPlace DialogFilterChannelOp::s_place;
int DialogFilterChannelOp::s_sources[4] = {0, 1, 2, 3};

DialogFilterChannelOp::DialogFilterChannelOp(QWidget* parent) : DialogFilterFrame(parent, &s_place, channelFrame())
{
    const char* const names[4] = {"A =", "R =", "G =", "B ="};
    for (int channel = 0; channel < 4; ++channel) {
        m_sources[channel] = new QComboBox;
        m_sources[channel]->setMaxVisibleItems(20);
        m_sources[channel]->addItems(channelSources());
        m_sources[channel]->setCurrentIndex(s_sources[channel]);
        addRow({{new QLabel(QLatin1String(names[channel])), 1}, {m_sources[channel], 2}});
    }
    auto* resetRow = new QHBoxLayout;
    auto* reset = new QPushButton(textFilter(303));
    resetRow->addStretch();
    resetRow->addWidget(reset, 2);
    m_layout->addLayout(resetRow);
    m_preset = new QComboBox;
    // Item 0 stands for no preset, so preset n sits at combo index n and in row n - 1 of the
    // table.
    m_preset->addItem(QStringLiteral("---"));
    for (int id = 310; id <= 314; ++id)
        m_preset->addItem(textFilter(id));
    addRow({{new QLabel(textFilter(304)), 1}, {m_preset, 2}});
    for (QComboBox* combo : m_sources)
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &DialogFilterChannelOp::onComboChanged);
    connect(m_preset, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DialogFilterChannelOp::onComboPreset);
    connect(reset, &QPushButton::clicked, this, &DialogFilterChannelOp::onReset);
    finishFrame(textFilter(300));
}

// Each combo that really moves emits its signal, and onComboChanged then copies all four combos
// back and previews. From the identity to {9, 1, 8, 8} the static passes through {9, 1, 2, 3} and
// {9, 1, 8, 3}; channels not yet reached hold their old value until their turn.
void DialogFilterChannelOp::setSources(const int sources[4])
{
    for (int channel = 0; channel < 4; ++channel) {
        s_sources[channel] = sources[channel];
        m_sources[channel]->setCurrentIndex(sources[channel]);
    }
}

void DialogFilterChannelOp::onComboChanged(int)
{
    for (int channel = 0; channel < 4; ++channel)
        s_sources[channel] = m_sources[channel]->currentIndex();
    updatePreview();
}

void DialogFilterChannelOp::onComboPreset(int index)
{
    // Index 0 leaves the four sources as they are.
    if (index >= 1 && index <= 5)
        setSources(kChannelPresets[index - 1]);
    updatePreview();
}

void DialogFilterChannelOp::onReset(bool)
{
    setSources(kChannelIdentity);
    // If a preset was selected, this runs onComboPreset with 0, which keeps the identity just set.
    m_preset->setCurrentIndex(0);
    updatePreview();
}

void DialogFilterChannelOp::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    // The arguments go in the order alpha, red, green, blue, as in s_sources.
    vask::PreviewFilterChannelOp(canvas->mangaCanvas(), s_sources[0], s_sources[1], s_sources[2], s_sources[3]);
    canvas->repaintDirty();
}

void DialogFilterChannelOp::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    processTimed(canvas, QStringLiteral("ChannelOp: "), false, [&] {
        vask::DoFilterChannelOp(canvas->mangaCanvas(), s_sources[0], s_sources[1], s_sources[2], s_sources[3]);
    });
}
