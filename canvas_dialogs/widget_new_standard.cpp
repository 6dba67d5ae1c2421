/*
 * Keeps a canvas size in two forms, the text in the fields and whole pixels in m_width and
 * m_height, and brings them in step when the user types, changes the resolution or picks a paper
 * preset. Edits go through the inherited size-field pair, while a preset writes text, units and
 * pixels itself. Typing a size or changing the resolution sets the paper combo back to its blank
 * first item. The constructor also registers the page in g_currentStandard, through which
 * setNewStandardBGIndex reaches it.
 */
#include "canvas_dialogs/widget_new_standard.h"

#include "_manga/core/maths.h"
#include "_manga/image/qt_bridge.h"
#include "canvas_dialogs/widget_bg.h"
#include "dialogs/size_units.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace {

// Message ids of the page's texts.
enum {
    kTextWidth = 0,
    kTextHeight = 1,
    kTextInitialLayer = 3,
    kTextColorLayer = 4,
    kTextGreyLayer = 5,
    kTextPaperSize = 6,
    kTextLineStickers = 7,
    kTextPostcard = 8,
    kTextExchange = 9,
    kTextHistory = 19,
    kTextResolution = 21,
    kTextBackground = 22,
    kTextTransparent = 23,
    kTextColor = 24,
    kTextDeleteHistory = 40,
    kTextBusinessCard = 41,
    kTextTradingCard = 42,
    kTextTradingCardSmall = 43,
    kNoText = -1
};

// A paper-size preset: text-table entry (or none) and literal, the field texts and their unit.
struct TPaperPreset {
    int textId;
    const char* literal;
    const char* width;
    const char* height;
    int unit;
};

// The row number is also the item index in the paper combo, so onTemplateSelect can look up its
// argument here directly. Row 0 is the blank item that stands for a size of the user's own; its
// null texts are never read, because that slot ignores index 0.
const TPaperPreset kPaperPresets[] = {
    {kNoText, "", nullptr, nullptr, kUnitPixel},
    {kNoText, "A2 (420 * 594 mm)", "42.0", "59.4", kUnitCm},
    {kNoText, "A3 (297 * 420 mm)", "29.7", "42.0", kUnitCm},
    {kNoText, "A4 (210 * 297 mm)", "21.0", "29.7", kUnitCm},
    {kNoText, "A5 (148 * 210 mm)", "14.8", "21.0", kUnitCm},
    {kNoText, "A6 (105 * 148 mm)", "10.5", "14.8", kUnitCm},
    {kNoText, "B2 (515 * 728 mm)", "51.5", "72.8", kUnitCm},
    {kNoText, "B3 (364 * 515 mm)", "36.4", "51.5", kUnitCm},
    {kNoText, "B4 (257 * 364 mm)", "25.7", "36.4", kUnitCm},
    {kNoText, "B5 (182 * 257 mm)", "18.2", "25.7", kUnitCm},
    {kNoText, "B6 (128 * 182 mm)", "12.8", "18.2", kUnitCm},
    {kTextPostcard, " (100mm * 148mm)", "10.0", "14.8", kUnitCm},
    {kTextLineStickers, " (x1)", "370", "320", kUnitPixel},
    {kTextLineStickers, " (x2)", "740", "640", kUnitPixel},
    {kTextLineStickers, " (x4)", "1480", "1280", kUnitPixel},
    {kNoText, "L (127 * 89 mm)", "12.7", "8.9", kUnitCm},
    {kNoText, "2L (178 * 127 mm)", "17.8", "12.7", kUnitCm},
    {kNoText, "KG (152 * 102 mm)", "15.2", "10.2", kUnitCm},
    {kTextBusinessCard, " (91mm * 55mm)", "9.1", "5.5", kUnitCm},
    {kTextTradingCard, " (63mm * 88mm)", "6.3", "8.8", kUnitCm},
    {kTextTradingCardSmall, " (59mm * 86mm)", "5.9", "8.6", kUnitCm},
};

constexpr int kPaperVisibleItems = 25;

WidgetNewStandard* g_currentStandard = nullptr;

QLabel* textLabel(int id)
{
    return new QLabel(textNewCanvas(id));
}

