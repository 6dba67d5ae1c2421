/*
 * Asks for two division counts, each from 1 to 20 and starting at 2. The spin boxes enforce the
 * range, so divisions needs no checks of its own; it reads the boxes whether or not the dialog was
 * accepted, and telling the two apart is left to the caller.
 */
#include "dialogs/dialog_material_divide.h"

#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

constexpr int kDivideTitle = 0;
constexpr int kDivideVertical = 1;
constexpr int kDivideHorizontal = 2;

QSpinBox* divisionBox()
{
    auto* box = new QSpinBox;
    box->setRange(1, 20);
    box->setValue(2);
    return box;
}

void addCountRow(QHBoxLayout* row, int textId, QSpinBox* box)
{
    row->addWidget(new QLabel(textKoma(textId)), 4);
    row->addWidget(box, 1);
}

} // namespace

DialogMaterialDivide::DialogMaterialDivide(QWidget* parent)
    : OptionDialog(parent), m_horizontal(divisionBox()), m_vertical(divisionBox())
{
    addCountRow(addRow(), kDivideHorizontal, m_horizontal);
    addCountRow(addRow(), kDivideVertical, m_vertical);
    addOkCancelRow();
    installLayout(textKoma(kDivideTitle), QSize(vask::ScaleUI(300), 1));
}

void DialogMaterialDivide::divisions(int& horizontal, int& vertical) const
{
    horizontal = m_horizontal->value();
    vertical = m_vertical->value();
}
