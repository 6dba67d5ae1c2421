/*
 * Collects a direction and a position for one guide line. It creates no guide itself: the caller
 * gets the values from isHorizontal and position.
 */
#include "dialogs/dialog_guide.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

DialogGuide::DialogGuide(QWidget* parent)
    : QDialog(parent), verticalButton(new QRadioButton(QStringLiteral("Vertical"))),
      horizontalButton(new QRadioButton(QStringLiteral("Horizontal"))), positionBox(new QDoubleSpinBox)
{
    setWindowTitle(QStringLiteral("Add Guide"));
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directionColumn = new QVBoxLayout(direction);
    directionColumn->addWidget(verticalButton);
    directionColumn->addWidget(horizontalButton);
    // Radio buttons with the same parent exclude each other, so checking one clears the other.
    // With one checked from the start, horizontalButton alone tells the direction.
    verticalButton->setChecked(true);
    auto* place = new QGroupBox(QStringLiteral("Position"), this);
    (new QVBoxLayout(place))->addWidget(positionBox);
    // A QDoubleSpinBox starts with the range 0 to 99.99; without this call negative and larger
    // positions would be clamped to it.
    positionBox->setRange(-100000.0, 100000.0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(direction);
    column->addWidget(place);
    column->addWidget(buttons);
}

bool DialogGuide::isHorizontal() const
{
    return horizontalButton->isChecked();
}

double DialogGuide::position() const
{
    return positionBox->value();
}
