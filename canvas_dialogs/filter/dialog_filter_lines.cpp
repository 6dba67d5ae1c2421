/*
 * Builds three effect-line dialogs from tables of slider rows and turns their values into line
 * records for preview and apply. The shared base keeps sliders, labels, rows and remembered values
 * in step by index; a slider move only updates the labels and marks a change, while a release
 * previews and stores. Each dialog's getParam() fills a record and seeds the random generator, and
 * preview and apply both go through it. Values and seed live in static memory per class, so they
 * outlast the dialog.
 */
#include "canvas_dialogs/filter/dialog_filter_lines.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/effect_lines.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/select_mask.h"
#include "canvas_dialogs/filter/effect_line_render.h"
#include "canvas_dialogs/filter/line_pickers.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"
#include "canvas_window/widget_canvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

using TRow = TLineSliderRow;

// In this table and the next two, a row's position is its meaning: fillCommon() reads rows 0 to 4
// by index and the getParam() methods read the ones after them. Inserting or moving a row shifts
// what those calls read.
const std::vector<TRow> kConcentRows = {
    {1101, 1, 70, TRow::PERCENT}, {1102, 0, 20, TRow::PERCENT}, {1103, 1, 10, TRow::PIXELS},
    {1104, 3, 50, TRow::PERCENT}, {1105, 0, 0, TRow::PERCENT},  {1106, -100, 0, TRow::ASPECT},
};
const std::vector<TRow> kRyusenRows = {
    {1201, 1, 70, TRow::PERCENT}, {1202, 0, 20, TRow::PERCENT}, {1203, 1, 10, TRow::PIXELS},
    {1204, 3, 50, TRow::PERCENT}, {1205, 0, 0, TRow::PERCENT},
};
const std::vector<TRow> kUrchinRows = {
    {1301, 1, 50, TRow::PERCENT}, {1302, 0, 20, TRow::PERCENT}, {1303, 1, 5, TRow::PIXELS},
    {1304, 3, 30, TRow::PERCENT}, {1305, 0, 0, TRow::PERCENT},  {1306, 0, 0, TRow::PERCENT},
    {1307, 0, 50, TRow::PERCENT},
};

TFilterFrameValues lineFrame(int width)
{
    TFilterFrameValues values;
    values.width = width;
    values.period = 50;
    values.idleDelay = 150;
    values.previewOnShow = true;
    values.tickWaitCursor = false;
    return values;
}

QString valueText(const TRow& row, int value)
{
    switch (row.suffix) {
    case TRow::PERCENT:
        return QStringLiteral("%1 %").arg(value);
    case TRow::PIXELS:
        return QStringLiteral("%1 px").arg(value);
    case TRow::ASPECT:
        break;
    }
    return aspectText(value);
}

vask::CMangaDoc* currentDoc()
{
    WidgetCanvas* canvas = filterCanvas();
    return canvas != nullptr ? canvas->mangaCanvas()->GetDoc() : nullptr;
}

// The selection's content bounds when the document has a selection tile.
bool selectionBounds(vask::CMangaDoc* doc, vask::TRect& bounds)
{
    vask::CSelectMask* mask = doc->GetCurrentSelectMask();
    vask::CImageTile8* tiles = mask != nullptr ? mask->GetTilesIfAny() : nullptr;
    // On false, bounds is left unwritten and the callers use the whole document instead.
    if (tiles == nullptr)
        return false;
    bounds = tiles->GetContentBounds();
    return true;
}

// The five rows every kind shares.
void fillCommon(vask::CLineEffect& record, const DialogFilterLine& dialog)
{
    // Percentages become fractions, so 70 is stored as 0.7; the width alone stays in pixels.
    record.m_length = dialog.value(0) / 100.0;
    record.m_lengthRandom = dialog.value(1) / 100.0;
    record.m_width = dialog.value(2);
    record.m_density = dialog.value(3) / 100.0;
    record.m_densityRandom = dialog.value(4) / 100.0;
}

} // namespace

QString aspectText(int value)
{
    if (value == 0)
        return textFilter(1107);
    // The sign goes into the word and the number is shown without it: -30 gives text 1109 followed
    // by "30 %".
    return QStringLiteral("%1  %2 %").arg(textFilter(value > 0 ? 1108 : 1109)).arg(std::abs(value));
}

