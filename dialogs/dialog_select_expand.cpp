#include "dialogs/dialog_select_expand.h"

#include "text/text_tables.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

int g_width = 1;
bool g_round = false;

} // namespace

DialogSelectExpand::DialogSelectExpand(QWidget* parent)
    : QDialog(parent), m_width(new QSpinBox(this)), m_round(new QCheckBox(textTool(140), this))
{
    m_width->setRange(1, 100);
    m_width->setSuffix(QStringLiteral("pixel"));
    m_width->setValue(g_width);
    m_round->setChecked(g_round);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_width);
    column->addWidget(m_round);
    column->addWidget(buttons);
}

void DialogSelectExpand::hideEvent(QHideEvent* e)
{
    g_width = m_width->value();
    g_round = m_round->isChecked();
    QDialog::hideEvent(e);
}
