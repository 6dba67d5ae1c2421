#include "dialogs/dialog_select_expand.h"

#include "text/text_tables.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kExpandRoundText = 140;

int g_expandWidth = 1;
bool g_expandRound = false;

} // namespace

DialogSelectExpand::DialogSelectExpand(QWidget* parent)
    : OptionDialog(parent), m_width(new QSpinBox), m_round(new QCheckBox(textTool(kExpandRoundText)))
{
    m_width->setRange(1, 100);
    m_width->setValue(g_expandWidth);
    QHBoxLayout* widthRow = addRow();
    widthRow->addWidget(m_width);
    widthRow->addWidget(new QLabel(QStringLiteral("pixel")));
    m_round->setChecked(g_expandRound);
    m_top->addWidget(m_round);
    addOkCancelRow();
    installLayout(QString());
}

void DialogSelectExpand::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    m_width->setFocus(Qt::OtherFocusReason);
    m_width->selectAll();
}

void DialogSelectExpand::hideEvent(QHideEvent* event)
{
    OptionDialog::hideEvent(event);
    g_expandWidth = m_width->value();
    g_expandRound = m_round->isChecked();
}
