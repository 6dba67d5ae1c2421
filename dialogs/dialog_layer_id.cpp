#include "dialogs/dialog_layer_id.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

DialogLayerID::DialogLayerID(QWidget* parent)
    : QDialog(parent), m_editId(new QLineEdit(this)), m_editParentId(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Edit Layer ID"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("ID"), m_editId);
    form->addRow(QStringLiteral("Parent ID"), m_editParentId);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}
