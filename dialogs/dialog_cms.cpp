/*
 * Lays out one check box above OK and Cancel, which only close the dialog with their result.
 */
#include "dialogs/dialog_cms.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

DialogCMS::DialogCMS(QWidget* parent) : QDialog(parent), m_monitorProfile(new QCheckBox(this))
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_monitorProfile);
    column->addWidget(buttons);
}

// Stores the pointer without taking ownership, so the canvas is not deleted with the dialog.
void DialogCMS::bind(WidgetCanvas* canvas)
{
    m_canvas = canvas;
}
