/*
 * Builds the comic page's controls in one column and turns their texts into pixel sizes in two
 * separate ways. updateSizes stores the four trim and safe frame sides through EditToPixels, as
 * truncated and limited whole pixels. getCanvasWidth and getCanvasHeight ignore those stored
 * values: they read the fields anew, add the bleed in floating point and round once. No signals
 * are connected here, so after a change to a field the stored sizes stay as they were until
 * updateSizes is called.
 */
#include "dialogs/widget_new_comic.h"

#include "_manga/core/maths.h"
#include "dialogs/size_units.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

enum { kTextTransparent = 23, kTextWhite = 29, kTextYonkoma = 18, kTextYonkomaTitle = 26 };

constexpr int kFrameWidthMin = 1;
constexpr int kFrameWidthMax = 100;
constexpr int kFrameWidthStart = 16;

QLineEdit* newEdit(const char* text)
{
    return new QLineEdit(QString::fromLatin1(text));
}

QComboBox* newCmCombo()
{
    auto* combo = new QComboBox;
    InitUnitCombo(combo);
    // Must match the kUnitCm that the constructor records for each field, since updateSizes goes
    // by the recorded unit.
    combo->setCurrentIndex(kUnitCm);
    return combo;
}

double millimetresToPixels(double mm, int dpi)
{
    // The millimetres are converted as if they were centimetres and then divided by ten: 5 at 600
    // dpi gives 1181.1, so 118.11 pixels.
    return vask::CmToPixelF(mm, dpi) / 10.0;
}

} // namespace

WidgetNewComic::WidgetNewComic(QWidget* parent)
    : QWidget(parent), m_comboTemplate(new QComboBox), m_comboDpi(new QComboBox), m_comboBG(new QComboBox),
      m_editOuterWidth(newEdit("20")), m_editOuterHeight(newEdit("30")), m_comboOuterWidthUnit(newCmCombo()),
      m_comboOuterHeightUnit(newCmCombo()), m_editInnerWidth(newEdit("15")), m_editInnerHeight(newEdit("20")),
      m_comboInnerWidthUnit(newCmCombo()), m_comboInnerHeightUnit(newCmCombo()), m_editBleed(newEdit("5")),
      m_spinFrameWidth(new QSpinBox), m_checkSpread(new QCheckBox), m_editSpine(newEdit("0")),
      m_outerWidthUnit(kUnitCm), m_outerHeightUnit(kUnitCm), m_outerWidth(0), m_outerHeight(0),
      m_innerWidthUnit(kUnitCm), m_innerHeightUnit(kUnitCm), m_innerWidth(0), m_innerHeight(0)
{
    m_comboTemplate->addItems({QString(), QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B4"),
                               QStringLiteral("B5"), textNewCanvas(kTextYonkoma), textNewCanvas(kTextYonkomaTitle)});
    m_comboDpi->setEditable(true);
    m_comboDpi->addItems({QStringLiteral("300"), QStringLiteral("350"), QStringLiteral("600")});
    m_comboDpi->setEditText(QStringLiteral("600"));
    m_comboBG->addItems({textNewCanvas(kTextTransparent), textNewCanvas(kTextWhite)});
    m_spinFrameWidth->setRange(kFrameWidthMin, kFrameWidthMax);
    m_spinFrameWidth->setValue(kFrameWidthStart);
    m_editSpine->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    // The element type is spelled out because the pointers are of different widget classes, from
    // which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_comboTemplate, m_comboDpi, m_comboBG, m_editOuterWidth, m_comboOuterWidthUnit, m_editOuterHeight,
             m_comboOuterHeightUnit, m_editInnerWidth, m_comboInnerWidthUnit, m_editInnerHeight,
             m_comboInnerHeightUnit, m_editBleed, m_spinFrameWidth, m_checkSpread, m_editSpine})
        layout->addWidget(w);
    layout->addStretch(0);
    // Has to follow setEditText, because the resolution is read from the combo's text; at 600 dpi
    // the outer width of 20 cm becomes 4724 pixels.
    updateSizes();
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

void WidgetNewComic::updateSizes()
{
    const int dpi = getDpi();
    EditToPixels(&m_outerWidth, dpi, m_outerWidthUnit, m_editOuterWidth);
    EditToPixels(&m_outerHeight, dpi, m_outerHeightUnit, m_editOuterHeight);
    EditToPixels(&m_innerWidth, dpi, m_innerWidthUnit, m_editInnerWidth);
    EditToPixels(&m_innerHeight, dpi, m_innerHeightUnit, m_editInnerHeight);
}

double WidgetNewComic::lengthPixels(const QLineEdit* edit, const QComboBox* unit, int dpi) const
{
    // Text that is no number counts as 0. The unit comes from the combo's current choice, not from
    // the recorded one.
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
    const int dpi = m_comboDpi->currentText().toInt();
    double w = lengthPixels(m_editOuterWidth, m_comboOuterWidthUnit, dpi);
    // The spine counts only for a spread, and the bleed below is added once per outer edge, not
    // per page.
    if (m_checkSpread->isChecked())
        w = 2.0 * w + millimetresToPixels(m_editSpine->text().toDouble(), dpi);
    // Rounding waits until the sum: 20 cm with 5 mm bleed at 600 dpi is 4724.41 + 236.22 =
    // 4960.63, so 4961, where parts rounded one by one would give 4960.
    return static_cast<int>(std::round(w + 2.0 * millimetresToPixels(m_editBleed->text().toDouble(), dpi)));
}

int WidgetNewComic::getCanvasHeight() const
{
    const int dpi = m_comboDpi->currentText().toInt();
    // A spread leaves the height alone, as its pages lie side by side.
    const double h = lengthPixels(m_editOuterHeight, m_comboOuterHeightUnit, dpi);
    return static_cast<int>(std::round(h + 2.0 * millimetresToPixels(m_editBleed->text().toDouble(), dpi)));
}