// A preset text in whole pixels: centimetres at the resolution, pixels truncated.
int presetPixels(const QString& text, int unit, int dpi)
{
    bool ok = false;
    const double value = ReadSizeNumber(text, &ok);
    // At 350 dpi the A4 width "21.0" gives 21.0 / 2.54 * 350, about 2894 pixels, while a pixel
    // preset such as "370" stays 370 at whatever resolution.
    return unit == kUnitCm ? vask::CmToPixel(value, dpi) : static_cast<int>(value);
}

} // namespace

WidgetNewStandard* WidgetNewStandard::current()
{
    return g_currentStandard;
}

void setNewStandardBGIndex(int index)
{
    if (g_currentStandard != nullptr)
        g_currentStandard->bgCombo()->setCurrentIndex(index);
}

WidgetNewStandard::WidgetNewStandard(QWidget* parent)
    : QWidget(parent), CSizeFieldPair(this), m_comboPaper(new QComboBox), m_comboLayer(new QComboBox),
      m_buttonExchange(new QPushButton(textNewCanvas(kTextExchange))), m_comboBG(new QComboBox),
      m_swatch(new WidgetBG), m_historyView(new QListView),
      m_buttonDelete(new QPushButton(textNewCanvas(kTextDeleteHistory))), m_historyModel(new QStringListModel(this))
{
    g_currentStandard = this;
    fillPaperCombo();
    m_comboLayer->addItem(textNewCanvas(kTextColorLayer));
    m_comboLayer->addItem(textNewCanvas(kTextGreyLayer));
    m_comboBG->addItem(textNewCanvas(kTextTransparent));
    m_comboBG->addItem(textNewCanvas(kTextColor));
    m_comboBG->setCurrentIndex(0);
    m_historyView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    buildRows();
    updateHistoryList();
    // Connected last, so that filling the combos above, which moves the paper combo from no item
    // to item 0, runs no slot while the page is being built.
    connectSlots();
}

WidgetNewStandard::~WidgetNewStandard()
{
    // A newer page may have taken over the pointer, so only the page it still names clears it;
    // otherwise destroying the older page would lose the newer one.
    if (g_currentStandard == this)
        g_currentStandard = nullptr;
}

void WidgetNewStandard::fillPaperCombo()
{
    for (const TPaperPreset& preset : kPaperPresets) {
        const QString literal = QString::fromUtf8(preset.literal);
        m_comboPaper->addItem(preset.textId == kNoText ? literal : textNewCanvas(preset.textId) + literal);
    }
    m_comboPaper->setMaxVisibleItems(kPaperVisibleItems);
}

void WidgetNewStandard::buildRows()
{
    auto* page = new QVBoxLayout(this);
    auto addRow = [page](std::initializer_list<std::pair<QWidget*, int>> cells) { return AddPageRow(page, cells); };
    addRow({{textLabel(kTextWidth), 1}, {m_editWidth, 1}, {m_comboUnitX, 1}});
    addRow({{textLabel(kTextHeight), 1}, {m_editHeight, 1}, {m_comboUnitY, 1}});
    addRow({{nullptr, 1}, {m_buttonExchange, 2}});
    addRow({{textLabel(kTextPaperSize), 1}, {m_comboPaper, 2}});
    addRow({{textLabel(kTextResolution), 1}, {m_comboDpi, 1}, {new QLabel(QStringLiteral("dpi")), 1}});
    addRow({{textLabel(kTextInitialLayer), 1}, {m_comboLayer, 2}});
    addRow({{textLabel(kTextBackground), 4}, {m_comboBG, 5}, {m_swatch, 3}});
    QLabel* history = textLabel(kTextHistory);
    QHBoxLayout* historyRow = addRow({{history, 1}, {m_historyView, 2}});
    // Without this the caption would sit at half the height of the taller list instead of beside
    // its first lines.
    historyRow->setAlignment(history, Qt::AlignTop);
    addRow({{nullptr, 1}, {m_buttonDelete, 2}});
    page->addStretch(0);
}

