/*
 * Lets the user describe a comic page by finish line, safe area, bleed and spine, computes the
 * canvas size from that, and later writes the settings into a document. The field texts and unit
 * combos are the source for the canvas size and the guide. The pixel members and recorded units
 * serve only to convert a field when its unit changes, so each code path that sets a text or unit
 * has to bring them up to date. Choosing a template fills the fields, and the two four-panel
 * templates also make applyToDocument() add panel frames to the current layer.
 */
#include "canvas_dialogs/widget_new_comic.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/maths.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_prop.h"
#include "dialogs/size_units.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

enum {
    kComicTextWidth = 0,
    kComicTextHeight = 1,
    kComicTextFinishLine = 12,
    kComicTextSafeLine = 13,
    kComicTextBleed = 14,
    kComicTextTemplate = 15,
    kComicTextYonkoma = 18,
    kComicTextPanels = 20,
    kComicTextResolution = 21,
    kComicTextBackground = 22,
    kComicTextTransparent = 23,
    kComicTextYonkomaTitle = 26,
    kComicTextSpread = 27,
    kComicTextFrameWidth = 28,
    kComicTextWhite = 29,
    kComicTextSpine = 30
};

constexpr int kFrameWidthMin = 1;
constexpr int kFrameWidthMax = 100;
constexpr int kFrameWidthStart = 16;
constexpr int kBackgroundWhite = 1;

// Fractions of the safe area that the four-panel layouts divide.
constexpr double kColumnWidth = 0.4704770902220123;
// Each set adds up to less than 1, and the rest becomes the gaps: four rows take about 0.927 of
// the height, leaving 0.073 for three gaps. With a title, four rows and the title take about
// 0.915, leaving 0.085 for four.
constexpr double kRowHeight = 0.231781852374236;
constexpr double kTitledRowHeight = 0.21219244632502743;
constexpr double kTitleHeight = 0.06582040432534085;

QLineEdit* newSizeField(const char* text, QObject* owner)
{
    return NewSizeEdit(QString::fromLatin1(text), owner);
}

QLabel* comicLabel(int id)
{
    return new QLabel(textNewCanvas(id));
}

double millimetresToPixels(double mm, int dpi)
{
    // The converter expects centimetres, hence the division by 10: 5 mm at 600 dpi is 1181.1 / 10,
    // about 118.1 pixels.
    return vask::CmToPixelF(mm, dpi) / 10.0;
}

// The paper preset of a template index 1..6.
vask::TComicPaper paperOf(int index)
{
    // Index 3 and both four-panel entries take the default branch, so a four-panel page starts
    // from B4.
    vask::TComicPaper paper;
    switch (index) {
    case 1:
        paper.SetA4();
        break;
    case 2:
        paper.SetA5();
        break;
    case 4:
        paper.SetB5();
        break;
    default:
        paper.SetB4();
        break;
    }
    return paper;
}

QString sizeText(double cm)
{
    return QString::number(cm, 'g', 6);
}

QGroupBox* sizeGroup(int titleId, QLineEdit* width, QComboBox* widthUnit, QLineEdit* height, QComboBox* heightUnit)
{
    auto* group = new QGroupBox(textNewCanvas(titleId));
    auto* box = new QVBoxLayout(group);
    AddPageRow(box, {{comicLabel(kComicTextWidth), 1}, {width, 1}, {widthUnit, 1}});
    AddPageRow(box, {{comicLabel(kComicTextHeight), 1}, {height, 1}, {heightUnit, 1}});
    return group;
}

// The corners are absolute document pixels, not a position and a size.
void addPanel(vask::CMaterialList& list, double x0, double y0, double x1, double y1, int frameWidth)
{
    vask::TMaterialParam param;
    param.SetFrameRect(x0, y0, x1, y1, frameWidth);
    list.Insert(0, param, true, false);
}

