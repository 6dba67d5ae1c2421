// The standard page's history of created sizes and its file, an INI file of
// groups "0", "1", ... most recent first.
#include "canvas_dialogs/widget_new_standard.h"

#include "_manga/core/settings_ini.h"
#include "_manga/core/maths.h"
#include "_manga/image/qt_bridge.h"
#include "dialogs/size_units.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QStringListModel>

#include <memory>

namespace {

// Indexed by the unit constants, and also the spelling stored in the file; if a name changed here,
// loadHistory would read existing entries of that unit as pixels.
const char* const kUnitNames[] = {"px", "cm", "inch"};

int unitOfName(const QString& name)
{
    for (int unit = kUnitPixel; unit <= kUnitInch; ++unit) {
        if (name == QLatin1String(kUnitNames[unit]))
            return unit;
    }
    return kUnitPixel;
}

QString nameOfUnit(int unit)
{
    return QLatin1String(unit >= kUnitPixel && unit <= kUnitInch ? kUnitNames[unit] : kUnitNames[kUnitPixel]);
}

QString key(int entry, const char* name)
{
    // QSettings takes the slash as a group separator, so entry 0 and "width" give "0/width", the
    // width key in group "0".
    return QString::number(entry) + QLatin1Char('/') + QLatin1String(name);
}

// A length as the list and the fields show it: whole pixels or up to six significant digits.
QString lengthText(double value, int unit)
{
    // Pixels lose any fraction, 1600.9 becoming "1600"; other units drop trailing zeros, so 21.0
    // shows as "21" and 8.267717 as "8.26772".
    return unit == kUnitPixel ? QString::number(static_cast<int>(value)) : QString::number(value, 'g', 6);
}

const char* const kWidthSuffix[] = {" px * ", " cm * ", " inch * "};
const char* const kHeightSuffix[] = {" px (", " cm (", " inch ("};

int entryPixels(double value, int unit, int dpi)
{
    switch (unit) {
    case kUnitCm:
        return vask::CmToPixel(value, dpi);
    case kUnitInch:
        return vask::InchToPixelInt(value, dpi);
    default:
        return static_cast<int>(value);
    }
}

double fieldNumber(const QLineEdit* edit)
{
    bool ok = false;
    const double value = ReadSizeNumber(edit->text(), &ok);
    return ok ? value : 0.0;
}

} // namespace

QString NewHistoryText(const NewHistoryEntry& entry)
{
    // A unit outside the known range is treated as pixels, which keeps the suffix tables below
    // within their bounds. An entry of 21.0 by 29.7 cm at 350 dpi reads "21 cm * 29.7 cm (350
    // dpi)".
    const int widthUnit = entry.widthUnit >= kUnitPixel && entry.widthUnit <= kUnitInch ? entry.widthUnit : 0;
    const int heightUnit = entry.heightUnit >= kUnitPixel && entry.heightUnit <= kUnitInch ? entry.heightUnit : 0;
    return lengthText(entry.width, widthUnit) + QLatin1String(kWidthSuffix[widthUnit]) +
           lengthText(entry.height, heightUnit) + QLatin1String(kHeightSuffix[heightUnit]) +
           QString::number(entry.dpi) + QStringLiteral(" dpi)");
}

void WidgetNewStandard::loadHistory(const QString& path)
{
    m_history.clear();
    const std::unique_ptr<QSettings> file(vask::NewSettings(path));
    // Groups are read up to the first number without a width, so a gap ends the list: with groups
    // 0, 1 and 3 just two entries load. The other keys may be absent and then keep the defaults of
    // NewHistoryEntry, such as 600 dpi.
    for (int i = 0; file->contains(key(i, "width")); ++i) {
        NewHistoryEntry entry;
        entry.width = file->value(key(i, "width")).toDouble();
        if (file->contains(key(i, "height")))
            entry.height = file->value(key(i, "height")).toDouble();
        if (file->contains(key(i, "widthUnit")))
            entry.widthUnit = unitOfName(file->value(key(i, "widthUnit")).toString());
        if (file->contains(key(i, "heightUnit")))
            entry.heightUnit = unitOfName(file->value(key(i, "heightUnit")).toString());
        if (file->contains(key(i, "dpi")))
            entry.dpi = file->value(key(i, "dpi")).toInt();
        m_history.push_back(entry);
    }
}

