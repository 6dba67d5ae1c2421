#include "dialogs/dialog_palette_name.h"

#include "_manga/core/qt_bridge.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

DialogPaletteName::DialogPaletteName(QWidget* parent)
    : QDialog(parent), m_editName(new QLineEdit(QStringLiteral("---"), this)), m_editRed(new QLineEdit(this)),
      m_editGreen(new QLineEdit(this)), m_editBlue(new QLineEdit(this))
{
    vask::RemoveHelpButton(this);
    auto* validator = new QIntValidator(0, 255, this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), m_editName);
    form->addRow(QStringLiteral("R"), m_editRed);
    form->addRow(QStringLiteral("G"), m_editGreen);
    form->addRow(QStringLiteral("B"), m_editBlue);
    for (QLineEdit* edit : {m_editRed, m_editGreen, m_editBlue})
        edit->setValidator(validator);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}
