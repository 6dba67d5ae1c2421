/*
 * Draws one repeat of a pattern into a tile and lays it over the canvas as a texture at a chosen
 * angle. makeTile gathers the control values and the two colours, and updatePreview and apply both
 * go through it, so equal settings give them equal tiles. The sliders only mark the dialog
 * changed, whereas a new pattern, colour pair or transparency setting calls updatePreview at once.
 * Pattern, size and density are kept in statics for the next dialog, while the angle starts at 0.
 */
#include "canvas_dialogs/filter/dialog_filter_wagara.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/filter/filter_texture_ops.h"
#include "_manga/kernel/pattern_generators.h"
#include "_manga/image/image_tile.h"
#include "canvas_dialogs/filter/widget_wagara.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// The pattern index for which the density row is enabled. It must match the order of the combo
// box, whose index also goes to DrawWagaraPattern.
const int kPolkaDot = 9;

TFilterFrameValues wagaraFrame()
{
    TFilterFrameValues values;
    values.width = 500;
    values.minimumPolicy = true;
    values.period = 100;
    values.idleDelay = 500;
    values.previewOnShow = true;
    return values;
}

QSliderHD* slider(int minimum, int maximum, int value)
{
    auto* s = new QSliderHD;
    // The range comes before the value because a slider limits a value to its current range, 0 to
    // 99 by default; a stored size of 256 would otherwise become 99.
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

} // namespace

// The generator draws into a flat image, which is then copied into the tiled form that the texture
// filter takes. Callers pass a 0 by 0 tile and leave its size to the copy.
void MakeWagaraTile(vask::CImageTile32& out, int index, int size, uint32_t line, uint32_t ground, int density,
                    bool transparent)
{
    vask::CImage32 flat;
    // Transparency replaces only the ground; the line keeps its colour and alpha.
    vask::DrawWagaraPattern(index, flat, size, line, transparent ? 0u : ground, density, true);
    out.CopyFromImage(flat);
}

TFilterDialogPlace DialogFilterWagara::s_place;
int DialogFilterWagara::s_pattern = 0;
int DialogFilterWagara::s_size = 32;
int DialogFilterWagara::s_density = 40;
DialogFilterWagara* DialogFilterWagara::s_dialog = nullptr;

DialogFilterWagara::DialogFilterWagara(QWidget* parent) : DialogFilterFrame(parent, &s_place, wagaraFrame())
{
    s_dialog = this;
    m_combo = new QComboBox;
    m_combo->setMaxVisibleItems(30);
    // Pattern names take the texts from 0 upwards and the dialog's own words start at 50, so more
    // than 50 patterns would run into them.
    for (int i = 0; i < vask::kWagaraPatternCount; ++i)
        m_combo->addItem(text(i));
    m_combo->setCurrentIndex(s_pattern);
    addRow({{new QLabel(text(51)), 1}, {m_combo, 3}});
    m_strip = new WidgetWagara;
    m_layout->addWidget(m_strip);
    m_size = slider(8, 512, s_size);
    m_sizeLabel = new QLabel;
    addRow({{new QLabel(text(52)), 2}, {m_size, 5}, {m_sizeLabel, 1}});
    m_angle = slider(-180, 180, 0);
    m_angleLabel = new QLabel;
    addRow({{new QLabel(text(57)), 2}, {m_angle, 5}, {m_angleLabel, 1}});
    m_densityName = new QLabel(text(56));
    m_density = slider(0, 100, s_density);
    m_densityLabel = new QLabel;
    addRow({{m_densityName, 2}, {m_density, 5}, {m_densityLabel, 1}});
    // Setting the combo box index does not emit activated, so no slot would bring the density row
    // in line with the remembered pattern.
    setDensityEnabled(s_pattern == kPolkaDot);
    m_transparent = new QCheckBox(text(53));
    m_layout->addWidget(m_transparent);
    auto* exchange = new QPushButton(text(54));
    auto* random = new QPushButton(text(55));
    addRow({{exchange, 0}, {random, 0}});
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &DialogFilterWagara::onComboType);
    connect(m_size, &QSlider::valueChanged, this, &DialogFilterWagara::onSizeChange);
    connect(m_angle, &QSlider::valueChanged, this, &DialogFilterWagara::onRotChange);
    connect(m_density, &QSlider::valueChanged, this, &DialogFilterWagara::onDensityChange);
    connect(m_transparent, &QCheckBox::clicked, this, &DialogFilterWagara::onCheckTransparent);
    connect(exchange, &QPushButton::clicked, this, &DialogFilterWagara::onButtonExchange);
    connect(random, &QPushButton::clicked, this, &DialogFilterWagara::onButtonRandom);
    finishFrame(text(50));
    updateValueLabels();
}