DialogFilterLine::DialogFilterLine(QWidget* parent, TLineDialogMemory* memory, const std::vector<TRow>& rows,
                                   int width, int titleId, int resetId, int seedId, WidgetLinePicker* picker,
                                   int pickerTextId)
    : DialogFilterFrame(parent, &memory->place, lineFrame(width)), m_picker(picker), m_memory(memory), m_rows(rows)
{
    // Only the first dialog of a class fills the memory; later ones find the values left there.
    // From here on it holds one value per row, which the loops over the slider index rely on.
    if (m_memory->values.empty())
        for (const TRow& row : rows)
            m_memory->values.push_back(row.defaultValue);
    auto* right = new QVBoxLayout;
    for (const TRow& row : rows) {
        auto* slider = new QSliderHD;
        slider->setMinimum(row.minimum);
        slider->setMaximum(100);
        auto* label = new QLabel(QStringLiteral("---"));
        const bool aspect = row.suffix == TRow::ASPECT;
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(textFilter(row.textId)), 3);
        line->addWidget(slider, aspect ? 6 : 8);
        line->addWidget(label, aspect ? 3 : 1);
        right->addLayout(line);
        m_sliders.push_back(slider);
        m_labels.push_back(label);
    }
    // Done before the signals are connected, so that restoring the values does not count as a
    // change.
    setSlidersFromMemory();
    auto* buttons = new QHBoxLayout;
    auto* resetButton = new QPushButton(textFilter(resetId));
    auto* seedButton = new QPushButton(textFilter(seedId));
    buttons->addStretch();
    buttons->addWidget(resetButton);
    buttons->addWidget(seedButton);
    right->addLayout(buttons);
    if (picker != nullptr) {
        auto* left = new QVBoxLayout;
        left->addWidget(picker);
        left->addWidget(new QLabel(textFilter(pickerTextId)));
        left->addStretch();
        auto* columns = new QHBoxLayout;
        columns->addLayout(left);
        columns->addLayout(right);
        m_layout->addLayout(columns);
    } else {
        m_layout->addLayout(right);
    }
    // A drag reports through both sliderMoved and valueChanged, while keys and setValue() report
    // only through valueChanged. onSliderMove() may thus run twice for one step, which just
    // repeats the same labels and mark.
    for (QSliderHD* slider : m_sliders) {
        connect(slider, &QSlider::sliderReleased, this, &DialogFilterLine::onSliderRelease);
        connect(slider, &QSlider::sliderMoved, this, &DialogFilterLine::onSliderMove);
        connect(slider, &QSlider::valueChanged, this, &DialogFilterLine::onSliderMove);
    }
    connect(resetButton, &QPushButton::pressed, this, &DialogFilterLine::onPushReset);
    connect(seedButton, &QPushButton::pressed, this, &DialogFilterLine::onPushSeed);
    finishFrame(textFilter(titleId));
}

void DialogFilterLine::setSlidersFromMemory()
{
    // Once connected, a setValue() that changes a slider runs onSliderMove(). That does not write
    // the memory, so the values still to be read stay intact.
    for (size_t i = 0; i < m_sliders.size(); ++i)
        m_sliders[i]->setValue(m_memory->values[i]);
}

void DialogFilterLine::reset(bool all)
{
    resetCentre();
    if (all) {
        for (size_t i = 0; i < m_rows.size(); ++i)
            m_memory->values[i] = m_rows[i].defaultValue;
        m_memory->seed = 0;
    }
    setSlidersFromMemory();
}

void DialogFilterLine::updateLabels()
{
    for (size_t i = 0; i < m_sliders.size(); ++i)
        m_labels[i]->setText(valueText(m_rows[i], m_sliders[i]->value()));
}

void DialogFilterLine::storeValues()
{
    for (size_t i = 0; i < m_sliders.size(); ++i)
        m_memory->values[i] = m_sliders[i]->value();
}

int DialogFilterLine::value(int row) const
{
    return m_sliders[static_cast<size_t>(row)]->value();
}

void DialogFilterLine::onSliderRelease()
{
    updateLabels();
    updatePreview();
    storeValues();
}

void DialogFilterLine::onSliderMove(int)
{
    updateLabels();
    markChanged();
}

void DialogFilterLine::onPushReset()
{
    reset(true);
    updateLabels();
    // The picker goes back before the preview, because getParam() uses the picked point or angle.
    if (m_picker != nullptr)
        m_picker->resetPoint();
    updatePreview();
}

void DialogFilterLine::onPushSeed()
{
    // Gives 0 to 9999; a clock of 1234567 ms gives seed 4567. The sliders keep their values, so
    // only the random arrangement changes.
    m_memory->seed = static_cast<int>(filterClockMs() % 10000u);
    updatePreview();
}

void DialogFilterLine::showEvent(QShowEvent* event)
{
    DialogFilterFrame::showEvent(event);
    // The labels read "---" after construction, since the sliders were set before their signals
    // were connected.
    updateLabels();
}

void DialogFilterLine::hideEvent(QHideEvent* event)
{
    DialogFilterFrame::hideEvent(event);
    if (m_timerId != 0)
        killTimer(m_timerId);
    // Zeroed so that another hide does not kill a timer to which Qt has since given the same id.
    m_timerId = 0;
}

// ---- focus lines ----

TLineDialogMemory DialogFilterLineConcent::s_memory;
DialogFilterLineConcent* DialogFilterLineConcent::s_dialog = nullptr;

DialogFilterLineConcent::DialogFilterLineConcent(QWidget* parent)
    : DialogFilterLine(parent, &s_memory, kConcentRows, 600, 1100, 1110, 1111,
                       new WidgetLineConcentCenter, 1112),
      m_centre(0, 0)
{
    s_dialog = this;
}