// The panels of a four-panel page, centred inner frame iw x ih at (left, top).
void addYonkomaPanels(vask::CMaterialList& list, bool titled, double left, double top, double iw, double ih,
                      int frameWidth)
{
    // With iw = 1000 a column is about 470.5 wide and the gap 59.0, so the second column starts
    // 529.5 from left and ends exactly at 1000.
    const double colW = iw * kColumnWidth;
    const double gapX = iw - 2.0 * colW;
    const double rowH = ih * (titled ? kTitledRowHeight : kRowHeight);
    const double titleH = titled ? ih * kTitleHeight : 0.0;
    // A title adds a fourth gap, the one below it. For ih = 1000 the untitled gap is about 24.3.
    // With a title of 65.8 and rows of 212.2 it is 21.4, and the first row starts 87.2 below top.
    // Either way the last row ends at the bottom of the safe area.
    const double gapY = titled ? (ih - 4.0 * rowH - titleH) / 4.0 : (ih - 4.0 * rowH) / 3.0;
    const double firstRow = titled ? top + titleH + gapY : top;
    for (const double x : {left, left + colW + gapX}) {
        // Each column gets a title frame of its own, so a titled page has ten panels and an
        // untitled one eight.
        if (titled)
            addPanel(list, x, top, x + colW, top + titleH, frameWidth);
        for (int k = 0; k < 4; ++k) {
            const double y0 = firstRow + k * (rowH + gapY);
            addPanel(list, x, y0, x + colW, y0 + rowH, frameWidth);
        }
    }
}

} // namespace

WidgetNewComic::WidgetNewComic(QWidget* parent)
    : QWidget(parent), m_comboTemplate(new QComboBox), m_comboDpi(new QComboBox), m_comboBG(new QComboBox),
      m_editOuterWidth(newSizeField("20", this)), m_editOuterHeight(newSizeField("30", this)),
      m_comboOuterWidthUnit(NewCmUnitCombo()), m_comboOuterHeightUnit(NewCmUnitCombo()),
      m_editInnerWidth(newSizeField("15", this)), m_editInnerHeight(newSizeField("20", this)),
      m_comboInnerWidthUnit(NewCmUnitCombo()), m_comboInnerHeightUnit(NewCmUnitCombo()),
      m_editBleed(newSizeField("5", this)), m_spinFrameWidth(new QSpinBox), m_labelFrameWidth(new QLabel),
      m_checkSpread(new QCheckBox(textNewCanvas(kComicTextSpread))), m_editSpine(new QLineEdit(QStringLiteral("0"))),
      m_outerWidthUnit(kUnitCm), m_outerHeightUnit(kUnitCm), m_outerWidth(0), m_outerHeight(0),
      m_innerWidthUnit(kUnitCm), m_innerHeightUnit(kUnitCm), m_innerWidth(0), m_innerHeight(0)
{
    // The order is a contract: the position is the index that paperOf() and the kTemplate
    // constants work with, and the blank entry 0 stands for no template.
    m_comboTemplate->addItems({QString(), QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B4"),
                               QStringLiteral("B5"), textNewCanvas(kComicTextYonkoma),
                               textNewCanvas(kComicTextYonkomaTitle)});
    m_comboDpi->setEditable(true);
    m_comboDpi->addItems({QStringLiteral("300"), QStringLiteral("350"), QStringLiteral("600")});
    // Sets the text only, so the current index does not say which resolution applies. Readers have
    // to use currentText().
    m_comboDpi->setEditText(QStringLiteral("600"));
    m_comboBG->addItems({textNewCanvas(kComicTextTransparent), textNewCanvas(kComicTextWhite)});
    m_spinFrameWidth->setRange(kFrameWidthMin, kFrameWidthMax);
    m_spinFrameWidth->setValue(kFrameWidthStart);
    m_editSpine->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The spine can be edited only while the spread box is on; onCheckSpread() switches it.
    m_editSpine->setEnabled(false);
    buildRows();
    // The pixel members start at 0 and changeUnit() converts from them, so they need real values
    // before a unit can be picked. The slots are connected after this.
    updateSizes();
    updateCaption();
    connectSlots();
}

void WidgetNewComic::buildRows()
{
    auto* page = new QVBoxLayout(this);
    AddPageRow(page, {{comicLabel(kComicTextTemplate), 1}, {m_comboTemplate, 2}});
    AddPageRow(page, {{comicLabel(kComicTextResolution), 1}, {m_comboDpi, 1}, {new QLabel(QStringLiteral("dpi")), 1}});
    AddPageRow(page, {{comicLabel(kComicTextBackground), 4}, {m_comboBG, 5}, {nullptr, 3}});
    page->addWidget(sizeGroup(kComicTextFinishLine, m_editOuterWidth, m_comboOuterWidthUnit, m_editOuterHeight,
                              m_comboOuterHeightUnit));
    page->addWidget(sizeGroup(kComicTextSafeLine, m_editInnerWidth, m_comboInnerWidthUnit, m_editInnerHeight,
                              m_comboInnerHeightUnit));
    // The unit combos of bleed and spine are not kept in a member: these two fields are always
    // read as millimetres.
    AddPageRow(page, {{comicLabel(kComicTextBleed), 1}, {m_editBleed, 1}, {NewMillimetreCombo(), 1}});
    AddPageRow(page, {{comicLabel(kComicTextFrameWidth), 3},
                      {m_spinFrameWidth, 2},
                      {new QLabel(QStringLiteral("px")), 1},
                      {m_labelFrameWidth, 3}});
    AddPageRow(page, {{nullptr, 1}, {m_checkSpread, 2}});
    AddPageRow(page, {{comicLabel(kComicTextSpine), 1}, {m_editSpine, 1}, {NewMillimetreCombo(), 1}});
    page->addStretch(0);
}

