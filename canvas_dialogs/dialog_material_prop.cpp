/*
 * Builds the dialog that edits the line width and colour of an existing panel frame. The width
 * updates its millimetre readout through showLineWidthMm, shared with the dialog for new frames.
 * The initial colour takes a detour: setColor only stores it, and showEvent hands it to the
 * picker.
 */
#include "canvas_dialogs/dialog_material_prop.h"

#include "_manga/core/ui_scale.h"
#include "canvas_dialogs/dialog_material_koma.h"
#include "panels/widget_color_layer.h"
#include "text/text_tables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kPropTitle = 1300;

} // namespace

DialogMaterialProp::DialogMaterialProp(QWidget* parent)
    : OptionDialog(parent), m_width(new QSpinBox), m_mm(new QLabel(QStringLiteral("1 mm"))), m_picker(new WidgetColorLayer)
{
    m_width->setRange(1, 100);
    m_picker->setEditsLayer(false);
    QHBoxLayout* width = addRow();
    width->addWidget(m_width);
    width->addWidget(new QLabel(QStringLiteral("pixel")));
    QHBoxLayout* readout = addRow();
    readout->addStretch(1);
    readout->addWidget(m_mm, 1);
    addRow()->addWidget(m_picker);
    m_top->addStretch(0);
    addOkCancelRow();
    installLayout(textKoma(kPropTitle), QSize(vask::ScaleUI(200), 1));
    connect(m_width, SIGNAL(valueChanged(int)), this, SLOT(onSpin(int)));
}

// Clamped to 1..100 by the spin box; the readout follows through onSpin only if the value changes.
void DialogMaterialProp::setLineWidth(int width)
{
    m_width->setValue(width);
}

int DialogMaterialProp::lineWidth() const
{
    return m_width->value();
}

// Reads the picker, not m_initialColor, so a colour given to setColor is not returned before the
// dialog has been shown.
uint32_t DialogMaterialProp::color() const
{
    return m_picker->m_picker.GetColor();
}

void DialogMaterialProp::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    m_width->setFocus(Qt::OtherFocusReason);
    m_width->selectAll();
    showLineWidthMm(m_mm, m_width->value());
    // Runs at every show, so showing the dialog again replaces a picked colour with the one last
    // given to setColor.
    m_picker->m_picker.SetColor(m_initialColor);
    repaint();
}

void DialogMaterialProp::onSpin(int value)
{
    showLineWidthMm(m_mm, value);
}