void DialogFilterLineConcent::getParam(vask::CLineConcent& record)
{
    fillCommon(record, *this);
    // Maps -100 to 100 onto -0.75 to 0.75; a slider at 40 gives 0.3.
    record.m_aspect = value(5) / 100.0 * 0.75;
    // Every fill restarts the random sequence from the stored seed, so repeated previews and the
    // final lines start from the same numbers.
    vask::SRand(static_cast<uint32_t>(seed()));
    vask::CMangaDoc* doc = currentDoc();
    if (doc == nullptr)
        return;
    // The picked point is a fraction of the area: with bounds at x 100, width 400 and s_x 0.25 the
    // centre lies at x 200. It is worked out on every fill, so a changed selection moves it;
    // without a document the last centre stays.
    const double px = WidgetLineConcentCenter::s_x;
    const double py = WidgetLineConcentCenter::s_y;
    vask::TRect bounds;
    if (selectionBounds(doc, bounds))
        m_centre = vask::TPointD(bounds.x + bounds.w * px, bounds.y + bounds.h * py);
    else
        m_centre = vask::TPointD(doc->GetWidth() * px, doc->GetHeight() * py);
}

void DialogFilterLineConcent::updatePreview()
{
    previewEffectLines<vask::CLineConcent>(filterCanvas(), [this](vask::CLineConcent& record) {
        // Has to run before m_centre is returned, because it also works out the centre.
        getParam(record);
        return m_centre;
    });
}

void DialogFilterLineConcent::apply()
{
    applyEffectLines<vask::CLineConcent>(filterCanvas(), [this](vask::CLineConcent& record) {
        getParam(record);
        return m_centre;
    }, QString());
}

// ---- parallel lines ----

TLineDialogMemory DialogFilterLineRyusen::s_memory;
DialogFilterLineRyusen* DialogFilterLineRyusen::s_dialog = nullptr;

DialogFilterLineRyusen::DialogFilterLineRyusen(QWidget* parent)
    : DialogFilterLine(parent, &s_memory, kRyusenRows, 500, 1200, 1206, 1207, new WidgetLineRyusenDir,
                       1208)
{
    s_dialog = this;
}

void DialogFilterLineRyusen::getParam(vask::CLineRyusen& record)
{
    fillCommon(record, *this);
    // The direction comes from the picker's static value, not from a slider row.
    record.m_angle = WidgetLineRyusenDir::angle();
    vask::SRand(static_cast<uint32_t>(seed()));
}

void DialogFilterLineRyusen::updatePreview()
{
    previewEffectLines<vask::CLineRyusen>(filterCanvas(), [this](vask::CLineRyusen& record) {
        getParam(record);
        return vask::TPointD();
    });
}

void DialogFilterLineRyusen::apply()
{
    applyEffectLines<vask::CLineRyusen>(filterCanvas(), [this](vask::CLineRyusen& record) {
        getParam(record);
        return vask::TPointD();
    }, QStringLiteral("LineRyusen: "));
}

// ---- urchin lines ----

TLineDialogMemory DialogFilterLineUrchin::s_memory;

DialogFilterLineUrchin::DialogFilterLineUrchin(QWidget* parent)
    : DialogFilterLine(parent, &s_memory, kUrchinRows, 500, 1300, 1308, 1309, nullptr, 0), m_centre(0, 0)
{
    // The base constructor cannot do this: a virtual call made there stays in the base class, and
    // m_centre does not exist yet.
    resetCentre();
}

// Runs on construction and on reset, not on each fill, so a selection changed while the dialog is
// open moves the centre only at the next reset. Without a document the previous centre stays.
void DialogFilterLineUrchin::resetCentre()
{
    vask::CMangaDoc* doc = currentDoc();
    if (doc == nullptr)
        return;
    vask::TRect bounds;
    if (selectionBounds(doc, bounds))
        m_centre = vask::TPointD(bounds.x + bounds.w / 2, bounds.y + bounds.h / 2);
    else
        m_centre = vask::TPointD(doc->GetWidth() / 2, doc->GetHeight() / 2);
}

void DialogFilterLineUrchin::getParam(vask::CLineUrchin& record)
{
    fillCommon(record, *this);
    // Row 5 is the aspect in the focus-line table but an offset here; row 6 exists in the urchin
    // table alone.
    record.m_offsetRandom = value(5) / 100.0;
    record.m_fadePos = value(6) / 100.0;
    vask::SRand(static_cast<uint32_t>(seed()));
}

void DialogFilterLineUrchin::updatePreview()
{
    previewEffectLines<vask::CLineUrchin>(filterCanvas(), [this](vask::CLineUrchin& record) {
        getParam(record);
        return m_centre;
    });
}

void DialogFilterLineUrchin::apply()
{
    applyEffectLines<vask::CLineUrchin>(filterCanvas(), [this](vask::CLineUrchin& record) {
        getParam(record);
        return m_centre;
    }, QStringLiteral("LineUrchin: "));
}
