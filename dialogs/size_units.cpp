/*
 * Converts between the text of size fields and whole canvas pixels, and builds the combos and rows
 * around them. CSizeFieldPair keeps three things per side in step: the text, the unit that text is
 * written in, and the pixels it stands for. ReadSizeField, ShowSizeField and FitSizeField keep no
 * state and are given the old size instead. They take the four-item unit indices, where cm is 2,
 * while EditToPixels and PixelsToEdit take the three-item ones, where cm is 1, so the two sets
 * must not be mixed.
 */
#include "dialogs/size_units.h"

#include "_manga/core/maths.h"
#include "_manga/image/qt_bridge.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr int kMinDpi = 1;
constexpr int kMaxDpi = 2400;
// Beyond this a length in pixels stops (a typed length may be any number).
constexpr double kMaxLengthPixels = 1e9;

int LimitPhysicalPixels(int64_t pixels)
{
    // The clamp runs in 64 bits, so narrowing to int cannot overflow; 0 and negative sizes become
    // 1.
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(pixels, 1), kMaxCanvasSide));
}

// The whole number of the text, 0 when it is none or not above 0.
int64_t ReadPositiveWholeNumber(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok, 10);
    return ok && value > 0 ? value : 0;
}

// The length of the text, 0 when it is no finite number above 0.
double ReadPositiveLength(const QLineEdit* edit)
{
    bool ok = false;
    const double value = ReadSizeNumber(edit->text(), &ok);
    return ok && std::isfinite(value) && value > 0.0 ? value : 0.0;
}

int PercentOf(int64_t size, int64_t base)
{
    // Truncated, so 333 of 1000 is 33; a base of 0 counts as 1 to avoid dividing by zero.
    return static_cast<int>(size * 100 / std::max<int64_t>(base, 1));
}

} // namespace

// The items must keep the order of kUnitPixel, kUnitCm and kUnitInch, because the combo's index is
// used directly as the unit.
void InitUnitCombo(QComboBox* combo)
{
    combo->addItem(QStringLiteral("pixel"));
    combo->addItem(QStringLiteral("cm"));
    combo->addItem(QStringLiteral("inch"));
}

QComboBox* NewCmUnitCombo()
{
    auto* combo = new QComboBox;
    InitUnitCombo(combo);
    combo->setCurrentIndex(kUnitCm);
    return combo;
}

QComboBox* NewMillimetreCombo()
{
    auto* combo = new QComboBox;
    combo->addItem(QStringLiteral("mm"));
    combo->setEnabled(false);
    return combo;
}

QLineEdit* NewSizeEdit(const QString& text, QObject* owner)
{
    auto* edit = new QLineEdit(text);
    vask::SetSizeValidator(edit, owner);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return edit;
}

CSizeFieldPair::CSizeFieldPair(QObject* owner)
    : m_editWidth(NewSizeEdit(QStringLiteral("1600"), owner)), m_editHeight(NewSizeEdit(QStringLiteral("1200"), owner)),
      m_comboUnitX(new QComboBox), m_comboUnitY(new QComboBox), m_comboDpi(new QComboBox)
{
    InitUnitCombo(m_comboUnitX);
    InitUnitCombo(m_comboUnitY);
    m_comboDpi->setEditable(true);
    m_comboDpi->addItem(QStringLiteral("350"));
    m_comboDpi->addItem(QStringLiteral("600"));
    m_comboDpi->setEditText(QStringLiteral("350"));
}

int CSizeFieldPair::getWidthUnit() const
{
    return m_comboUnitX->currentIndex();
}

int CSizeFieldPair::getHeightUnit() const
{
    return m_comboUnitY->currentIndex();
}

int CSizeFieldPair::getDpi() const
{
    return ReadDpiText(m_comboDpi->currentText());
}

void CSizeFieldPair::setWidth(int pixels)
{
    m_width = pixels;
    m_editWidth->setText(QString::number(pixels));
}

void CSizeFieldPair::setHeight(int pixels)
{
    m_height = pixels;
    m_editHeight->setText(QString::number(pixels));
}

void CSizeFieldPair::setDpi(int dpi)
{
    m_comboDpi->setEditText(QString::number(dpi));
}

void CSizeFieldPair::setWidthUnit(int unit)
{
    // Rewriting first leaves m_widthUnit equal to unit by the time the combo changes, so a slot
    // that answers with showWidthIn finds nothing to do.
    showWidthIn(unit);
    m_comboUnitX->setCurrentIndex(unit);
}

