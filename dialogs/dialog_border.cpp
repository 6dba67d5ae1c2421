#include "dialogs/dialog_border.h"

#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

int g_position = 2;
int g_width = 2;
bool g_round = true;

} // namespace

DialogBorder::DialogBorder(QWidget* parent)
    : QDialog(parent), m_position(new QComboBox(this)), m_width(new QSpinBox(this)),
      m_round(new QCheckBox(textTool(150), this))
{
    setWindowTitle(QStringLiteral("Draw Selection Border"));
    m_position->addItems({QStringLiteral("Inside"), QStringLiteral("Outside"), QStringLiteral("On Boundary")});
    m_position->setCurrentIndex(g_position);
    m_width->setRange(1, 128);
    m_width->setSuffix(QStringLiteral("pixel"));
    m_width->setValue(g_width);
    m_round->setChecked(g_round);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_position);
    column->addWidget(m_width);
    column->addWidget(m_round);
    column->addWidget(buttons);
}

void DialogBorder::remember(int position, int width, bool round)
{
    g_position = position;
    g_width = width;
    g_round = round;
}
