#include "controls/dialog_focus_return.h"

#include "controls/application_filter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

void DialogFocusReturn::install()
{
    installApplicationFilter<DialogFocusReturn>();
}

bool DialogFocusReturn::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow() || dialog->parentWidget() == nullptr)
        return false;
    // After the close has run its course: then no window, or the hidden
    // dialog itself, holds the focus where nobody handed it on.
    QPointer<QDialog> closed(dialog);
    QPointer<QWidget> opener(dialog->parentWidget()->window());
    QTimer::singleShot(0, opener, [closed, opener] {
        QWidget* active = QApplication::activeWindow();
        if (opener == nullptr || !opener->isVisible() || (active != nullptr && active != closed))
            return;
        opener->activateWindow();
    });
    return false;
}
