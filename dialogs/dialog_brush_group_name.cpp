/*
 * Asks for a name in a field that starts with a number taken from the clock, which setName can
 * replace before the dialog is shown. Showing restores the position shared by all instances, or
 * centres the dialog on the host window, and selects the name; hiding records the position.
 */
#include "dialogs/dialog_brush_group_name.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

bool DialogBrushFolder::s_placed = false;
QPoint DialogBrushFolder::s_place;

DialogBrushFolder::DialogBrushFolder(QWidget* parent) : QDialog(parent), m_name(new QLineEdit(this))
{
    vask::RemoveHelpButton(this);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(textBrushGroup(1), this));
    row->addWidget(m_name);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    layout->addWidget(buttons);
    setWindowTitle(textBrushGroup(0));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // The remainder lies in 0..998, e.g. 123456789 gives 369. The unsigned cast keeps it from
    // being negative. Names can repeat, as nothing here compares them with existing groups.
    m_name->setText(QString::number(static_cast<uint32_t>(vask::GetTimeMs()) % 999u));
}

void DialogBrushFolder::setName(const QString& name)
{
    m_name->setText(name);
}

QString DialogBrushFolder::getName() const
{
    return m_name->text();
}

QSize DialogBrushFolder::sizeHint() const
{
    // Only the width counts, 200 at scale 1; the layout's minimum raises the height.
    return QSize(static_cast<int>(200 * vask::GetUIScale()), 1);
}

void DialogBrushFolder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (s_placed)
        move(s_place);
    else
        vask::MoveToCenter(this, windowHostWidget());
    // Focus and selection let the first key typed replace the proposed name.
    m_name->setFocus();
    m_name->selectAll();
}

void DialogBrushFolder::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Taken on every hide, whether accepted or cancelled.
    s_place = pos();
    s_placed = true;
}