DialogFilterWagara::~DialogFilterWagara()
{
    if (s_dialog == this)
        s_dialog = nullptr;
}

QString DialogFilterWagara::text(int n)
{
    return textFilter(1000 + n);
}

// The slider's -180 to 180 degrees become -pi to pi; 45 gives about 0.785.
double DialogFilterWagara::angle() const
{
    return m_angle->value() / 180.0 * M_PI;
}

bool DialogFilterWagara::usesDensity() const
{
    return m_combo->currentIndex() == kPolkaDot;
}

// Only greys the row out. The value stays, and makeTile passes it on for every pattern.
void DialogFilterWagara::setDensityEnabled(bool enabled)
{
    m_densityName->setEnabled(enabled);
    m_density->setEnabled(enabled);
    m_densityLabel->setEnabled(enabled);
}

void DialogFilterWagara::updateValueLabels()
{
    m_sizeLabel->setText(QString::number(m_size->value()));
    m_angleLabel->setText(QString::number(m_angle->value()));
    m_densityLabel->setText(QString::number(m_density->value()));
}

// The combo box must be set first, because updatePreview reads the pattern from it and not from
// s_pattern. Setting it does not emit activated, so onComboType is not entered again.
void DialogFilterWagara::selectPattern(int index)
{
    m_combo->setCurrentIndex(index);
    s_pattern = index;
    setDensityEnabled(index == kPolkaDot);
    updatePreview();
}

// An index outside the pattern range, such as -1, is dropped without changing anything or drawing
// a preview.
void DialogFilterWagara::selectPatternChecked(int index)
{
    if (index >= 0 && index < vask::kWagaraPatternCount)
        selectPattern(index);
}

void DialogFilterWagara::onSizeChange(int value)
{
    s_size = value;
    updateValueLabels();
    markChanged();
}

void DialogFilterWagara::onRotChange(int)
{
    updateValueLabels();
    markChanged();
}

void DialogFilterWagara::onDensityChange(int value)
{
    s_density = value;
    updateValueLabels();
    markChanged();
}

void DialogFilterWagara::onComboType(int index)
{
    selectPatternChecked(index);
    // Repainted after the selection, so the strip draws with the new pattern already set.
    m_strip->repaint();
}

void DialogFilterWagara::onCheckTransparent(bool)
{
    updatePreview();
}

void DialogFilterWagara::onButtonExchange(bool)
{
    // Only the dialog's own copies change places; the brush keeps its colours.
    std::swap(m_line, m_ground);
    updatePreview();
}

void DialogFilterWagara::onButtonRandom(bool)
{
    // The OR forces the alpha byte to full whatever the random colour holds: 0x00123456 becomes
    // 0xFF123456.
    m_line = vask::GetRandomColor().m_v | 0xFF000000u;
    m_ground = vask::GetRandomColor().m_v | 0xFF000000u;
    updatePreview();
}

void DialogFilterWagara::makeTile(vask::CImageTile32& tile) const
{
    MakeWagaraTile(tile, m_combo->currentIndex(), m_size->value(), m_line, m_ground, m_density->value(),
                   m_transparent->isChecked());
}

void DialogFilterWagara::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    vask::CImageTile32 tile(0, 0);
    makeTile(tile);
    vask::PreviewFilterTexture(canvas->mangaCanvas(), tile, angle());
    canvas->repaintDirty();
}

void DialogFilterWagara::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    // The processing bracket lies inside the wait cursor, and the two are closed in reverse order.
    beginProcessing();
    vask::CImageTile32 tile(0, 0);
    makeTile(tile);
    vask::DoFilterTexture(canvas->mangaCanvas(), tile, angle());
    endProcessing();
    vask::EndWaitCursor(previous);
}

// Takes the brush colours, made opaque, each time the dialog is shown, replacing any exchanged or
// random pair. This comes before the base handler because the frame is set to preview on show and
// that preview needs the colours. When the frame is not ready or there is no brush environment,
// the present colours stay.
void DialogFilterWagara::showEvent(QShowEvent* event)
{
    WidgetCanvas* canvas = filterCanvas();
    const vask::CBrushEnv* env = canvas != nullptr ? canvas->mangaCanvas()->GetDoc()->GetBrushEnv() : nullptr;
    if (m_ready && env != nullptr) {
        m_line = env->GetForeColor() | 0xFF000000u;
        m_ground = env->GetBackColor() | 0xFF000000u;
    }
    DialogFilterFrame::showEvent(event);
}
