#include "dialogs/dialog_clip_select.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

DialogClipSelect::DialogClipSelect(QWidget* parent) : QDialog(parent)
{
    auto* column = new QVBoxLayout(this);
    m_layers = new QRadioButton(QStringLiteral("Clipboard with Multiple Layers"), this);
    m_system = new QRadioButton(QStringLiteral("OS Standard Clipboard"), this);
    m_layers->setChecked(true);
    column->addWidget(m_layers);
    column->addWidget(m_system);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

int DialogClipSelect::choice() const
{
    return m_system->isChecked() ? 1 : 0;
}
