#include "dialogs/dialog_open_apng.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

DialogOpenApng::DialogOpenApng(QWidget* parent) : QDialog(parent)
{
    auto* column = new QVBoxLayout(this);
    m_convert = new QRadioButton(QStringLiteral("Convert to Animated GIF File"), this);
    m_canvas = new QRadioButton(QStringLiteral("Load as Canvas"), this);
    m_convert->setChecked(true);
    column->addWidget(m_convert);
    column->addWidget(m_canvas);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

bool DialogOpenApng::loadAsCanvas() const
{
    return m_canvas->isChecked();
}
