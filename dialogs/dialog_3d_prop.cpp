/*
 * Shows a one-line text field whose content the caller sets before running the dialog and reads
 * afterwards. Hiding the dialog stores its position in statics shared by all instances, and
 * showing any instance moves it there, or to the centre of the host window the first time.
 */
#include "dialogs/dialog_3d_prop.h"

#include "_manga/image/qt_bridge.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

bool Dialog3DProp::s_placeSaved = false;
QPoint Dialog3DProp::s_place;

Dialog3DProp::Dialog3DProp(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle(text3D(40));
    vask::RemoveHelpButton(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(text3D(41), this), 1);
    row->addWidget(m_edit, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QSize Dialog3DProp::sizeHint() const
{
    // Deliberately tiny: the layout's minimum size takes over, so the dialog opens as small as its
    // contents allow.
    return QSize(1, 1);
}

void Dialog3DProp::setText(const QString& text)
{
    m_edit->setText(text);
}

QString Dialog3DProp::text() const
{
    return m_edit->text();
}

void Dialog3DProp::showEvent(QShowEvent*)
{
    // s_place means something only once a hide has set the flag.
    if (s_placeSaved)
        move(s_place);
    else
        vask::MoveToCenter(this, windowHostWidget());
}

void Dialog3DProp::hideEvent(QHideEvent*)
{
    s_place = pos();
    s_placeSaved = true;
}
