/*
 * Keeps a typed length as whole pixels: typing updates m_pixels from the text, and choosing a unit
 * rewrites the text from m_pixels.
 */
#include "dialogs/widget_size_unit.h"

#include "dialogs/size_units.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

WidgetSizeUnit::WidgetSizeUnit(QWidget* parent)
    : QWidget(nullptr), m_edit(new QLineEdit(QStringLiteral("0"))), m_comboUnit(new QComboBox)
{
    Q_UNUSED(parent);
    InitUnitCombo(m_comboUnit);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_edit, 1);
    row->addWidget(m_comboUnit, 1);
    // textEdited and activated fire for user actions only, so the setText and setCurrentIndex
    // calls in this class do not re-enter the slots.
    connect(m_edit, SIGNAL(textEdited(QString)), this, SLOT(onSizeKeyUp()));
    connect(m_comboUnit, SIGNAL(activated(int)), this, SLOT(onUnitChanged(int)));
}

void WidgetSizeUnit::setValue(const QString& text, int unit, int dpi)
{
    m_dpi = dpi;
    m_unit = unit;
    m_edit->setText(text);
    m_comboUnit->setCurrentIndex(unit);
    // Runs last because it needs the new resolution, unit and text; an unreadable text leaves the
    // previous m_pixels.
    EditToPixels(&m_pixels, m_dpi, m_unit, m_edit);
}

int WidgetSizeUnit::getPixel() const
{
    return m_pixels;
}

int WidgetSizeUnit::getUnit() const
{
    return m_comboUnit->currentIndex();
}

double WidgetSizeUnit::getNumber() const
{
    bool ok = false;
    const double number = ReadSizeNumber(m_edit->text(), &ok);
    return ok ? number : 0.0;
}

void WidgetSizeUnit::onSizeKeyUp()
{
    EditToPixels(&m_pixels, m_dpi, m_unit, m_edit);
}

void WidgetSizeUnit::onUnitChanged(int unit)
{
    if (unit == m_unit)
        return;
    PixelsToEdit(m_pixels, m_dpi, unit, m_edit);
    m_unit = unit;
}