void WidgetNewStandard::connectSlots()
{
    // textEdited and activated are emitted for user actions only, so code may set the fields and
    // unit combos without running these slots. currentIndexChanged and editTextChanged also fire
    // on changes made by code: resetting the paper combo comes back into onTemplateSelect, and
    // setEditText in onHistoryClick comes back into onDpiChanged.
    connect(m_editWidth, SIGNAL(textEdited(QString)), this, SLOT(onWidthKeyUp()));
    connect(m_editHeight, SIGNAL(textEdited(QString)), this, SLOT(onHeightKeyUp()));
    connect(m_comboUnitX, SIGNAL(activated(int)), this, SLOT(onUnitXChanged(int)));
    connect(m_comboUnitY, SIGNAL(activated(int)), this, SLOT(onUnitYChanged(int)));
    connect(m_comboDpi, SIGNAL(editTextChanged(QString)), this, SLOT(onDpiChanged(QString)));
    connect(m_comboDpi, SIGNAL(activated(int)), this, SLOT(onDpiChanged2(int)));
    connect(m_comboPaper, SIGNAL(currentIndexChanged(int)), this, SLOT(onTemplateSelect(int)));
    connect(m_buttonExchange, SIGNAL(pressed()), this, SLOT(onExchange()));
    connect(m_historyView, SIGNAL(clicked(QModelIndex)), this, SLOT(onHistoryClick(QModelIndex)));
    connect(m_comboBG, SIGNAL(activated(int)), this, SLOT(onComboBG(int)));
    connect(m_buttonDelete, SIGNAL(pressed()), this, SLOT(onHistoryDelete()));
}

// ---- getters and setters ----

int WidgetNewStandard::getLayerIndex() const
{
    return m_comboLayer->currentIndex();
}

int WidgetNewStandard::getBGIndex() const
{
    return m_comboBG->currentIndex();
}

uint32_t WidgetNewStandard::getBGColor() const
{
    return m_swatch->color();
}

void WidgetNewStandard::setLayerIndex(int index)
{
    m_comboLayer->setCurrentIndex(index);
}

// ---- slots ----

void WidgetNewStandard::onWidthKeyUp()
{
    readWidth();
    // A typed width need no longer match the chosen preset. If one was selected, this runs
    // onTemplateSelect with 0, which returns at once and leaves the typed text alone.
    m_comboPaper->setCurrentIndex(0);
}

void WidgetNewStandard::onHeightKeyUp()
{
    readHeight();
    m_comboPaper->setCurrentIndex(0);
}

void WidgetNewStandard::onUnitXChanged(int unit)
{
    showWidthIn(unit);
}

void WidgetNewStandard::onUnitYChanged(int unit)
{
    showHeightIn(unit);
}

void WidgetNewStandard::onDpiChanged(const QString&)
{
    // A length in centimetres or inches covers a different number of pixels at the new resolution,
    // so both sides are read again: 10 cm is about 1378 pixels at 350 dpi and 2362 at 600.
    onWidthKeyUp();
    onHeightKeyUp();
}

void WidgetNewStandard::onDpiChanged2(int)
{
    onWidthKeyUp();
    onHeightKeyUp();
}

void WidgetNewStandard::onTemplateSelect(int index)
{
    // Index 0 is the blank item and -1 means no selection; neither changes the size.
    if (index <= 0 || index >= static_cast<int>(std::size(kPaperPresets)))
        return;
    const TPaperPreset& preset = kPaperPresets[index];
    // setText and setCurrentIndex emit neither textEdited nor activated, so onWidthKeyUp does not
    // run and undo the selection just made. For the same reason the recorded units and pixel sizes
    // have to be set by hand below.
    m_editWidth->setText(QString::fromLatin1(preset.width));
    m_editHeight->setText(QString::fromLatin1(preset.height));
    m_comboUnitX->setCurrentIndex(preset.unit);
    m_comboUnitY->setCurrentIndex(preset.unit);
    m_widthUnit = m_heightUnit = preset.unit;
    m_width = presetPixels(m_editWidth->text(), preset.unit, getDpi());
    m_height = presetPixels(m_editHeight->text(), preset.unit, getDpi());
}

void WidgetNewStandard::onExchange()
{
    swapSides();
}

void WidgetNewStandard::onComboBG(int index)
{
    m_swatch->setMode(index);
    m_swatch->updateImage();
    m_swatch->repaint();
}