void CSizeFieldPair::setHeightUnit(int unit)
{
    showHeightIn(unit);
    m_comboUnitY->setCurrentIndex(unit);
}

void CSizeFieldPair::readWidth()
{
    // The recorded unit is used, not the combo's, because the text stays in it until showWidthIn
    // runs.
    EditToPixels(&m_width, getDpi(), m_widthUnit, m_editWidth);
}

void CSizeFieldPair::readHeight()
{
    EditToPixels(&m_height, getDpi(), m_heightUnit, m_editHeight);
}

void CSizeFieldPair::showWidthIn(int unit)
{
    // Returning here keeps the text as typed; a rewrite would cut it to two decimals.
    if (unit == m_widthUnit)
        return;
    // Converting the stored pixels, not the text, keeps repeated unit changes from adding up
    // truncation losses.
    PixelsToEdit(m_width, getDpi(), unit, m_editWidth);
    m_widthUnit = unit;
}

void CSizeFieldPair::showHeightIn(int unit)
{
    if (unit == m_heightUnit)
        return;
    PixelsToEdit(m_height, getDpi(), unit, m_editHeight);
    m_heightUnit = unit;
}

void CSizeFieldPair::swapSides()
{
    // Texts move as typed, without conversion, so the text, unit and pixels of a side have to
    // trade together.
    const QString widthText = m_editWidth->text();
    m_editWidth->setText(m_editHeight->text());
    m_editHeight->setText(widthText);
    const int widthIndex = m_comboUnitX->currentIndex();
    m_comboUnitX->setCurrentIndex(m_comboUnitY->currentIndex());
    m_comboUnitY->setCurrentIndex(widthIndex);
    std::swap(m_width, m_height);
    std::swap(m_widthUnit, m_heightUnit);
}

QHBoxLayout* AddPageRow(QBoxLayout* page, std::initializer_list<std::pair<QWidget*, int>> cells)
{
    auto* row = new QHBoxLayout;
    for (const auto& cell : cells) {
        if (cell.first == nullptr)
            row->addStretch(cell.second);
        else
            row->addWidget(cell.first, cell.second);
    }
    page->addLayout(row);
    return row;
}

double ReadSizeNumber(const QString& text, bool* ok)
{
    QLocale locale;
    // In a German locale "1.250" would otherwise read as 1250, the point being its group
    // separator. Rejected here, it falls through to the C locale below and gives 1.25, which is
    // also how the texts written by QString::number, with a point in any locale, are read back. ok
    // must not be null.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    const double value = locale.toDouble(text, ok);
    if (*ok)
        return value;
    return QLocale::c().toDouble(text, ok);
}

int ReadDpiText(const QString& text)
{
    bool ok = false;
    const int dpi = text.toInt(&ok, 10);
    // "9999" gives 2400 and "0" gives 1; text that toInt refuses, such as "350.5", gives 1 as
    // well, so the result is never 0.
    return ok ? std::min(std::max(dpi, kMinDpi), kMaxDpi) : kMinDpi;
}

void EditToPixels(int* pixels, int dpi, int unit, QLineEdit* edit)
{
    bool ok = false;
    switch (unit) {
    case kUnitPixel: {
        const int value = edit->text().toInt(&ok, 10);
        if (!ok)
            return;
        if (value > kMaxCanvasSide) {
            edit->setText(QString::number(kMaxCanvasSide));
            *pixels = kMaxCanvasSide;
            return;
        }
        *pixels = value;
        return;
    }
    case kUnitCm:
    case kUnitInch: {
        const double value = ReadSizeNumber(edit->text(), &ok);
        // Clamped without rewriting the text: 100 inches at 600 dpi are 60000 pixels, stored as
        // 20000 while the field still says 100.
        if (ok)
            *pixels = LimitPhysicalPixels(LengthToPixels(value, dpi, unit == kUnitInch));
        return;
    }
    default:
        return;
    }
}

void PixelsToEdit(int pixels, int dpi, int unit, QLineEdit* edit)
{
    double value = 0.0;
    switch (unit) {
    case kUnitPixel:
        edit->setText(QString::number(pixels));
        return;
    case kUnitCm:
        value = vask::PixelToCm(pixels, dpi);
        break;
    case kUnitInch:
        value = vask::PixelToInch(pixels, dpi);
        break;
    default:
        return;
    }
    // 1600 pixels at 350 dpi are 4.571 inches, shown as 4.57; that text read back gives 1599, so
    // the stored pixels are the more exact value.
    value = std::trunc(value * 100.0) / 100.0;
    edit->setText(QString::number(value, 'g', 6));
}