void WidgetNewComic::connectSlots()
{
    // currentIndexChanged also fires for setCurrentIndex(), so the reset in onCheckSpread() runs
    // onTemplateSelect(0). The unit combos use activated instead, which reports only the user's
    // choice.
    connect(m_comboTemplate, SIGNAL(currentIndexChanged(int)), this, SLOT(onTemplateSelect(int)));
    connect(m_checkSpread, SIGNAL(clicked()), this, SLOT(onCheckSpread()));
    connect(m_spinFrameWidth, SIGNAL(valueChanged(int)), this, SLOT(onSpin(int)));
    connect(m_editSpine, SIGNAL(textEdited(QString)), this, SLOT(onKeyUp(QString)));
    connect(m_comboDpi, SIGNAL(editTextChanged(QString)), this, SLOT(updateCaption()));
    connect(m_editOuterWidth, SIGNAL(textEdited(QString)), this, SLOT(onWidthKeyUp()));
    connect(m_editOuterHeight, SIGNAL(textEdited(QString)), this, SLOT(onHeightKeyUp()));
    connect(m_comboOuterWidthUnit, SIGNAL(activated(int)), this, SLOT(onUnitXChanged(int)));
    connect(m_comboOuterHeightUnit, SIGNAL(activated(int)), this, SLOT(onUnitYChanged(int)));
    connect(m_editInnerWidth, SIGNAL(textEdited(QString)), this, SLOT(onWidthKeyUp2()));
    connect(m_editInnerHeight, SIGNAL(textEdited(QString)), this, SLOT(onHeightKeyUp2()));
    connect(m_comboInnerWidthUnit, SIGNAL(activated(int)), this, SLOT(onUnitXChanged2(int)));
    connect(m_comboInnerHeightUnit, SIGNAL(activated(int)), this, SLOT(onUnitYChanged2(int)));
}

int WidgetNewComic::getDpi() const
{
    return ReadDpiText(m_comboDpi->currentText());
}

int WidgetNewComic::getBGIndex() const
{
    return m_comboBG->currentIndex();
}

void WidgetNewComic::setBGIndex(int index)
{
    m_comboBG->setCurrentIndex(index);
}

void WidgetNewComic::updateFrameWidthState()
{
    // The frame width is used only for the panels that applyToDocument() adds, so it can be edited
    // only with a four-panel template.
    const int index = m_comboTemplate->currentIndex();
    const bool yonkoma = index == kTemplateYonkoma || index == kTemplateYonkomaTitle;
    m_spinFrameWidth->setEnabled(yonkoma);
    m_labelFrameWidth->setEnabled(yonkoma);
    updateCaption();
}

void WidgetNewComic::updateCaption()
{
    // A resolution text that is no number reads as 0, and the caption then shows 0.00 mm instead
    // of dividing by zero. 16 pixels at 600 dpi are 0.0677 cm, shown as "0.68 mm".
    const int dpi = static_cast<int>(m_comboDpi->currentText().toDouble());
    const double cm = dpi == 0 ? 0.0 : vask::PixelToCm(m_spinFrameWidth->value(), dpi);
    m_labelFrameWidth->setText(QString::number(cm * 10.0, 'f', 2) + QStringLiteral(" mm"));
}

void WidgetNewComic::updateSizes()
{
    // Reads the texts in the recorded units, not in those the combos show, so the recorded units
    // have to be right before this is called.
    const int dpi = getDpi();
    EditToPixels(&m_outerWidth, dpi, m_outerWidthUnit, m_editOuterWidth);
    EditToPixels(&m_outerHeight, dpi, m_outerHeightUnit, m_editOuterHeight);
    EditToPixels(&m_innerWidth, dpi, m_innerWidthUnit, m_editInnerWidth);
    EditToPixels(&m_innerHeight, dpi, m_innerHeightUnit, m_editInnerHeight);
}

