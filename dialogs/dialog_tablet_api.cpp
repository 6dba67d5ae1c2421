#include "dialogs/dialog_tablet_api.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const int kApiValues[3] = {1, 2, 0};
const char* const kApiTexts[3] = {"PC + Pen Tablet", "Tablet PC", "Touch PC + Pen Tablet"};

} // namespace

DialogTabletAPI::DialogTabletAPI(QWidget* parent) : QDialog(parent)
{
    auto* column = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QRadioButton(QLatin1String(kApiTexts[i]), this);
        group->addButton(m_buttons[i]);
        column->addWidget(m_buttons[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

void DialogTabletAPI::setApi(int api)
{
    // An exclusive group keeps one button checked; unchecking all needs it off.
    QButtonGroup* group = m_buttons[0]->group();
    group->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setChecked(kApiValues[i] == api);
    group->setExclusive(true);
}

int DialogTabletAPI::api() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_buttons[i]->isChecked())
            return kApiValues[i];
    }
    return -1;
}
