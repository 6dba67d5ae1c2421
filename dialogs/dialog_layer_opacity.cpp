#include "dialogs/dialog_layer_opacity.h"

#include "_manga/core/maths.h"
#include "text/text_tables.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

int s_customOpacity = 66;
// Where the dialog stood when it last closed; none before the first opening.
bool s_placed = false;
QPoint s_position;

} // namespace

int layerCustomOpacity()
{
    return s_customOpacity;
}

void setLayerCustomOpacity(int percent)
{
    s_customOpacity = std::min(std::max(percent, 0), 100);
}

DialogLayerOpacity::DialogLayerOpacity(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle(textGeneral(2900));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(textGeneral(2901), this));
    m_edit->setText(QString::number(s_customOpacity));
    row->addWidget(m_edit);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    column->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    if (s_placed)
        move(s_position);
}

DialogLayerOpacity::~DialogLayerOpacity()
{
    s_placed = true;
    s_position = pos();
}

int DialogLayerOpacity::opacity()
{
    bool ok = false;
    const int percent = m_edit->text().trimmed().toInt(&ok);
    setLayerCustomOpacity(ok ? percent : 0);
    return vask::PercentTo255(s_customOpacity);
}