bool WidgetNewStandard::saveHistory(const QString& path)
{
    if (m_history.empty())
        return true;
    const std::unique_ptr<QSettings> file(vask::NewSettings(path));
    // The old groups have to go first. If the list shrank from five entries to three, groups 3 and
    // 4 would otherwise stay behind and be loaded again next time.
    file->clear();
    for (int i = 0; i < static_cast<int>(m_history.size()); ++i) {
        const NewHistoryEntry& entry = m_history[i];
        file->setValue(key(i, "width"), entry.width);
        file->setValue(key(i, "height"), entry.height);
        file->setValue(key(i, "widthUnit"), nameOfUnit(entry.widthUnit));
        file->setValue(key(i, "heightUnit"), nameOfUnit(entry.heightUnit));
        file->setValue(key(i, "dpi"), entry.dpi);
    }
    return vask::SyncSettingsFile(*file) == 0;
}

void WidgetNewStandard::addHistory()
{
    NewHistoryEntry entry;
    entry.width = fieldNumber(m_editWidth);
    entry.height = fieldNumber(m_editHeight);
    entry.widthUnit = m_comboUnitX->currentIndex();
    entry.heightUnit = m_comboUnitY->currentIndex();
    bool ok = false;
    entry.dpi = m_comboDpi->currentText().toInt(&ok, 10);
    if (!ok)
        entry.dpi = 0;
    // An equal entry is taken out before the insertion, so repeating a size moves it to the front:
    // A, B, C plus B gives B, A, C. Equality compares the typed numbers and units, so 1 inch and
    // 2.54 cm stay two entries.
    for (auto it = m_history.begin(); it != m_history.end(); ++it) {
        if (*it == entry) {
            m_history.erase(it);
            break;
        }
    }
    m_history.insert(m_history.begin(), entry);
    // With 20 entries already present the insertion makes 21, and the one at the back, the least
    // recent, is dropped.
    if (m_history.size() > static_cast<size_t>(kMaxHistory))
        m_history.pop_back();
}

void WidgetNewStandard::updateHistoryList()
{
    m_historyTexts.clear();
    for (const NewHistoryEntry& entry : m_history)
        m_historyTexts.append(NewHistoryText(entry));
    m_historyModel->setStringList(m_historyTexts);
    m_historyView->setModel(m_historyModel);
}

void WidgetNewStandard::updateDeleteButton()
{
    m_buttonDelete->setEnabled(m_historyView->currentIndex().isValid() && !m_history.empty());
}

void WidgetNewStandard::onHistoryClick(const QModelIndex& index)
{
    const int row = index.row();
    if (m_history.empty() || row < 0 || row >= static_cast<int>(m_history.size()))
        return;
    const NewHistoryEntry entry = m_history[row];
    m_comboUnitX->setCurrentIndex(entry.widthUnit);
    m_comboUnitY->setCurrentIndex(entry.heightUnit);
    m_editWidth->setText(lengthText(entry.width, entry.widthUnit));
    m_editHeight->setText(lengthText(entry.height, entry.heightUnit));
    m_comboDpi->setEditText(QString::number(entry.dpi));
    // Setting the resolution text above may have run onDpiChanged, so units and pixels are
    // assigned from the entry afterwards. This also covers the case where the text was already the
    // same and no signal came.
    m_widthUnit = entry.widthUnit;
    m_heightUnit = entry.heightUnit;
    m_width = entryPixels(entry.width, entry.widthUnit, entry.dpi);
    m_height = entryPixels(entry.height, entry.heightUnit, entry.dpi);
    updateDeleteButton();
}

void WidgetNewStandard::onHistoryDelete()
{
    const int row = m_historyView->currentIndex().row();
    if (m_history.empty() || row < 0 || row >= static_cast<int>(m_history.size()))
        return;
    m_history.erase(m_history.begin() + row);
    // The list is rebuilt before the button is updated: the model reset leaves the view without a
    // current index, so the button is disabled until another entry is clicked.
    updateHistoryList();
    updateDeleteButton();
}
