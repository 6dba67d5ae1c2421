/*
 * Keeps one position per dialog class in a map shared by all instances: hideEvent writes it and
 * showEvent reads it. Subclasses fill m_top through addRow and addOkCancelRow, then call
 * installLayout to attach it to the dialog.
 */
#include "dialogs/option_dialog.h"

#include "_manga/image/qt_bridge.h"
#include "host/window_host.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHash>
#include <QPoint>
#include <QVBoxLayout>

namespace {

// Where the last dialog of each class was hidden; a class without an entry
// has not been shown yet in this run.
QHash<const QMetaObject*, QPoint>& hiddenPositions()
{
    static QHash<const QMetaObject*, QPoint> positions;
    return positions;
}

} // namespace

OptionDialog::OptionDialog(QWidget* parent) : QDialog(parent, Qt::WindowFlags()), m_top(new QVBoxLayout)
{
    vask::RemoveHelpButton(this);
}

QSize OptionDialog::sizeHint() const
{
    return m_hint.isValid() ? m_hint : QDialog::sizeHint();
}

void OptionDialog::forgetPositions()
{
    hiddenPositions().clear();
}

void OptionDialog::showEvent(QShowEvent* event)
{
    // metaObject() is virtual and yields the subclass's own object here, which is what separates
    // the classes in the map.
    const auto kept = hiddenPositions().constFind(metaObject());
    // The position is set before the base handler runs, because QDialog places a dialog itself if
    // it has not been moved yet.
    if (kept != hiddenPositions().constEnd())
        move(*kept);
    else
        vask::MoveToCenter(this, windowHostWidget());
    QDialog::showEvent(event);
}

void OptionDialog::hideEvent(QHideEvent* event)
{
    hiddenPositions().insert(metaObject(), pos());
    QDialog::hideEvent(event);
}

QHBoxLayout* OptionDialog::addRow()
{
    auto* row = new QHBoxLayout;
    m_top->addLayout(row);
    return row;
}

void OptionDialog::addOkCancelRow()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    addRow()->addWidget(buttons);
}

void OptionDialog::installLayout(const QString& title, const QSize& hint)
{
    // Until this call m_top has no parent, and the widgets in its rows do not belong to the
    // dialog.
    setLayout(m_top);
    setWindowTitle(title);
    // Without a valid hint m_hint stays invalid, so sizeHint() falls back to QDialog's and the
    // size policy is left alone.
    if (!hint.isValid())
        return;
    m_hint = hint;
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
}