double WidgetNewComic::lengthPixels(const QLineEdit* edit, const QComboBox* unit, int dpi) const
{
    // A text that is no number counts as 0. Pixels are cut to whole numbers, 100.9 to 100, while
    // inches and centimetres keep their fraction until the caller rounds.
    const double value = edit->text().toDouble();
    switch (unit->currentIndex()) {
    case kUnitInch:
        return vask::InchToPixel(value, dpi);
    case kUnitPixel:
        return static_cast<int>(value);
    default:
        return vask::CmToPixelF(value, dpi);
    }
}

int WidgetNewComic::getCanvasWidth() const
{
    // Everything stays fractional and is rounded once at the end. At 600 dpi, 20 cm with 5 mm
    // bleed is 4724.41 + 236.22, which gives 4961. As a spread with a 10 mm spine it is 9448.82 +
    // 236.22 + 236.22, which gives 9921: the bleed lies only at the outer edges and is not doubled
    // with the page.
    const int dpi = getDpi();
    double w = lengthPixels(m_editOuterWidth, m_comboOuterWidthUnit, dpi);
    if (m_checkSpread->isChecked())
        w = 2.0 * w + millimetresToPixels(m_editSpine->text().toDouble(), dpi);
    return static_cast<int>(std::round(w + 2.0 * millimetresToPixels(m_editBleed->text().toDouble(), dpi)));
}

int WidgetNewComic::getCanvasHeight() const
{
    // A spread puts two pages side by side, so neither it nor the spine changes the height. 30 cm
    // with 5 mm bleed at 600 dpi gives 7323.
    const int dpi = getDpi();
    const double h = lengthPixels(m_editOuterHeight, m_comboOuterHeightUnit, dpi);
    return static_cast<int>(std::round(h + 2.0 * millimetresToPixels(m_editBleed->text().toDouble(), dpi)));
}

void WidgetNewComic::applyToDocument(vask::CMangaView* view)
{
    vask::CMangaDoc* doc = view->GetDoc();
    if (getBGIndex() == kBackgroundWhite)
        doc->SetCheckerBG(false);
    vask::TComicGuide& guide = doc->GetComicGuide();
    guide.m_visible = 1;
    guide.m_configured = 1;
    guide.m_spread = m_checkSpread->isChecked() ? 1 : 0;
    // The guide gets the numbers as typed together with their units, not pixels; they are
    // converted below with the document's own resolution.
    guide.m_outerWidth = m_editOuterWidth->text().toDouble();
    guide.m_outerHeight = m_editOuterHeight->text().toDouble();
    guide.m_innerWidth = m_editInnerWidth->text().toDouble();
    guide.m_innerHeight = m_editInnerHeight->text().toDouble();
    guide.m_outerWidthUnit = m_comboOuterWidthUnit->currentIndex();
    guide.m_outerHeightUnit = m_comboOuterHeightUnit->currentIndex();
    guide.m_innerWidthUnit = m_comboInnerWidthUnit->currentIndex();
    guide.m_innerHeightUnit = m_comboInnerHeightUnit->currentIndex();
    // Bleed and spine are typed in millimetres and stored in centimetres: 5 becomes 0.5. An empty
    // spine field gives 0.
    guide.m_bleed = m_editBleed->text().toDouble() / 10.0;
    guide.m_spineWidth = m_editSpine->text().toDouble() / 10.0;
    const int index = m_comboTemplate->currentIndex();
    // For the other templates the guide is all that is written. The same holds below when the
    // document has no current layer.
    if (index != kTemplateYonkoma && index != kTemplateYonkomaTitle)
        return;
    vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    // Taken from the document and not from the field, because the panels are placed in the
    // document's pixels.
    const int dpi = doc->GetDpi();
    const double iw = guide.GetInnerWidthPx(dpi);
    const double ih = guide.GetInnerHeightPx(dpi);
    vask::CMaterialList& list = layer->GetMaterials();
    // Centres the safe area: a document 5000 wide with iw = 3000 gives left = 1000.
    addYonkomaPanels(list, index == kTemplateYonkomaTitle, doc->GetWidth() / 2.0 - iw / 2.0,
                     doc->GetHeight() / 2.0 - ih / 2.0, iw, ih, m_spinFrameWidth->value());
    list.ClearTiles();
    // The current layer becomes the panel layer and gets its name before a further layer is added.
    // The value returned in added is not used.
    layer->SetName(textNewCanvas(kComicTextPanels).toStdU16String());
    int32_t added = 0;
    doc->AddLayer32(&added, true, false);
}

