/*
 * Builds a column of radio buttons from a list of texts and reports the choice as an index.
 * m_buttons keeps the buttons in the order of the texts, so a position there is the index that
 * checkedIndex and setCheckedIndex use.
 */
#include "dialogs/dialog_choice.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

DialogChoice::DialogChoice(QWidget* parent, const QStringList& texts) : QDialog(parent)
{
    auto* column = new QVBoxLayout(this);
    m_group = new QButtonGroup(this);
    for (const QString& text : texts) {
        auto* button = new QRadioButton(text, this);
        m_group->addButton(button);
        column->addWidget(button);
        m_buttons.push_back(button);
    }
    // Needs the finished m_buttons. With no texts there is nothing to check, and checkedIndex
    // gives -1.
    setCheckedIndex(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

int DialogChoice::checkedIndex() const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

void DialogChoice::setCheckedIndex(int index)
{
    // An exclusive group keeps one button checked; unchecking all needs it off.
    m_group->setExclusive(false);
    // With three buttons, index 1 checks the second, while -1 or 3 matches none.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(static_cast<int>(i) == index);
    m_group->setExclusive(true);
}