int64_t LengthToPixels(double length, int dpi, bool inch)
{
    const double pixels = inch ? length * dpi : vask::CmToPixelF(length, dpi);
    if (std::isnan(pixels))
        return 0;
    // The limits are applied in double because casting a value outside the range of int64_t is
    // undefined; an infinite length ends at a limit too.
    return static_cast<int64_t>(std::max(-kMaxLengthPixels, std::min(pixels, kMaxLengthPixels)));
}

void InitSizeUnitCombo(QComboBox* combo)
{
    combo->addItem(QStringLiteral("pixel"));
    combo->addItem(QStringLiteral("%"));
    combo->addItem(QStringLiteral("cm"));
    combo->addItem(QStringLiteral("inch"));
}

void AddSizeFieldRow(QHBoxLayout* row, const QString& caption, QLineEdit* edit, QComboBox* unit, QObject* owner)
{
    row->addWidget(new QLabel(caption), 1);
    row->addWidget(edit, 1);
    row->addWidget(unit, 1);
    vask::SetSizeValidator(edit, owner);
    InitSizeUnitCombo(unit);
}

QString PhysicalSizeText(double pixels, int dpi, bool inch)
{
    // Rounds where PixelsToEdit truncates: 1602 pixels at 350 dpi give 4.58 here and 4.57 there.
    return QString::number(inch ? vask::PixelToInch(pixels, dpi) : vask::PixelToCm(pixels, dpi), 'f', 2);
}

int ReadSizeField(const QLineEdit* edit, int unit, int oldSize, int dpi)
{
    const bool physical = unit == kSizeUnitCm || unit == kSizeUnitInch;
    // A percentage or pixel count such as "12.5" is not whole, reads as 0 and so keeps the old
    // size.
    const double typed = physical ? ReadPositiveLength(edit) : static_cast<double>(ReadPositiveWholeNumber(edit));
    // An emptied or unreadable field keeps the old size rather than shrink
    // the document to a pixel.
    if (typed <= 0.0)
        return LimitPhysicalPixels(oldSize);
    int64_t pixels = 0;
    if (unit == kSizeUnitPixel)
        pixels = static_cast<int64_t>(typed);
    else if (unit == kSizeUnitPercent)
        pixels = static_cast<int64_t>(typed) * oldSize / 100;
    else if (physical)
        pixels = LengthToPixels(typed, dpi, unit == kSizeUnitInch);
    return LimitPhysicalPixels(pixels);
}

void ShowSizeField(QLineEdit* edit, int unit, int size, int oldSize, int dpi)
{
    switch (unit) {
    case kSizeUnitPixel:
        edit->setText(QString::number(size));
        return;
    case kSizeUnitPercent:
        edit->setText(QString::number(PercentOf(size, oldSize)));
        return;
    case kSizeUnitCm:
    case kSizeUnitInch:
        edit->setText(PhysicalSizeText(size, dpi, unit == kSizeUnitInch));
        return;
    default:
        return;
    }
}

int FitSizeField(const QLineEdit* typedEdit, int typedUnit, int typedSize, int typedOld, QLineEdit* other,
                 int otherUnit, int otherOld, int dpi)
{
    // With an old size of 1600 x 1200, a typed width of 800 gives 800 * 0.75 = 600; a typedOld of
    // 0 counts as 1.
    const double fitted = typedSize * (static_cast<double>(otherOld) / std::max(typedOld, 1));
    switch (otherUnit) {
    case kSizeUnitPixel:
        other->setText(QString::number(std::lround(fitted)));
        break;
    case kSizeUnitPercent:
        // Copying the text avoids a second truncation: 33 percent of 50 is 16 pixels, which
        // PercentOf would turn into 32.
        other->setText(typedUnit == kSizeUnitPercent ? typedEdit->text()
                                                     : QString::number(PercentOf(typedSize, typedOld)));
        break;
    case kSizeUnitCm:
    case kSizeUnitInch:
        other->setText(PhysicalSizeText(fitted, dpi, otherUnit == kSizeUnitInch));
        break;
    default:
        break;
    }
    // Reading the new text back makes the result agree with what the field shows: a fitted 1600
    // pixels shown as 4.57 inches at 350 dpi returns 1599.
    return ReadSizeField(other, otherUnit, otherOld, dpi);
}