// ---- slots ----

void WidgetNewComic::onTemplateSelect(int index)
{
    // Runs before the early return, since going back to the blank entry has to disable the frame
    // width too.
    updateFrameWidthState();
    if (index < 1 || index > kTemplateYonkomaTitle)
        return;
    const vask::TComicPaper paper = paperOf(index);
    m_editOuterWidth->setText(sizeText(paper.m_outerWidth));
    m_editOuterHeight->setText(sizeText(paper.m_outerHeight));
    m_editInnerWidth->setText(sizeText(paper.m_innerWidth));
    m_editInnerHeight->setText(sizeText(paper.m_innerHeight));
    // setChecked() does not emit clicked(), so onCheckSpread() is not called; it would set the
    // template just chosen back to the blank entry.
    if (index == kTemplateYonkoma || index == kTemplateYonkomaTitle)
        m_checkSpread->setChecked(false);
    for (QComboBox* combo : {m_comboOuterWidthUnit, m_comboOuterHeightUnit, m_comboInnerWidthUnit,
                             m_comboInnerHeightUnit})
        combo->setCurrentIndex(kUnitCm);
    // Setting the combos by code does not emit activated, so the recorded units are set by hand.
    // This has to come before updateSizes(), which would otherwise read the new centimetre values
    // in the old units.
    m_outerWidthUnit = m_outerHeightUnit = m_innerWidthUnit = m_innerHeightUnit = kUnitCm;
    m_editBleed->setText(QStringLiteral("5"));
    updateSizes();
}

void WidgetNewComic::onCheckSpread()
{
    const int index = m_comboTemplate->currentIndex();
    // A spread and a four-panel template exclude each other, and the latest choice wins. Going to
    // entry 0 keeps the sizes the template filled in, because onTemplateSelect() returns early for
    // it.
    if (index == kTemplateYonkoma || index == kTemplateYonkomaTitle)
        m_comboTemplate->setCurrentIndex(0);
    const bool spread = m_checkSpread->isChecked();
    m_editSpine->setText(spread ? QStringLiteral("0") : QString());
    m_editSpine->setEnabled(spread);
}

void WidgetNewComic::onSpin(int)
{
    updateCaption();
}

// The spine text is read where it is needed, in getCanvasWidth() and applyToDocument(), so typing
// has nothing to update.
void WidgetNewComic::onKeyUp(const QString&) {}

void WidgetNewComic::onWidthKeyUp()
{
    // Keeps the pixel value in step with the typing, so that a later unit change converts the
    // latest text.
    EditToPixels(&m_outerWidth, getDpi(), m_outerWidthUnit, m_editOuterWidth);
}

void WidgetNewComic::onHeightKeyUp()
{
    EditToPixels(&m_outerHeight, getDpi(), m_outerHeightUnit, m_editOuterHeight);
}

void WidgetNewComic::onWidthKeyUp2()
{
    EditToPixels(&m_innerWidth, getDpi(), m_innerWidthUnit, m_editInnerWidth);
}

void WidgetNewComic::onHeightKeyUp2()
{
    EditToPixels(&m_innerHeight, getDpi(), m_innerHeightUnit, m_editInnerHeight);
}

void WidgetNewComic::changeUnit(int unit, int pixels, QLineEdit* edit, int* recorded)
{
    // activated also fires when the current unit is picked again; returning here leaves the text
    // exactly as typed.
    if (unit == *recorded)
        return;
    // Converts from the stored pixels and not from the shown text, so switching units back and
    // forth does not pile up rounding: 4724 pixels at 600 dpi come to about 7.87 inches. The pixel
    // value itself does not change here.
    PixelsToEdit(pixels, getDpi(), unit, edit);
    *recorded = unit;
}

void WidgetNewComic::onUnitXChanged(int unit)
{
    changeUnit(unit, m_outerWidth, m_editOuterWidth, &m_outerWidthUnit);
}

void WidgetNewComic::onUnitYChanged(int unit)
{
    changeUnit(unit, m_outerHeight, m_editOuterHeight, &m_outerHeightUnit);
}

void WidgetNewComic::onUnitXChanged2(int unit)
{
    changeUnit(unit, m_innerWidth, m_editInnerWidth, &m_innerWidthUnit);
}

void WidgetNewComic::onUnitYChanged2(int unit)
{
    changeUnit(unit, m_innerHeight, m_editInnerHeight, &m_innerHeightUnit);
}
